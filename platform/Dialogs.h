#pragma once
// Message boxes and prompts.  All are modal and return only once answered.

#include <QString>

namespace kestrune {

enum class MsgBoxButtons { Ok, YesNo };
enum class MsgBoxResult { Ok, Yes, No };

// The title of a message box that has none of its own.
inline constexpr char kProgramTitle[] = "Kestrune";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows `prompt` with the given buttons and no icon; an empty title shows
  // kProgramTitle.  Returns the button pressed (Ok for an OK box; No when a
  // Yes/No box is closed without an answer).
  virtual MsgBoxResult MsgBox(const QString& prompt, MsgBoxButtons buttons,
                              const QString& title = {}) = 0;
  // A one-line entry preset with defaultText.  Returns the text on OK and ""
  // on Cancel.
  virtual QString InputBox(const QString& prompt, const QString& title,
                           const QString& defaultText) = 0;
  // Asks for the path of a file to write, offering suggestedPath.  Returns ""
  // on Cancel.
  virtual QString SaveFileName(const QString& title, const QString& suggestedPath,
                               const QString& filter) = 0;
};

}  // namespace kestrune
