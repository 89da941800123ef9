// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs answered from a script: answers are queued in the order the
// dialogs will be asked, and every dialog asked is recorded.  An OK box needs
// no answer; any other dialog with no answer queued fails the running test
// and answers No / "".

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "Dialogs.h"

namespace kestrune {

class FakeDialogs : public Dialogs {
 public:
  enum class Kind { MsgBox, InputBox, InputFields, SaveFileName };
  struct Asked {
    Kind kind;
    QString prompt;
    QString title;  // as passed; "" means the program's title
    QString defaultText;
    MsgBoxButtons buttons = MsgBoxButtons::Ok;
    MsgBoxIcon icon = MsgBoxIcon::None;
    std::vector<InputField> fields;  // as preset, for InputFields
  };

  void AnswerMsgBox(MsgBoxResult result) { msgBoxAnswers_.push_back(result); }
  void AnswerInputBox(const QString& text) { inputAnswers_.push_back(text); }
  // The answers of one InputFields dialog, one per field; no value: Cancel.
  void AnswerInputFields(std::optional<std::vector<QString>> values) {
    fieldAnswers_.push_back(std::move(values));
  }
  void AnswerSaveFileName(const QString& path) { saveAnswers_.push_back(path); }

  const std::vector<Asked>& AskedSoFar() const { return asked_; }
  // Runs while the next dialog is up, as events arriving under a modal
  // dialog do (timers keep running), then is dropped.
  void WhileNextDialogIsUp(std::function<void()> events) { whileUp_ = std::move(events); }
  bool AllAnswered() const {
    return msgBoxAnswers_.empty() && inputAnswers_.empty() && fieldAnswers_.empty() &&
           saveAnswers_.empty();
  }

  MsgBoxResult MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title,
                      MsgBoxIcon icon) override;
  QString InputBox(const QString& prompt, const QString& title,
                   const QString& defaultText) override;
  bool InputFields(const QString& title, const QString& prompt,
                   std::vector<InputField>& fields) override;
  QString SaveFileName(const QString& title, const QString& suggestedPath,
                       const QString& filter) override;

 private:
  std::deque<MsgBoxResult> msgBoxAnswers_;
  std::deque<QString> inputAnswers_;
  std::deque<std::optional<std::vector<QString>>> fieldAnswers_;
  std::deque<QString> saveAnswers_;
  std::vector<Asked> asked_;
  std::function<void()> whileUp_;

  void RunWhileUp();
};

}  // namespace kestrune
