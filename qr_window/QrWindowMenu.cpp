// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrWindowMenu.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "Form41.h"
#include "LabelCommands.h"
#include "MapLinkCommands.h"
#include "PageCommands.h"
#include "PhotoCommands.h"
#include "PictureImage.h"
#include "QrOptions.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

using Entry = QrWindowMenu::Entry;

// Builds the right-click menu from entries whose actions and state tests are lambdas over the
// form, so each is evaluated when the menu needs it rather than when it is built. Some entries
// forward to a button's Click, others call the photo and map-link objects or this class's own
// picture, label and option methods. Picture export works from the form's current module image,
// and the label lines are remembered here between prompts.
Entry CommandEntry(const QString& text, CommandButton& command) {
  return {text, [&command] { command.Click(); }, [&command] { return command.Enabled(); }, {}, {}};
}

}  // namespace

// The page section binds references to the form's buttons at once, so these must exist by now.
// Photo() and MapLinks() are called only inside the lambdas and need to be ready only when the
// menu is used.
QrWindowMenu::QrWindowMenu(Form41& form, Dialogs& dialogs, Clipboard& clipboard)
    : form_(form), dialogs_(dialogs), clipboard_(clipboard) {
  menu_.AddSection(PictureSection());
  menu_.AddSection(PageSection());
  menu_.AddSection(LabelSection());
  menu_.AddSection(OptionSection());
  menu_.AddSection(PhotoSection());
  menu_.AddSection(MapLinkSection());
  form_.Image1.ContextMenu = [this] { Popup(); };
}

QrWindowMenu::Section QrWindowMenu::PictureSection() {
  const auto hasPicture = [this] { return static_cast<bool>(form_.Image1.Picture()); };
  return {{u"复制二维码图片(&C)"_s, [this] { CopyPicture(); }, hasPicture, {}, {}},
          {u"保存二维码图片(&S)..."_s, [this] { SavePicture(); }, hasPicture, {}, {}},
          {u"保持显示(&K)"_s,
           [this] { form_.SetKeepShown(!form_.KeepShown()); },
           {},
           [this] { return form_.KeepShown(); },
           {}}};
}

QrWindowMenu::Section QrWindowMenu::PageSection() {
  return {CommandEntry(u"分页显示剪贴板(&P)"_s, form_.Command7),
          CommandEntry(u"下一页(&N)"_s, form_.Command8),
          CommandEntry(u"上一页(&B)"_s, form_.Command9),
          // Until something is paged there is nothing to copy (coordinates
          // aside), as there is no page to step to.
          {u"复制全部文本(&A)"_s,
           [this] { form_.Command3.Click(); },
           [this] { return form_.Command3.Enabled() && form_.Pages().HasSomethingToCopy(); },
           {},
           {}}};
}

QrWindowMenu::Section QrWindowMenu::LabelSection() {
  return {{u"打印二维码标签(&L)..."_s,
           [this] { PrintLabel(); },
           [this] { return form_.Command10.Enabled(); },
           {},
           {}}};
}

QrWindowMenu::Section QrWindowMenu::OptionSection() {
  // The position in both arrays is also the cmb1 number that ChooseOption receives, so names,
  // items and combo boxes must keep the same order.
  const QString names[] = {u"版本"_s, u"纠错等级"_s, u"掩模"_s, u"文字编码"_s};
  const QStringList items[] = {VersionItems(), LevelItems(), MaskItems(), EncodingItems()};
  Entry options{u"二维码选项(&O)"_s, {}, {}, {}, {}};
  for (int list = 0; list < 4; ++list) {
    Entry sub{names[list], {}, {}, {}, {}};
    for (int index = 0; index < items[list].size(); ++index) {
      sub.submenu.push_back({items[list][index],
                             [this, list, index] { ChooseOption(list, index); },
                             {},
                             [this, list, index] { return form_.cmb1(list).ListIndex() == index; },
                             {}});
    }
    options.submenu.push_back(std::move(sub));
  }
  return {std::move(options)};
}

QrWindowMenu::Section QrWindowMenu::PhotoSection() {
  return {{u"载入照片GPS(&G)..."_s,
           [this] { form_.Photo().LoadPhoto(); },
           [this] { return form_.Command2.Enabled(); },
           {},
           {}},
          {u"输入坐标(&I)..."_s, [this] { form_.Photo().EnterCoordinates(); }, {}, {}, {}},
          {u"换算为度分秒(&D)"_s, [this] { form_.Photo().ConvertCoordinates(); }, {}, {}, {}}};
}

