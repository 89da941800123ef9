// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace kestrune {

// Plays the user's part in each dialog: the call is recorded, the events set for that moment run,
// and then the next answer is taken from the queue for that kind of dialog. Since the events come
// before the queue is looked at, they can still add the answer this dialog will get.
void FakeDialogs::RunWhileUp() {
  if (!whileUp_) return;
  // Moved out and cleared before the call, so a dialog opened by the events does not run them
  // again, and events set from inside them are kept for the next dialog.
  auto events = std::move(whileUp_);
  whileUp_ = nullptr;
  events();
}

MsgBoxResult FakeDialogs::MsgBox(const QString& prompt, MsgBoxButtons buttons, const QString& title,
                                 MsgBoxIcon icon) {
  asked_.push_back({Kind::MsgBox, prompt, title, QString(), buttons, icon, {}});
  RunWhileUp();
  // Leaves the queue alone, so an answer meant for a later Yes/No box stays in place.
  if (buttons == MsgBoxButtons::Ok) return MsgBoxResult::Ok;
  if (msgBoxAnswers_.empty()) {
    ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
    return MsgBoxResult::No;
  }
  const MsgBoxResult answer = msgBoxAnswers_.front();
  msgBoxAnswers_.pop_front();
  return answer;
}

QString FakeDialogs::InputBox(const QString& prompt, const QString& title,
                              const QString& defaultText) {
  asked_.push_back(
      {Kind::InputBox, prompt, title, defaultText, MsgBoxButtons::Ok, MsgBoxIcon::None, {}});
  RunWhileUp();
  if (inputAnswers_.empty()) {
    ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    return QString();
  }
  QString answer = inputAnswers_.front();
  inputAnswers_.pop_front();
  return answer;
}

bool FakeDialogs::InputFields(const QString& title, const QString& prompt,
                              std::vector<InputField>& fields) {
  asked_.push_back(
      {Kind::InputFields, prompt, title, QString(), MsgBoxButtons::Ok, MsgBoxIcon::None, fields});
  RunWhileUp();
  if (fieldAnswers_.empty()) {
    ADD_FAILURE() << "unexpected entry dialog: " << title.toStdString();
    return false;
  }
  const std::optional<std::vector<QString>> answer = fieldAnswers_.front();
  fieldAnswers_.pop_front();
  // Cancel leaves the caller's fields as they were.
  if (!answer) return false;
  // Stops at the shorter list: with three fields and two answers, the third field keeps its preset
  // value.
  for (std::size_t i = 0; i < fields.size() && i < answer->size(); ++i) {
    fields[i].value = (*answer)[i];
  }
  return true;
}

QString FakeDialogs::SaveFileName(const QString& title, const QString& suggestedPath,
                                  const QString& filter) {
  asked_.push_back({Kind::SaveFileName,
                    QString(),
                    title,
                    suggestedPath,
                    MsgBoxButtons::Ok,
                    MsgBoxIcon::None,
                    {}});
  RunWhileUp();
  (void)filter;
  if (saveAnswers_.empty()) {
    ADD_FAILURE() << "unexpected save dialog: " << title.toStdString();
    return QString();
  }
  QString answer = saveAnswers_.front();
  saveAnswers_.pop_front();
  return answer;
}

}  // namespace kestrune
