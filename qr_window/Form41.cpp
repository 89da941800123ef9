// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form41.h"

#include <QFontMetrics>
#include <QWidget>
#include <cmath>

#include "KeyCodes.h"
#include "LabelCommands.h"
#include "LabelSettings.h"
#include "MapLinkCommands.h"
#include "PageCommands.h"
#include "PhotoCommands.h"
#include "PictureSizing.h"
#include "QrOptions.h"
#include "QrWindowMenu.h"
#include "SymbolImage.h"
#include "Twips.h"
#include "clsQRCode.h"

namespace kestrune {

using namespace Qt::StringLiterals;

Form41::Form41(Dialogs& dialogs, Clipboard& clipboard, Shell& shell, AppFolder& appFolder,
               ImageProperties& imageProperties, Settings& settings, Printer& printer)
    : dialogs_(dialogs),
      settings_(settings),
      pageCommands_(std::make_unique<PageCommands>(*this, dialogs, clipboard)),
      labelCommands_(std::make_unique<LabelCommands>(*this, dialogs, settings, printer)),
      photoCommands_(std::make_unique<PhotoCommands>(*this, dialogs, clipboard, shell, appFolder,
                                                     imageProperties)),
      mapLinkCommands_(
          std::make_unique<MapLinkCommands>(*this, dialogs, clipboard, settings, shell)),
      windowMenu_(std::make_unique<QrWindowMenu>(*this, dialogs, clipboard)) {
  Command1.Click = [this] { Generate(); };
  Text3.Change = [this] { Text3_Change(); };
  Text3.GotFocus = [this] { Text3_GotFocus(); };
  Text2.Change = [this] { Text2_Change(); };
  // Image1's Click does nothing; its right button offers the menu.
  // The scanning hint keeps a place of its own beside or under the code.
  hintFont_ = Label1.Widget()->font();
  const QFontMetrics metrics(hintFont_);
  const auto twips = [](int px) { return static_cast<int>(std::lround(PixelsToTwips(px))); };
  hintHeight_ = twips(metrics.height() + 2);
  Image1.SetCaptionRoom(twips(metrics.horizontalAdvance(Label1.Caption()) + 4), hintHeight_);
  Load();
}

// Defined here, where the command groups and clsQRCode are complete types, as the unique_ptr
// members need for deletion. The groups go before the base class's controls, to which they hold
// references.
Form41::~Form41() = default;

void Form41::Load() {
  const QStringList items[] = {VersionItems(), LevelItems(), MaskItems(), EncodingItems()};
  const int selected[] = {kDefaultVersionIndex, kDefaultLevelIndex, kDefaultMaskIndex,
                          kDefaultEncodingIndex};
  for (int i = 0; i < 4; ++i) {
    // The items go in before the selection, so that the index has an entry to point at.
    for (const QString& item : items[i]) cmb1(i).AddItem(item);
    cmb1(i).SetListIndex(selected[i]);
  }
  // The printer's own offsets for labels, from kestrune.conf ("0" and "5"
  // unless set).
  const LabelSettings label = ReadLabelSettings(settings_);
  x1.SetText(label.offsetX);
  y1.SetText(label.offsetY);
  // Comes last because Generate needs a selection in each list.
  if (!Text3.Text().isEmpty()) Generate();
}

void Form41::Generate() {
  const QString marker = QString::fromUtf16(kClipboardMarker);
  if (Text2.Text() != marker && Text3.Text().isEmpty()) {
    dialogs_.MsgBox(u"【错误】有经纬度数值才能生成谷歌URL的二维码！"_s, MsgBoxButtons::Ok);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    if (cmb1(i).ListIndex() < 0) return;
  }
  const EncodeOptions options = OptionsFromLists(cmb1(0).ListIndex(), cmb1(1).ListIndex(),
                                                 cmb1(2).ListIndex(), cmb1(3).ListIndex());
  const std::vector<std::uint8_t> bytes = TextBytes(Text3.Text(), options.utf8);
  if (!qrCode_) qrCode_ = std::make_unique<clsQRCode>();
  Image1.SetPicture(
      SymbolModules(qrCode_->Encode(bytes, options.version, options.ecLevel, options.mask)));
  // No picture for a text says nothing by itself: the box tells why.
  const int limitVersion = options.version >= 1 && options.version <= 40 ? options.version : 40;
  Image1.SetHint(Image1.Picture()
                     ? QString()
                     : TooLongHint(bytes.size(), limitVersion, options.ecLevel,
                                   qrCode_->DataCapacity(limitVersion, options.ecLevel)));
  // The scanning hint belongs to a code: under no code it would ask the
  // user to scan nothing.
  Label1.SetVisible(Image1.Picture() != nullptr);
  SizePicture();
  if (Text2.Text() == marker) Text2.SetText(QString());
}

void Form41::SizePicture() {
  const PictureBox box = PictureBoxFor(ScaleWidth());
  Image1.SetTop(box.top);
  Image1.SetWidth(box.width);
  Image1.SetHeight(box.height);
  PlaceHint();
}

// "手机扫描二维码" where the picture leaves room for it, so that it is seen
// with every code and covers no module and no part of the quiet zone.
void Form41::PlaceHint() {
  const QRect place = Image1.CaptionPlace();
  if (place.isEmpty()) return;
  // A large code makes the room larger: the hint grows with it, to the
  // largest size whose text still fits the room.
  QFont font = hintFont_;
  if (place.height() > hintHeight_ && hintHeight_ > 0 && hintFont_.pointSizeF() > 0) {
    const QRect pixels(0, 0, TwipsToPixels(place.width()), TwipsToPixels(place.height()));
    double points = hintFont_.pointSizeF() * place.height() / hintHeight_;
    for (; points > hintFont_.pointSizeF(); points -= 0.5) {
      font.setPointSizeF(points);
      const QFontMetrics metrics(font);
      if (metrics.horizontalAdvance(Label1.Caption()) + 4 <= pixels.width() &&
          metrics.height() + 2 <= pixels.height()) {
        break;
      }
    }
    if (points <= hintFont_.pointSizeF()) font = hintFont_;
  }
  if (Label1.Widget()->font() != font) Label1.SetFont(font);
  Label1.Move(place.left(), place.top(), place.width(), place.height());
}

void Form41::Form_Resize() {
  SizePicture();
}

void Form41::Form_KeyDown(int keyCode, int) {
  if (keyCode == kKeyEscape) Unload();
}

// Emptying the box keeps the last picture and avoids the message Generate would show for an empty
// text.
void Form41::Text3_Change() {
  if (!Text3.Text().isEmpty()) Generate();
}

void Form41::Text3_GotFocus() {
  Text3.SetSelStart(0);
  Text3.SetSelLength(static_cast<int>(Text3.Text().size()));
}

void Form41::Text2_Change() {
  const QString text = Text2.Text();
  // Without this test the marker itself would be copied into Text3 and encoded.
  if (text.isEmpty() || text == QString::fromUtf16(kClipboardMarker)) return;
  Text3.SetText(text);
}

}  // namespace kestrune
