// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapLinkCommands.h"

#include "MapLinks.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Turns what the window holds into a map link and makes that link the window's text. The place
// link starts from Text3 and the marker link from Text2, each on a site root looked up in the
// settings. Both paths end in UseLink, which offers the copy, writes Text3, moves the mark and
// opens the link, in that order.
constexpr char16_t kMark = u'●';

}  // namespace

MapLinkCommands::MapLinkCommands(Form41Design& form, Dialogs& dialogs, Clipboard& clipboard,
                                 Settings& settings, Shell& shell)
    : form_(form), dialogs_(dialogs), clipboard_(clipboard), settings_(settings), shell_(shell) {
  form_.Command4.Click = [this] { PlaceLink(); };
  form_.Command5.Click = [this] { CopyLink(); };
  form_.Command6.Click = [this] { MarkerLink(); };
}

void MapLinkCommands::MoveMark(Form41Design& form, CommandButton& target) {
  // The target is stripped as well, so repeated calls never stack marks: "●A" as target again ends
  // as "●A", not "●●A".
  for (CommandButton* button : {&form.Command4, &form.Command6}) {
    QString caption = button->Caption();
    button->SetCaption(caption.remove(kMark));
  }
  target.SetCaption(QChar(kMark) + target.Caption());
}

QString MapLinkCommands::SiteRoot(const char16_t* key, const char16_t* fallback) const {
  return settings_.Value(QString::fromUtf16(key), QString::fromUtf16(fallback));
}

// After every dialog: a window unloaded meanwhile (its timer runs on) is
// left alone.
void MapLinkCommands::PlaceLink() {
  const MsgBoxResult open = dialogs_.MsgBox(
      u"是否现在打开网页地图，查看所读位置的卫星地图？\r\n"
      u"如果无法访问该网站，可以把网址复制到文本文件中，在手机或其他电脑上打开。"_s,
      MsgBoxButtons::YesNo, u"是否查看网页地图"_s);
  if (form_.IsUnloaded() || open != MsgBoxResult::Yes) return;
  // The namespace prefix is needed: inside the class the bare name finds the member, which takes
  // no text.
  UseLink(kestrune::PlaceLink(SiteRoot(kMapSiteRootKey, kDefaultMapSiteRoot), form_.Text3.Text()),
          form_.Command4);
}

void MapLinkCommands::MarkerLink() {
  const std::optional<QString> link =
      kestrune::MarkerLink(SiteRoot(kShareSiteRootKey, kDefaultShareSiteRoot), form_.Text2.Text());
  if (!link) return;
  UseLink(*link, form_.Command6);
}

void MapLinkCommands::UseLink(const QString& link, CommandButton& mapButton) {
  const MsgBoxResult copy =
      dialogs_.MsgBox(u"是否要复制网址的URL？二维码已更新"_s, MsgBoxButtons::YesNo, u"是否复制"_s);
  if (form_.IsUnloaded()) return;
  // No skips just the copying; the code still switches and the link still opens.
  if (copy == MsgBoxResult::Yes) {
    clipboard_.Clear();
    clipboard_.SetText(link);
    dialogs_.MsgBox(u"已复制网址URL，请浏览此网页！，二维码切换为URL数据！"_s, MsgBoxButtons::Ok);
    if (form_.IsUnloaded()) return;
  }
  // From here Text3 holds the link, so a later PlaceLink starts from it.
  form_.Text3.SetText(link);
  MoveMark(form_, mapButton);
  shell_.OpenLink(form_.Text3.Text());
}

void MapLinkCommands::CopyLink() {
  clipboard_.Clear();
  clipboard_.SetText(form_.Text3.Text());
  dialogs_.MsgBox(u"已复制二维码网址！"_s, MsgBoxButtons::Ok);
}

}  // namespace kestrune