QrWindowMenu::Section QrWindowMenu::MapLinkSection() {
  return {{u"谷歌地图链接(&M)"_s,
           [this] { form_.MapLinks().PlaceLink(); },
           [this] { return form_.MapLinks().PlaceLinkEnabled(); },
           {},
           {}},
          {u"奥维地图链接(&V)"_s,
           [this] { form_.MapLinks().MarkerLink(); },
           [this] { return form_.MapLinks().MarkerLinkEnabled(); },
           {},
           {}},
          {u"复制网址(&U)"_s,
           [this] { form_.MapLinks().CopyLink(); },
           [this] { return form_.Command5.Enabled(); },
           {},
           {}}};
}

// The window may close under the open menu (its one-minute timer runs on):
// nothing is run for a window that has gone.
void QrWindowMenu::Popup() {
  menu_.Popup(form_.Window(), QCursor::pos(), [this] { return !form_.IsUnloaded(); });
}

void QrWindowMenu::CopyPicture() {
  // Checked again because this method is public and can be called without the entry's enabled
  // test.
  if (!form_.Image1.Picture()) return;
  clipboard_.SetImage(ScaleModules(*form_.Image1.Picture(), kPixelsPerModule));
}

void QrWindowMenu::SavePicture() {
  // Kept here: the window may regenerate while the dialog is open.
  const ModuleImage picture = form_.Image1.Picture();
  Dialogs& dialogs = dialogs_;
  if (!picture) return;
  QString path = dialogs.SaveFileName(u"保存二维码图片"_s, QDir::home().filePath(u"二维码.png"_s),
                                      u"PNG 图片 (*.png)"_s);
  if (path.isEmpty()) return;
  // "code" becomes "code.png", while "code.jpg" keeps its name and still receives PNG data, since
  // the format is given explicitly below.
  if (QFileInfo(path).suffix().isEmpty()) path += u".png"_s;
  // Written beside the old file and renamed over it only when whole: a full
  // disk or a read-only folder leaves the old picture as it was.  Unbuffered
  // and in one piece, since a buffered QSaveFile takes a short write at the
  // disk's end for success and commits a truncated file.
  QByteArray png;
  QBuffer buffer(&png);
  QSaveFile file(path);
  // The chain stops at the first failure. Encoding into memory comes first, so a failed encode
  // never opens the target, and commit comes last, so it runs only after every byte was written.
  // Without a commit, QSaveFile discards its temporary file when destroyed.
  const bool saved = buffer.open(QIODevice::WriteOnly) &&
                     ScaleModules(*picture, kPixelsPerModule).save(&buffer, "PNG") &&
                     file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                     file.write(png) == png.size() && file.commit();
  if (!saved) {
    dialogs.MsgBox(u"二维码图片没有保存："_s + path, MsgBoxButtons::Ok);
  }
}

void QrWindowMenu::PrintLabel() {
  // No lines asked for a label that no printer takes.
  if (!form_.Labels().PrinterReady()) return;
  std::vector<InputField> fields = {
      {u"第一行"_s, lastLines_[0]}, {u"第二行"_s, lastLines_[1]}, {u"第三行"_s, lastLines_[2]}};
  for (;;) {
    if (!dialogs_.InputFields(u"打印二维码标签"_s, u"标签上二维码下面的三行文字："_s, fields) ||
        form_.IsUnloaded()) {
      return;
    }
    if (!fields[0].value.isEmpty()) break;
    dialogs_.MsgBox(u"标签的第一行不能为空"_s, MsgBoxButtons::Ok);
    if (form_.IsUnloaded()) return;
  }
  for (int i = 0; i < 3; ++i) lastLines_[i] = fields[i].value;
  form_.wz2 = fields[0].value;
  form_.userid = fields[1].value;
  form_.username = fields[2].value;
  form_.Command10.Click();
}

void QrWindowMenu::ChooseOption(int list, int index) {
  form_.cmb1(list).SetListIndex(index);
  // Runs even when the chosen item was already selected, so picking it again regenerates the code.
  form_.Generate();
}

}  // namespace kestrune
