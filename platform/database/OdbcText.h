// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QString and the driver's wide strings: both UTF-16, so no conversion.

#include <sql.h>
#include <sqlext.h>

#include <QString>

namespace kestrune {

// The UTF-16 code units of `text`, as the wide ODBC calls take them; valid
// while `text` lives unchanged.  The calls do not write through it.
inline SQLWCHAR* Wide(const QString& text) {
  return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

// `units` code units of a wide string from the driver.
inline QString FromWide(const SQLWCHAR* text, qsizetype units) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), units);
}

}  // namespace kestrune
