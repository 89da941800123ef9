// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form5.h"

#include <QStringList>
#include <algorithm>

#include "BoardAccess.h"
#include "BoardRules.h"
#include "WaitWhileRunning.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

QString WithDetail(const QString& text, const QString& detail) {
  return detail.isEmpty() ? text : text + u"\r\n"_s + detail;
}

// A connection value the driver cannot be given unchanged, named as the
// settings dialog and the settings file name it.
QString BadSetting(const QString& key) {
  const struct {
    const char16_t* key;
    const char16_t* label;
    const char16_t* setting;
  } names[] = {
      {u"Data Source", u"服务器", kBoardDataSourceKey},
      {u"Initial Catalog", u"数据库", kBoardCatalogKey},
      {u"User ID", u"用户名", kBoardUserIdKey},
      {u"Password", u"密码", kBoardPasswordKey},
      {u"Driver", u"ODBC 驱动", kBoardDriverKey},
  };
  QString label = u"“"_s + key + u"”"_s;
  for (const auto& name : names) {
    if (key == QString::fromUtf16(name.key)) {
      label = u"“"_s + QString::fromUtf16(name.label) + u"”（"_s +
              QString::fromUtf16(name.setting) + u"）"_s;
    }
  }
  return u"留言簿设置的"_s + label +
         u"里有数据库驱动无法原样收到的字符（空字符、换行或首尾的空格），或者太长；"
         u"请用主窗口右键菜单的“留言簿设置...”改正。"_s;
}

// The line Text2 shows in place of a board that could not be read.
QString ReadFailure(const BoardRead& read) {
  switch (read.status) {
    case BoardStatus::Unreachable:
      return WithDetail(u"【连不上留言簿服务器，一分钟后自动重试】"_s, read.detail);
    case BoardStatus::LoginRefused:
      return u"【留言簿服务器拒绝了用户名或密码，请点“刷新”重新输入密码】"_s;
    case BoardStatus::BadSetting:
      return u"【"_s + BadSetting(read.detail) + u"】"_s;
    case BoardStatus::Cancelled:
      return u"【已取消读取留言簿，请点“刷新”重新读取】"_s;
    default:
      return WithDetail(u"【读不到留言簿】"_s, read.detail);
  }
}

QString PostFailure(const BoardWrite& write) {
  switch (write.status) {
    case BoardStatus::Unreachable:
      return WithDetail(u"留言没有发出：连不上留言簿服务器。"_s, write.detail);
    case BoardStatus::LoginRefused:
      return u"留言没有发出：留言簿服务器拒绝了用户名或密码。"_s;
    case BoardStatus::NoRow:
      return u"留言没有发出：留言簿的数据表里没有记录。"_s;
    case BoardStatus::Changed:
      return u"留言没有发出：留言簿刚被别人更新过，请再发一次。"_s;
    case BoardStatus::BadSetting:
      return u"留言没有发出："_s + BadSetting(write.detail);
    case BoardStatus::TooLong:
      return u"不能发表三千字节以上太长的留言..."_s;
    case BoardStatus::Cancelled:
      return u"留言没有发出：已取消等待。留言仍在输入框里。"_s;
    default:
      return WithDetail(u"留言没有发出。"_s, write.detail);
  }
}

