// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelSheets.h"

#include "EncodeOptions.h"
#include "SymbolImage.h"
#include "clsQRCode.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

QPointF CellOriginOf(LabelCell cell, int dx, int dy) {
  return QPointF(CellX(cell.column) + dx, CellY(cell.row) + dy);
}

}  // namespace

LabelDocument NewLabelDocument(LabelFrame frame) {
  LabelDocument document;
  document.units = QSizeF(kLabelPageUnitsAcross, kLabelPageUnitsDown);
  document.frame = frame;
  document.fontFamily = QString::fromUtf16(kLabelFontFamily);
  document.fontPoints = kLabelFontPoints;
  return document;
}

void AddLabel(LabelPage& page, const ModuleImage& code, QPointF at, int column,
              std::span<const QString> lines) {
  if (code) page.codes.push_back({*code, QRectF(at, QSizeF(kLabelCodeSize, kLabelCodeSize))});
  const double width = LabelLineWidth(column);
  for (std::size_t i = 0; i < lines.size() && i < std::size(kLabelLineOffsets); ++i) {
    if (lines[i].isEmpty()) continue;
    page.lines.push_back({lines[i], at + QPointF(0, kLabelLineOffsets[i]), width, 0});
  }
}

ModuleImage DefaultCode(clsQRCode& encoder, const QString& text) {
  const EncodeOptions options = OptionsFromLists(kDefaultVersionIndex, kDefaultLevelIndex,
                                                 kDefaultMaskIndex, kDefaultEncodingIndex);
  const std::vector<std::uint8_t> bytes = TextBytes(text, options.utf8);
  return SymbolModules(encoder.Encode(bytes, options.version, options.ecLevel, options.mask));
}

ModuleImage DefaultCode(const QString& text) {
  clsQRCode encoder;
  return DefaultCode(encoder, text);
}

LabelDocument ListLabelSheets(const QStringList& entries, int start, int dx, int dy,
                              LabelFrame frame, std::vector<int>* withoutCode) {
  LabelDocument document = NewLabelDocument(frame);
  // One encoder for the sheet: its tables are made once, not per label.
  clsQRCode encoder;
  for (int n = 0; n < entries.size(); ++n) {
    const SheetPlace place = SheetPlaceOf(start, n);
    while (static_cast<int>(document.pages.size()) <= place.page) document.pages.emplace_back();
    const QString line[] = {entries[n]};
    ModuleImage code = DefaultCode(encoder, entries[n]);
    // A code too dense for a phone is no code on paper: the text alone.
    if (code && !ReadableOnLabel(code->width())) code = nullptr;
    if (!code && withoutCode) withoutCode->push_back(n);
    AddLabel(document.pages[place.page], code, CellOriginOf(place.cell, dx, dy), place.cell.column,
             line);
  }
  return document;
}

QString CalibrationNote(int dx, int dy, LabelFrame frame) {
  const QString frameText = frame == LabelFrame::Paper
                                ? u"LabelFrame=paper（整张A4纸，1单位=1毫米）"_s
                                : u"LabelFrame=printable（打印机的可打印区域）"_s;
  return u"标签校准页：%1，LabelOffsetX=%2，LabelOffsetY=%3"_s.arg(frameText).arg(dx).arg(dy);
}

LabelDocument CalibrationPage(int dx, int dy, LabelFrame frame) {
  LabelDocument document = NewLabelDocument(frame);
  LabelPage& page = document.pages.emplace_back();
  for (int i = 0; i < kLabelCells; ++i) {
    const LabelCell cell = CellAt(i);
    page.outlines.push_back(
        {QRectF(CellOriginOf(cell, dx, dy), QSizeF(kLabelCodeSize, kLabelCodeSize)),
         CellNumber(cell)});
  }
  // Below the last row's lines, where no label prints.
  page.lines.push_back({CalibrationNote(dx, dy, frame), QPointF(5, 280), 200, 0});
  return document;
}

}  // namespace kestrune
