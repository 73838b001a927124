#pragma once
// Prompts for tests: answers come from scripted queues, and every message shown
// is recorded. An empty queue or an empty name answers "cancel"; no answer is "No".
// The picture commands' questions take the answers set for them, none set is
// "cancel"; the sizes on screen that Export Picture offered are recorded.

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "ui/OutputPrompts.h"
#include "ui/Prompts.h"

namespace orbenza::testing {

class FakePrompts : public Prompts, public OutputPrompts {
 public:
  std::deque<QString> OpenAnswers;
  std::deque<QString> SaveAnswers;
  std::deque<QString> ExportAnswers;
  std::deque<bool> YesNoAnswers;
  std::deque<int> IntegerAnswers;  // an empty queue cancels

  QStringList Errors;
  QStringList Informations;
  QStringList Questions;
  QStringList HelpFiles;
  QStringList IntegerQuestions;  // "title: label [minimum, maximum] value"
  QStringList SaveInitialNames;
  QStringList ExportFilters;
  // Whether the desktop has a program for the help files.
  bool HelpOpens = true;
  int OpenCalls = 0;
  int SaveCalls = 0;
  std::optional<PictureRequest> PictureAnswer;
  std::optional<RecordRequest> RecordAnswer;
  std::optional<TrailSettings> TrailsAnswer;
  QList<QSize> OnScreenSizes;

  std::optional<QString> OpenFileName(QWidget*) override {
    ++OpenCalls;
    return Next(OpenAnswers);
  }
  std::optional<QString> SaveFileName(QWidget*, const QString& initialName) override {
    ++SaveCalls;
    SaveInitialNames << initialName;
    return Next(SaveAnswers);
  }
  std::optional<QString> ExportFileName(QWidget*, const QString& filter, const QString&) override {
    ExportFilters << filter;
    return Next(ExportAnswers);
  }
  void ShowError(QWidget*, const QString& message) override { Errors << message; }
  void ShowInformation(QWidget*, const QString& message) override { Informations << message; }
  bool AskYesNo(QWidget*, const QString& message) override {
    Questions << message;
    if (YesNoAnswers.empty()) return false;
    const bool answer = YesNoAnswers.front();
    YesNoAnswers.pop_front();
    return answer;
  }
  bool OpenHelpFile(const QString& path) override {
    HelpFiles << path;
    return HelpOpens;
  }
  std::optional<int> AskInteger(QWidget*, const QString& title, const QString& label, int value,
                                int minimum, int maximum) override {
    IntegerQuestions << QString("%1: %2 [%3, %4] %5")
                            .arg(title, label)
                            .arg(minimum)
                            .arg(maximum)
                            .arg(value);
    if (IntegerAnswers.empty()) return std::nullopt;
    const int answer = IntegerAnswers.front();
    IntegerAnswers.pop_front();
    return answer;
  }

  std::optional<PictureRequest> ExportPicture(QWidget*, QSize onScreen) override {
    OnScreenSizes << onScreen;
    return PictureAnswer;
  }
  std::optional<RecordRequest> Record(QWidget*) override { return RecordAnswer; }
  std::optional<TrailSettings> Trails(QWidget*, const TrailSettings&) override {
    return TrailsAnswer;
  }

 private:
  static std::optional<QString> Next(std::deque<QString>& queue) {
    if (queue.empty()) return std::nullopt;
    const QString answer = queue.front();
    queue.pop_front();
    if (answer.isEmpty()) return std::nullopt;
    return std::optional<QString>(std::in_place, answer);
  }
};

}  // namespace orbenza::testing
