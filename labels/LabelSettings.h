// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label settings of kestrune.conf: the offsets that place the print on
// a given printer, the frame the sheet's units span, and whether a preview
// comes first.

#include <QString>

#include "Printer.h"
#include "Settings.h"

namespace kestrune {

// Setting names, as kestrune.conf spells them.
inline constexpr char16_t kLabelOffsetXKey[] = u"LabelOffsetX";
inline constexpr char16_t kLabelOffsetYKey[] = u"LabelOffsetY";
inline constexpr char16_t kLabelFrameKey[] = u"LabelFrame";
inline constexpr char16_t kLabelPreviewKey[] = u"LabelPreview";

struct LabelSettings {
  QString offsetX;  // the text of x1: "0" unless set
  QString offsetY;  // the text of y1: "5" unless set
  LabelFrame frame = LabelFrame::Printable;
  bool preview = true;
};

// LabelOffsetX and LabelOffsetY as texts (read as whole numbers where
// used); LabelFrame "paper" (any case, blanks around) for the whole sheet,
// anything else the printable area; LabelPreview off only for "false",
// "0", "no" or "off" (any case).
LabelSettings ReadLabelSettings(Settings& settings);

}  // namespace kestrune
