// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (file dialogs, the text boxes' context menus, standard
// buttons) in simplified Chinese, like the rest of the program, whatever
// the desktop's language.

namespace kestrune {

// Call once after the QApplication exists.  Returns false when Qt's
// translations are not installed (the texts then stay English).
bool InstallChineseQtTexts();

}  // namespace kestrune