// What the database did not keep of a post that went in; empty when it
// kept it all.  `ownLost` tells whether the message itself lost characters.
QString PostLoss(const BoardPost& post, bool& ownLost) {
  QStringList lines;
  ownLost = false;
  if (!post.kept) {
    lines
        << u"留言已发出，但发出后没能从数据库读回，无法确认数据库保存了什么；请看留言簿里的内容。"_s;
  } else if (*post.kept != post.sent && !post.kept->contains(post.entry)) {
    const QStringList lost = LostCharacters(post.entry, *post.kept);
    if (!lost.isEmpty()) {
      ownLost = true;
      constexpr qsizetype kShown = 20;
      QString names;
      for (qsizetype i = 0; i < std::min(kShown, lost.size()); ++i) {
        names += u"“"_s + lost[i] + u"”"_s;
      }
      if (lost.size() > kShown) names += u"等 "_s + QString::number(lost.size()) + u" 个字符"_s;
      lines << u"这条留言存进了留言簿，但数据库没有原样保存：其中的"_s + names +
                   u"存不下，被换成了别的字符（多为“?”）。留言簿的数据列不能保存这些字符，"
                   u"请管理员把它改为 nvarchar(max)。留言原文仍在输入框里。"_s;
    }
  }
  if (post.rewroteUnreadable) {
    lines << u"留言簿里较早的留言中有数据库驱动读不出的字符，这次发表时按读出的样子"
             u"（“?”或“�”）写回了数据库，那些字符没有保留下来。"_s;
  }
  return lines.join(u"\n"_s);
}

