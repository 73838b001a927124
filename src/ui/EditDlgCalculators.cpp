// The four distance calculators of the editing dialog. They read the texts
// that the grid shows, not the particle table.

#include <QLineEdit>
#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "state/Errors.h"
#include "state/NumberText.h"
#include "ui/EditDlg.h"
#include "ui/EditText.h"
#include "ui/SlotGridModel.h"

namespace orbenza {

using edit_text::NumberText;
using edit_text::TextNumber;
namespace {

// sqrt((b - a)^2 summed over x, y, z), in extended precision. An overflow or an
// invalid operation is an error, as everywhere in the program's arithmetic.
Extended Distance(const std::array<Extended, 3>& a, const std::array<Extended, 3>& b) {
  std::feclearexcept(FE_ALL_EXCEPT);
  Extended sum = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const Extended difference = b[i] - a[i];
    sum += difference * difference;
  }
  const Extended distance = std::sqrt(sum);
  if (std::fetestexcept(FE_INVALID)) throw FloatingPointError("Invalid floating point operation");
  if (std::fetestexcept(FE_OVERFLOW)) throw FloatingPointError("Floating point overflow");
  return distance;
}

}  // namespace

std::array<Extended, 3> TEditDlg::GridPoint(int row) const {
  if (row < 0)
    throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(row).toStdString());
  // Rows beyond the grid have no cells: their text is empty.
  std::array<Extended, 3> point{};
  for (int column = 6; column <= 8; ++column)
    point[static_cast<std::size_t>(column - 6)] = TextNumber(gridModel_->CellText(row, column));
  return point;
}

void TEditDlg::Calculate(const Calculator& calculator) {
  Guarded([&] {
    const int firstRow = ParseInteger(calculator.FirstSlot->text().toStdString());
    const std::array<Extended, 3> first = GridPoint(firstRow);
    const int secondRow = ParseInteger(calculator.SecondSlot->text().toStdString());
    const std::array<Extended, 3> second = GridPoint(secondRow);
    calculator.Result->setText(NumberText(Distance(first, second)));
  });
}

void TEditDlg::Reset(const Calculator& calculator) {
  calculator.FirstSlot->setText(QStringLiteral("0"));
  calculator.SecondSlot->setText(QStringLiteral("0"));
  calculator.Result->setText(QStringLiteral("0"));
}

void TEditDlg::Calculate1Click() { Calculate(calculators_[0]); }
void TEditDlg::Calculate2Click() { Calculate(calculators_[1]); }
void TEditDlg::Calculate3Click() { Calculate(calculators_[2]); }
void TEditDlg::Calculate4Click() { Calculate(calculators_[3]); }
void TEditDlg::Reset1Click() { Reset(calculators_[0]); }
void TEditDlg::Reset2Click() { Reset(calculators_[1]); }
void TEditDlg::Reset3Click() { Reset(calculators_[2]); }
void TEditDlg::Reset4Click() { Reset(calculators_[3]); }

}  // namespace orbenza
