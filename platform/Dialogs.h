// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and prompts.  All are modal and return only once answered.

#include <QString>
#include <vector>

namespace kestrune {

enum class MsgBoxButtons { Ok, YesNo };
enum class MsgBoxResult { Ok, Yes, No };
enum class MsgBoxIcon { None, Exclamation };

// One line of a multi-field entry dialog.
struct InputField {
  QString label;
  QString value;        // preset on entry, the answer on return
  bool masked = false;  // a password: echoed as dots, never shown
};

// The title of a message box that has none of its own.
inline constexpr char kProgramTitle[] = "Kestrune";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows `prompt` with the given buttons and icon; an empty title shows
  // kProgramTitle.  Returns the button pressed (Ok for an OK box; No when a
  // Yes/No box is closed without an answer, or its window goes away).
  virtual MsgBoxResult MsgBox(const QString& prompt, MsgBoxButtons buttons,
                              const QString& title = {}, MsgBoxIcon icon = MsgBoxIcon::None) = 0;
  // A one-line entry preset with defaultText.  Returns the text on OK and ""
  // on Cancel.
  virtual QString InputBox(const QString& prompt, const QString& title,
                           const QString& defaultText) = 0;
  // One dialog with a labelled line per field, preset with their values.
  // On OK writes the answers into the fields and returns true; Cancel (or
  // the window going away) leaves them and returns false.
  virtual bool InputFields(const QString& title, const QString& prompt,
                           std::vector<InputField>& fields) = 0;
  // Asks for the path of a file to write, offering suggestedPath.  Returns ""
  // on Cancel.
  virtual QString SaveFileName(const QString& title, const QString& suggestedPath,
                               const QString& filter) = 0;
};

}  // namespace kestrune
