// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The path a pasted text names: file managers put paths on the clipboard
// quoted, with a line break after them, or as file:// links.

#include <QString>

namespace kestrune {

// `text` without the blanks and line breaks around it and without one pair
// of matching quotes ("..." or '...') around that; a file: link (any letter
// case of the scheme, host empty or "localhost") becomes its local path
// with every %XX decoded as UTF-8.  Anything else is the path as it stands,
// "%" and all.  "" for a text of blanks only.
QString PathOfPastedText(const QString& text);

}  // namespace kestrune