const QString kNotSet = u"【留言簿还没有设置，请点“刷新”设置】"_s;
const QString kNoPassword = u"【还没有输入留言簿的密码，请点“刷新”输入】"_s;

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
  Command2.Click = [this] { Refresh(Ask::Settings); };
  Command3.Click = [this] { CopySelection(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command7.Click = [this] { Command7_Click(); };
  // Load: the settings dialog would open before the window does, so only a
  // missing password is asked here; the rest is offered by the refresh
  // button and a post.
  Refresh(Ask::Password);
}

std::optional<BoardLocation> Form5::LocationOrAsk(Ask ask) {
  std::optional<BoardLocation> location = settings_.Location();
  if (location || ask == Ask::Nothing) return location;
  if (settings_.HasServer()) {
    if (settings_.AskPassword()) location = settings_.Location();
  } else if (ask == Ask::Settings && settings_.Edit()) {
    location = settings_.Location();
  }
  return location;
}

bool Form5::RunDatabaseCall(const std::function<void()>& work) {
  busy_ = true;
  cancelling_ = false;
  WaitFeedback feedback;
  feedback.waiting = [this](std::chrono::milliseconds waited) {
    // Whole seconds, rounded: the first call comes at about one second.
    if (!IsUnloaded()) ShowWaiting((waited.count() + 500) / 1000);
  };
  // The program ending (a signal, a logout) does not wait for the call.
  feedback.cancel = [this] { boardDatabase_.Cancel(); };
  feedback.beforeEnd = [this] { boardDatabase_.RemoveRunFiles(); };
  WaitWhileRunning(work, feedback);
  busy_ = false;
  if (IsUnloaded()) return false;
  EndWaiting();
  return true;
}

void Form5::ShowWaiting(qint64 seconds) {
  if (!cancelling_) {
    Label1.SetCaption(u"正在等待留言簿数据库……已等 "_s + QString::number(seconds) +
                      u" 秒（可点“取消等待”，输入的留言不会丢失）"_s);
  }
  if (Label1.Visible()) return;
  for (CommandButton* button : {&Command3, &Command4, &Command6, &Command2}) {
    button->SetVisible(false);
  }
  Label1.SetVisible(true);
  Command7.SetVisible(true);
}

void Form5::EndWaiting() {
  if (!Label1.Visible()) return;
  Label1.SetVisible(false);
  Command7.SetVisible(false);
  for (CommandButton* button : {&Command3, &Command4, &Command6, &Command2}) {
    button->SetVisible(true);
  }
}

void Form5::Command7_Click() {
  if (!busy_ || cancelling_) return;
  cancelling_ = true;
  Label1.SetCaption(u"正在取消……"_s);
  boardDatabase_.Cancel();
}

void Form5::Refresh(Ask ask) {
  if (busy_) return;
  const std::optional<BoardLocation> location = LocationOrAsk(ask);
  if (IsUnloaded()) return;
  Text2.SetText(QString());
  if (!location) {
    Text2.SetText(settings_.HasServer() ? kNoPassword : kNotSet);
  } else {
    BoardRead read;
    for (std::optional<BoardLocation> at = location; at;) {
      if (!RunDatabaseCall([&] { read = ReadBoard(boardDatabase_, *at); })) return;
      // A refused login asks for the password again, except from the timer.
      if (read.status != BoardStatus::LoginRefused || ask == Ask::Nothing) break;
      const bool given = settings_.AskPassword(true);
      if (IsUnloaded()) return;
      if (!given) break;
      at = settings_.Location();
    }
    // No row or a NULL value is an empty board.  A board another program
    // made longer than the limit shows the part a post keeps: laying out
    // megabytes would hold the window for minutes.
    const bool readable = read.status == BoardStatus::Ok || read.status == BoardStatus::NoRow;
    Text2.SetText(readable ? CutBoard(read.text) : ReadFailure(read));
  }
  if (!Timer1.Enabled()) Timer1.SetEnabled(true);
}

void Form5::Post() {
  if (busy_) return;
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
  const std::optional<BoardLocation> location = LocationOrAsk(Ask::Settings);
  if (IsUnloaded()) return;
  if (!location) {
    dialogs_.MsgBox(u"留言没有发出：留言簿还没有设置。"_s, MsgBoxButtons::Ok, {},
                    MsgBoxIcon::Exclamation);
    return;
  }
  const QString dateTime = GeneralDateTime(clock_.Now());
  BoardPost result;
  for (std::optional<BoardLocation> at = location; at;) {
    if (!RunDatabaseCall([&] { result = PostEntry(boardDatabase_, *at, dateTime, message); })) {
      return;
    }
    // A refused login asks for the password again; the message waits.
    if (result.status != BoardStatus::LoginRefused) break;
    const bool given = settings_.AskPassword(true);
    if (IsUnloaded()) return;
    if (!given) break;
    at = settings_.Location();
  }
  if (result.status != BoardStatus::Ok) {
    // The message stays in Text1 as typed, ready to be sent again; a board
    // that changed meanwhile is shown as it is now.
    if (result.status == BoardStatus::Changed) Refresh(Ask::Nothing);
    if (IsUnloaded()) return;
    dialogs_.MsgBox(PostFailure({result.status, result.detail}), MsgBoxButtons::Ok, {},
                    MsgBoxIcon::Exclamation);
    return;
  }
  Refresh(Ask::Nothing);
  if (IsUnloaded()) return;
  // The user is told what the database kept; a message it could not keep
  // whole stays in Text1, the one place it is still whole.
  bool ownLost = false;
  const QString loss = PostLoss(result, ownLost);
  if (!loss.isEmpty()) {
    dialogs_.MsgBox(loss, MsgBoxButtons::Ok, {}, MsgBoxIcon::Exclamation);
    if (IsUnloaded() || ownLost) return;
  }
  // What the user typed while the post ran is not the message posted: kept.
  if (Text1.Text() == message) Text1.SetText(QString());
}

bool Form5::CopySelection() {
  const QString selection = Text2.SelText();
  if (selection.isEmpty()) return false;
  clipboard_.Clear();
  clipboard_.SetText(selection);
  return true;
}

void Form5::Command4_Click() {
  if (!CopySelection()) return;
  Timer1.SetEnabled(false);
  Hide();
}

void Form5::Command5_Click() {
  if (busy_) return;
  const QString text = clipboard_.GetText();
  if (text.isEmpty()) return;
  Text1.SetText(text);
  Post();
}

void Form5::Command6_Click() {
  if (!CopySelection()) return;
  Timer1.SetEnabled(false);
  const QString text = clipboard_.GetText();
  if (!text.isEmpty()) host_.ShowInQrWindow(text);
  Hide();
}

void Form5::Timer1_Timer() {
  // A call still running ends by starting the timer again.
  if (busy_) return;
  Timer1.SetEnabled(false);
  Refresh(Ask::Nothing);
}

void Form5::Form_Unload(bool& cancel) {
  (void)cancel;
  if (host_.MainWindowTop() > 0) host_.DockMainWindow();
}

}  // namespace kestrune
