// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's text, read and written as an administrator writes it
// by hand: "Key=value" lines in the [General] section (or before any
// section), the value taken as written, blanks at its ends dropped.  QSettings'
// INI reader would make an unquoted "host,1433" a list and "host\instance"
// an escape; here a comma and a backslash are themselves.  A value in double
// quotes is read with QSettings' escapes (\\ \" \n \r \t \xHHHH ...), which
// is how a value with blanks at its ends or a line break is written.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kestrune {

// The value of `key` in the file's text (UTF-8), or nullopt when no line
// sets it.  The last line wins, as QSettings reads a key given twice.
std::optional<QString> IniValue(const QByteArray& fileText, const QString& key);

// `value` as the right-hand side of a line: as it is when it reads back so,
// else quoted with escapes.
QByteArray IniEncodedValue(const QString& value);

// The file's text with `key` set to `value`: the key's line replaced where
// it stands, otherwise added at the end of [General] (made first when the
// file has none).  Every other line is kept as it was.
QByteArray WithIniValue(const QByteArray& fileText, const QString& key, const QString& value);

}  // namespace kestrune
