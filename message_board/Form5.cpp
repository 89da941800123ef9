// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form5.h"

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
      return u"【留言簿服务器拒绝登录，请点“刷新”检查留言簿设置】"_s;
    case BoardStatus::BadSetting:
      return u"【"_s + BadSetting(read.detail) + u"】"_s;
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
    case BoardStatus::BadSetting:
      return u"留言没有发出："_s + BadSetting(write.detail);
    case BoardStatus::TooLong:
      return u"不能发表三千字节以上太长的留言..."_s;
    default:
      return WithDetail(u"留言没有发出。"_s, write.detail);
  }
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
  WaitWhileRunning(work);
  busy_ = false;
  return !IsUnloaded();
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
    if (!RunDatabaseCall([&] { read = ReadBoard(boardDatabase_, *location); })) return;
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
  BoardWrite result;
  if (!RunDatabaseCall([&] { result = PostEntry(boardDatabase_, *location, dateTime, message); })) {
    return;
  }
  if (result.status != BoardStatus::Ok) {
    // The message stays in Text1 as typed, ready to be sent again; a board
    // that changed meanwhile is shown as it is now.
    if (result.status == BoardStatus::Changed) Refresh(Ask::Nothing);
    if (IsUnloaded()) return;
    dialogs_.MsgBox(PostFailure(result), MsgBoxButtons::Ok, {}, MsgBoxIcon::Exclamation);
    return;
  }
  Refresh(Ask::Nothing);
  // What the user typed while the post ran is not the message posted: kept.
  if (!IsUnloaded() && Text1.Text() == message) Text1.SetText(QString());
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
