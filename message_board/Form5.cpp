// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form5.h"

#include "BoardAccess.h"
#include "BoardRules.h"
#include "WaitCursor.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

QString WithDetail(const QString& text, const QString& detail) {
  return detail.isEmpty() ? text : text + u"\r\n"_s + detail;
}

// The line Text2 shows in place of a board that could not be read.
QString ReadFailure(const BoardRead& read) {
  switch (read.status) {
    case BoardStatus::Unreachable:
      return WithDetail(u"【连不上留言簿服务器，一分钟后自动重试】"_s, read.detail);
    case BoardStatus::LoginRefused:
      return u"【留言簿服务器拒绝登录，请点“刷新”检查留言簿设置】"_s;
    default:
      return WithDetail(u"【读不到留言簿】"_s, read.detail);
  }
}

QString PostFailure(const BoardWrite& write) {
  switch (write.status) {
    case BoardStatus::Unreachable:
      return WithDetail(u"留言没有发出：连不上留言簿服务器。"_s, write.detail);
    case BoardStatus::LoginRefused:
      return u"留言没有发出：留言簿服务器拒绝登录，请检查留言簿设置。"_s;
    case BoardStatus::NoRow:
      return u"留言没有发出：留言簿的数据表里没有记录。"_s;
    case BoardStatus::Changed:
      return u"留言没有发出：留言簿刚被别人更新过，请再发一次。"_s;
    default:
      return WithDetail(u"留言没有发出。"_s, write.detail);
  }
}

const QString kNotSet = u"【留言簿还没有设置，请点“刷新”设置】"_s;

}  // namespace

Form5::Form5(Dialogs& dialogs, Clipboard& clipboard, Clock& clock, BoardDatabase& boardDatabase,
             BoardHost& host, BoardSettings& settings)
    : dialogs_(dialogs),
      clipboard_(clipboard),
      clock_(clock),
      boardDatabase_(boardDatabase),
      host_(host),
      settings_(settings) {
  Command1.Click = [this] { Post(); };
  Command2.Click = [this] { Refresh(true); };
  Command3.Click = [this] { CopySelection(false); };
  Command4.Click = [this] { CopySelection(true); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  // Load: a dialog here would open before the window does, so missing
  // settings are only offered by the refresh button and a post.
  Refresh(false);
}

std::optional<BoardLocation> Form5::LocationOrAsk() {
  std::optional<BoardLocation> location = settings_.Location();
  if (!location && settings_.Edit()) location = settings_.Location();
  return location;
}

void Form5::Refresh(bool offerSettings) {
  const std::optional<BoardLocation> location =
      offerSettings ? LocationOrAsk() : settings_.Location();
  Text2.SetText(QString());
  if (!location) {
    Text2.SetText(kNotSet);
  } else {
    BoardRead read;
    {
      WaitCursor wait;
      read = ReadBoard(boardDatabase_, *location);
    }
    // No row or a NULL value is an empty board.
    const bool readable = read.status == BoardStatus::Ok || read.status == BoardStatus::NoRow;
    Text2.SetText(readable ? read.text : ReadFailure(read));
  }
  if (!Timer1.Enabled()) Timer1.SetEnabled(true);
}

void Form5::Post() {
  const QString message = Text1.Text();
  if (message.isEmpty()) {
    dialogs_.MsgBox(u"不能发表空留言..."_s, MsgBoxButtons::Ok);
    return;
  }
  if (MessageTooLong(message)) {
    dialogs_.MsgBox(u"不能发表三千字节以上太长的留言..."_s, MsgBoxButtons::Ok);
    return;
  }
  if (dialogs_.MsgBox(u"确定要发表这条留言吗?"_s, MsgBoxButtons::YesNo, u"是否要发表留言"_s) !=
      MsgBoxResult::Yes) {
    return;
  }
  const std::optional<BoardLocation> location = LocationOrAsk();
  if (!location) {
    dialogs_.MsgBox(u"留言没有发出：留言簿还没有设置。"_s, MsgBoxButtons::Ok, {},
                    MsgBoxIcon::Exclamation);
    return;
  }
  const QString entry = BoardEntry(GeneralDateTime(clock_.Now()), message);
  BoardWrite result;
  {
    WaitCursor wait;
    result = PostEntry(boardDatabase_, *location, entry);
  }
  if (result.status != BoardStatus::Ok) {
    // The message stays in Text1 as typed, ready to be sent again; a board
    // that changed meanwhile is shown as it is now.
    if (result.status == BoardStatus::Changed) Refresh(false);
    dialogs_.MsgBox(PostFailure(result), MsgBoxButtons::Ok, {}, MsgBoxIcon::Exclamation);
    return;
  }
  Refresh(false);
  Text1.SetText(QString());
}

void Form5::CopySelection(bool hide) {
  const QString selection = Text2.SelText();
  if (selection.isEmpty()) return;
  clipboard_.Clear();
  clipboard_.SetText(selection);
  if (!hide) return;
  Timer1.SetEnabled(false);
  Hide();
}

void Form5::Command5_Click() {
  const QString text = clipboard_.GetText();
  if (text.isEmpty()) return;
  Text1.SetText(text);
  Post();
}

void Form5::Command6_Click() {
  const QString selection = Text2.SelText();
  if (selection.isEmpty()) return;
  clipboard_.Clear();
  clipboard_.SetText(selection);
  Timer1.SetEnabled(false);
  const QString text = clipboard_.GetText();
  if (!text.isEmpty()) host_.ShowInQrWindow(text);
  Hide();
}

void Form5::Timer1_Timer() {
  Timer1.SetEnabled(false);
  Refresh(false);
}

void Form5::Form_Unload(bool& cancel) {
  (void)cancel;
  if (host_.MainWindowTop() > 0) host_.DockMainWindow();
}

}  // namespace kestrune
