// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoCommands.h"

#include "Coordinates.h"
#include "MapLinkCommands.h"
#include "PastedPath.h"
#include "PhotoGps.h"

namespace kestrune {

using namespace Qt::StringLiterals;

PhotoCommands::PhotoCommands(Form41Design& form, Dialogs& dialogs, Clipboard& clipboard,
                             Shell& shell, AppFolder& appFolder, ImageProperties& imageProperties)
    : form_(form),
      dialogs_(dialogs),
      clipboard_(clipboard),
      shell_(shell),
      appFolder_(appFolder),
      imageProperties_(imageProperties) {
  form_.Command2.Click = [this] { LoadPhoto(); };
  form_.Text1.Change = [this] { Text1_Change(); };
  form_.Text2.DblClick = [this] { ConvertCoordinates(); };
}

// After every dialog: a window unloaded meanwhile (its timer runs on) is
// left alone.
void PhotoCommands::LoadPhoto() {
  // Whether the tool started or not, the user may have a path to paste.
  shell_.StartProgram(appFolder_.Path() + u'/' + QString::fromUtf16(kPathTool));
  const QString pasted =
      dialogs_.InputBox(u"请粘贴已选择的文件路径..."_s, u"请粘贴已选择的文件路径"_s, QString());
  // Quotes, blanks and file:// links are how file managers hand paths on.
  const QString path = PathOfPastedText(pasted);
  if (form_.IsUnloaded() || path.isEmpty()) return;
  // The path is kept as typed: file names are case-sensitive here.
  form_.SetCaption(u"载入图片:"_s + path);
  const MsgBoxResult confirmed =
      dialogs_.MsgBox(u"确认路径:\r\n"_s + path, MsgBoxButtons::YesNo, u"确认路径"_s);
  if (form_.IsUnloaded()) return;
  if (confirmed != MsgBoxResult::Yes) {
    clipboard_.Clear();
    return;
  }
  // A mistyped path is not a photo without GPS data; nor is it written
  // into Text1, so the same path is read once the file is there.
  if (!appFolder_.FileExists(path)) {
    dialogs_.MsgBox(u"找不到文件："_s + path, MsgBoxButtons::Ok, QString(),
                    MsgBoxIcon::Exclamation);
    return;
  }
  form_.Text1.SetText(path);
  // The only try when the path was already in Text1 (no Change then).
  FileNameFallback();
  MapLinkCommands::MoveMark(form_, form_.Command6);
}

void PhotoCommands::Text1_Change() {
  const QString path = form_.Text1.Text();
  if (path.isEmpty()) return;
  const QString read = ReadPhotoGps(imageProperties_.Items(path));
  if (read.size() >= 6) {
    form_.Text2.SetText(read);
    return;
  }
  FileNameFallback();
  if (form_.Text2.Text().isEmpty()) {
    dialogs_.MsgBox(u"载入图片中没有发现GPS信息!"_s, MsgBoxButtons::Ok, QString(),
                    MsgBoxIcon::Exclamation);
  }
}

void PhotoCommands::FileNameFallback() {
  if (!form_.Text2.Text().isEmpty()) return;
  const QString coordinates = CoordinatesFromFileName(form_.Text1.Text());
  if (!coordinates.isEmpty()) form_.Text2.SetText(coordinates);
}

void PhotoCommands::EnterCoordinates() {
  const QString answer = dialogs_.InputBox(u"请输入经纬度坐标，例如 21.123456, 110.654321"_s,
                                           u"输入坐标"_s, form_.Text2.Text());
  if (form_.IsUnloaded() || answer.isEmpty()) return;
  form_.Text2.SetText(answer);
}

void PhotoCommands::ConvertCoordinates() {
  const QString text = form_.Text2.Text();
  if (text.isEmpty()) {
    const MsgBoxResult reset = dialogs_.MsgBox(u"是否重置为0度0分0秒坐标数据，请修改为正确数据"_s,
                                               MsgBoxButtons::YesNo, u"是否重置"_s);
    if (!form_.IsUnloaded() && reset == MsgBoxResult::Yes) {
      form_.Text2.SetText(QString::fromUtf16(kCoordinateTemplate));
    }
    return;
  }
  if (!IsDecimalCoordinates(text)) return;
  const MsgBoxResult convert =
      dialogs_.MsgBox(u"是否需要把经纬度换算为度分秒的格式"_s, MsgBoxButtons::YesNo, u"是否换算"_s);
  if (form_.IsUnloaded() || convert != MsgBoxResult::Yes) return;
  if (const std::optional<QString> dms = DecimalToDms(text)) form_.Text2.SetText(*dms);
}

}  // namespace kestrune
