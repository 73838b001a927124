#pragma once
// The law window (View > "Interaction Law…"): the pair interaction and the
// potential against the distance r for the main window's formula, mode and
// group switches, for a pair taken from two slots of the table or from typed
// parameters; its equilibrium distances, a readout under the mouse, and the
// curve's exports. Every value comes from the analysis library's pair law,
// the one that the batch program's "law" command tabulates.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/EquilibriumValues.h"
#include "analysis/PairLaw.h"
#include "state/SimulationState.h"
#include "ui/PlotExport.h"

class QBoxLayout;
class QChart;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace orbenza {

class PlotView;
class Prompts;

// One row of the curve: the distance and what the law gives there.
struct LawCurveRow {
  Extended R = 0;
  analysis::Outcome<Extended> Interaction;
  analysis::Outcome<Extended> Potential;
};

class LawWindow : public QWidget {
  Q_OBJECT
 public:
  // `formula`: the main window's formula, mode and group switches as they stand.
  LawWindow(const SimulationState& state, std::function<FormulaSettings()> formula,
            Prompts& prompts, QWidget* parent = nullptr);
  ~LawWindow() override;

  // Takes the inputs again (main window, slot table, this window's boxes) and
  // redraws. A box that does not hold a number leaves the curve empty and says why.
  void Redraw();

  // What is drawn now.
  const analysis::LawSetup& Setup() const { return setup_; }
  const std::vector<LawCurveRow>& Curve() const { return curve_; }
  const analysis::EquilibriumSearch& Equilibria() const { return equilibria_; }
  // The curve as the batch program's "law" writes it, through its own table
  // writer: "r,interaction,potential"; empty when nothing is drawn.
  std::string CurveCsv();
  // The readout's text for the distance r ("r = …  interaction = …  potential = …").
  QString ReadoutAt(Extended r);
  // The caption of an exported picture: the law, the pair and the plots' settings.
  QString Caption() const;

  // Handlers.
  void ExportCsvClick();
  void ExportPngClick();
  void ExportSvgClick();

 protected:
  // Lays the two plots side by side when the window leaves them little height.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  // The acting parameters and parity from the slot boxes or the typed values.
  analysis::LawSetup ReadSetup() const;
  void Evaluate();
  void ShowCurve();
  void ShowEquilibria();
  void ShowStatus(const QString& error);
  void MouseAt(double r);

  const SimulationState& state_;
  std::function<FormulaSettings()> formula_;
  Prompts& prompts_;

  analysis::LawSetup setup_;
  std::optional<analysis::PairLaw> law_;
  std::vector<Extended> grid_;  // the distances of the curve
  std::vector<LawCurveRow> curve_;
  analysis::EquilibriumSearch equilibria_;

  QRadioButton* fromSlots_ = nullptr;
  QRadioButton* fromValues_ = nullptr;
  QSpinBox* slotI_ = nullptr;
  QSpinBox* slotJ_ = nullptr;
  std::vector<QLineEdit*> values_;  // A, B, C, D, F
  QComboBox* parity_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QSpinBox* points_ = nullptr;
  QCheckBox* logR_ = nullptr;
  QCheckBox* symLog_ = nullptr;
  ExportButtons exports_;
  PictureExportControls pictures_;
  QWidget* charts_ = nullptr;
  QBoxLayout* chartLayout_ = nullptr;
  PlotView* interactionView_ = nullptr;
  PlotView* potentialView_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* equilibriaText_ = nullptr;
  QLabel* readout_ = nullptr;
  // Where the mouse last read the law off: the readout follows a new law there.
  std::optional<Extended> readoutR_;
};

}  // namespace orbenza
