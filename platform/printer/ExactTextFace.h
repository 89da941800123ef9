// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A face for printed text whose PDF text layer holds the characters drawn.
//
// Qt's PDF writer maps each glyph back to the lowest code point that the
// face maps to it.  CJK faces such as Noto Sans CJK give a Kangxi radical
// (U+2F5A "⽚") and the ideograph it looks like (U+7247 "片") one glyph, so
// copying or searching a printed label found the radical.  The face made
// here is the same face with those lower code points left out of its
// character map: the glyphs, metrics and layout tables are untouched, and
// the radicals themselves, should a text hold one, fall back to the face
// they came from.

#include <QByteArray>
#include <QFont>
#include <QString>
#include <functional>

namespace kestrune {

// The family of the exact copy of the face `font` resolves to for Chinese
// text, registered with the application's fonts on first use; "" when the
// face maps no such code point (nothing to mend) or cannot be copied.
// Needs the application object; made once per face.
QString ExactTextFamily(const QFont& font);

// The copy itself, from the face's tables (`table(tag)`, empty when it has
// none), named `family`: the character map without the code points below
// U+3400 that share their glyph with a CJK ideograph (U+3400..U+9FFF).
// Empty when there is none of those, or when the tables make no face.
QByteArray ExactTextFace(const std::function<QByteArray(const char* tag)>& table,
                         const QString& family);

}  // namespace kestrune
