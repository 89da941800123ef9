// SPDX-License-Identifier: GPL-3.0-or-later
// Real dialogs of the board and the QR window under a window manager (openbox
// unless told otherwise), on a display of the test's own: whichever window is
// active when a dialog opens, the window manager stacks the dialog above the
// always-on-top main window, the screen shows it, and keys typed reach it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "FakePlatform.h"
#include "Form1.h"
#include "PageCommands.h"
#include "PhotoCommands.h"
#include "Poll.h"
#include "QtDialogs.h"
#include "WindowTestMain.h"
#include "XvfbDisplay.h"

// GoogleTest before 1.11 (1.10 on Debian 11) reads its flags by name.
#ifndef GTEST_FLAG_GET
#define GTEST_FLAG_GET(name) ::testing::GTEST_FLAG(name)
#endif

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

testing::XvfbDisplay* display = nullptr;
QString displayError;  // why there is none

// The windows of this program go on while a test waits.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return testing::PollUntilProcessingEvents(condition, timeoutMs);
}

// The managed windows from bottom to top, as the window manager stacks them.
QList<WId> Stacking() {
  const QString list = QString::fromLatin1(
      display->Run(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s}, 5000));
  QList<WId> ids;
  static const QRegularExpression id(u"0x[0-9a-fA-F]+"_s);
  for (const QRegularExpressionMatch& match : id.globalMatch(list)) {
    ids << match.captured().toULongLong(nullptr, 16);
  }
  return ids;
}

bool StackedAbove(QWidget& upper, QWidget& lower) {
  const QList<WId> ids = Stacking();
  const qsizetype up = ids.indexOf(upper.winId());
  const qsizetype low = ids.indexOf(lower.winId());
  return up >= 0 && low >= 0 && up > low;
}

// The share of the window's pixels that the screen shows as the window
// draws them: near 1 when nothing covers it.
double ShownShare(QWidget& window) {
  const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = window.mapToGlobal(QPoint(0, 0));
  const QImage shown = window.screen()
                           ->grabWindow(0, at.x(), at.y(), drawn.width(), drawn.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  if (shown.size() != drawn.size() || drawn.isNull()) return 0;
  qint64 same = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) same += drawn.pixel(x, y) == shown.pixel(x, y);
  }
  return double(same) / (qint64(drawn.width()) * drawn.height());
}

struct Seen {
  QString title;
  bool above = false;    // stacked above the main window
  bool focused = false;  // the window with the keyboard
  double shown = 0;
  int width = 0;      // as the window manager shows it
  int titleRoom = 0;  // what the title needs: its width in bold and the bar's buttons
};

int TitleRoom(const QWidget& dialog) {
  QFont bold = dialog.font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 160;
}

// Inside the event loop of each dialog that opens: waits until it stands
// above `main` and has the keyboard (5 s at most), notes what it found,
// then types the i-th list of xdotool commands on the keyboard.  A dialog
// beyond the lists, or one that the keys did not answer, is rejected.
class DialogWatch {
 public:
  DialogWatch(QWidget& main, std::vector<std::vector<QStringList>> keys)
      : main_(main), keys_(std::move(keys)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(50);
  }

  std::vector<Seen> seen;

 private:
  void Poll() {
    if (handled_ && handled_->isVisible()) {
      if (handledAt_.hasExpired()) handled_->close();
      return;
    }
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    if (current_ != dialog) {
      current_ = dialog;
      deadline_ = QDeadlineTimer(5000);
    }
    Seen now{dialog->windowTitle(),
             StackedAbove(*dialog, main_),
             QApplication::activeWindow() == dialog,
             ShownShare(*dialog),
             dialog->frameGeometry().width(),
             TitleRoom(*dialog)};
    // The frame's width comes with the window manager's configure event,
    // which may follow the focus by a moment.
    const bool ready = now.above && now.focused && now.shown > 0.95 && now.width >= now.titleRoom;
    if (!ready && !deadline_.hasExpired()) return;
    seen.push_back(now);
    handled_ = dialog;
    current_ = nullptr;
    handledAt_ = QDeadlineTimer(5000);
    const std::size_t index = seen.size() - 1;
    if (!ready || index >= keys_.size()) {
      dialog->reject();
      return;
    }
    for (const QStringList& command : keys_[index]) display->Run(u"xdotool"_s, command);
  }

  QWidget& main_;
  std::vector<std::vector<QStringList>> keys_;
  QTimer poll_;
  QPointer<QDialog> current_;
  QPointer<QDialog> handled_;
  QDeadlineTimer deadline_;
  QDeadlineTimer handledAt_;
};

const QStringList kYes = {u"key"_s, u"y"_s};
const QStringList kNo = {u"key"_s, u"n"_s};
const QStringList kReturn = {u"key"_s, u"Return"_s};

QStringList Type(const QString& text) {
  return {u"type"_s, u"--delay"_s, u"20"_s, text};
}

enum class Opener { Board, QrWindow };
enum class Active { Main, Opener };

// One command that asks, opened from the board or the QR window with that
// window or the main window active: the keys typed into each dialog it
// shows, and what the answers must have done.
struct Case {
  const char* name;
  Opener opener;
  Active active;
  bool boardSet;  // the board's settings are filled in
  std::function<void(Form1&, Dialogs&, const QTemporaryDir&)> open;
  std::vector<std::vector<QStringList>> keys;  // per dialog
  std::function<void(Form1&, FakePlatform&)> check;
};

void PostOnTheBoard(Form1& form, Dialogs&, const QTemporaryDir&) {
  Form5& board = *form.MessageBoard().IfLoaded();
  board.Text1.SetText(u"停电通知"_s);
  board.Command1.Click();
}

void OnePostWritten(Form1&, FakePlatform& fake) {
  EXPECT_EQ(fake.boardDatabase->replaces, 1);
}

const Case kCases[] = {
    {"the board's question with the board active",
     Opener::Board,
     Active::Opener,
     true,
     PostOnTheBoard,
     {{kYes}},
     OnePostWritten},
    {"the board's question with the main window active",
     Opener::Board,
     Active::Main,
     true,
     PostOnTheBoard,
     {{kYes}},
     OnePostWritten},
    {"the board's settings with the main window active",
     Opener::Board,
     Active::Main,
     false,
     [](Form1& form, Dialogs&, const QTemporaryDir&) {
       form.MessageBoard().IfLoaded()->Command2.Click();
     },
     {{Type(u"db1"_s), kReturn}},
     [](Form1&, FakePlatform& fake) {
       EXPECT_EQ(fake.settings->values.value(u"BoardDataSource"_s), u"db1"_s);
     }},
    {"the QR window's prompt and its confirmation with the main window active",
     Opener::QrWindow,
     Active::Main,
     true,
     [](Form1& form, Dialogs&, const QTemporaryDir&) {
       form.QrWindow().IfLoaded()->Photo().LoadPhoto();
     },
     {{Type(u"/tmp/a.jpg"_s), kReturn}, {kNo}},
     [](Form1& form, FakePlatform& fake) {
       if (Form41* qr = form.QrWindow().IfLoaded()) {
         EXPECT_EQ(qr->Caption(), u"载入图片:/tmp/a.jpg"_s);
       }
       EXPECT_EQ(fake.clipboard->GetText(), u""_s) << "the No did not arrive";
     }},
    {"the QR window's file dialog with the QR window active",
     Opener::QrWindow,
     Active::Opener,
     true,
     [](Form1&, Dialogs& dialogs, const QTemporaryDir& folder) {
       EXPECT_EQ(dialogs.SaveFileName(u"保存二维码图片"_s, folder.filePath(u"二维码.png"_s),
                                      u"PNG (*.png)"_s),
                 folder.filePath(u"code.png"_s));
     },
     // The folder's own path, typed into the dialog's name box.
     {{{u"key"_s, u"ctrl+a"_s}, Type(u"@folder/code.png"_s), kReturn}},
     [](Form1&, FakePlatform&) {}},
    {"the QR window's short message with the QR window active",
     Opener::QrWindow,
     Active::Opener,
     true,
     [](Form1& form, Dialogs&, const QTemporaryDir&) {
       Form41& qr = *form.QrWindow().IfLoaded();
       qr.Text2.SetText(u"21.5,110.25"_s);
       qr.Pages().Command3_Click();
     },
     {{kReturn}},
     [](Form1&, FakePlatform& fake) { EXPECT_EQ(fake.clipboard->GetText(), u"21.5,110.25"_s); }},
};

// The keys of a case with "@folder" standing for the test's folder.
std::vector<std::vector<QStringList>> KeysIn(const Case& c, const QTemporaryDir& folder) {
  std::vector<std::vector<QStringList>> keys = c.keys;
  for (auto& dialog : keys) {
    for (QStringList& command : dialog) command.replaceInStrings(u"@folder"_s, folder.path());
  }
  return keys;
}

// Step 1: the services, with the real dialogs and the board set up or not.
void SetUpServices(const Case& c, FakePlatform& fake, Platform& platform) {
  platform = fake.platform;
  platform.dialogs = std::make_shared<QtDialogs>();
  if (c.boardSet) {
    fake.settings->values = {{u"BoardDataSource"_s, u"db"_s},
                             {u"BoardCatalog"_s, u"office"_s},
                             {u"BoardUserId"_s, u"field"_s}};
    fake.passwords->secrets.insert(u"BoardPassword"_s, u"secret"_s);
  }
  fake.boardDatabase->value = QString();
}

// Step 2: the board or the QR window opened from the main window, which
// docks; its window.
QWidget* Open(const Case& c, Form1& form, FakePlatform& fake) {
  if (c.opener == Opener::Board) {
    form.Label3.Click();
    return form.MessageBoard().IfLoaded()->Window();
  }
  fake.clipboard->SetText(u"0308001000032"_s);
  form.Command6.Click();
  return form.QrWindow().IfLoaded()->Window();
}

// Step 3: the mouse over the docked strip brings the main window back,
// over the window that opened.
bool BringBackTheMainWindow(Form1& form, QWidget& opener) {
  QWidget& main = *form.Window();
  form.Image1.MouseMove(0, 0, 0, 0);
  return WaitUntil(
      [&] {
        return main.isVisible() && main.geometry().y() > 0 && opener.isVisible() &&
               Stacking().contains(main.winId()) && Stacking().contains(opener.winId());
      },
      10000);
}

// Step 4: a window made active as a taskbar would: the window manager
// decides and raises it (the main window stays above the board all the same).
bool MakeActive(QWidget& window) {
  return WaitUntil(
      [&] {
        display->Run(u"xdotool"_s, {u"windowactivate"_s, QString::number(window.winId())});
        return WaitUntil([&] { return QApplication::activeWindow() == &window; }, 500);
      },
      10000);
}

// Step 5: what each dialog was when its keys were typed.
void ExpectEveryDialogInFront(const std::vector<Seen>& seen) {
  for (const Seen& dialog : seen) {
    SCOPED_TRACE(dialog.title.toStdString());
    EXPECT_TRUE(dialog.above) << "stacked under the main window";
    EXPECT_TRUE(dialog.focused) << "without the keyboard";
    EXPECT_GT(dialog.shown, 0.95) << "covered on the screen";
    EXPECT_GE(dialog.width, dialog.titleRoom) << "too narrow for its title";
  }
}

TEST(DialogsAboveTest, DialogsStandAboveTheRestoredMainWindowAndTakeTheKeyboard) {
  ASSERT_TRUE(display && display->Ok()) << "no display: " << displayError.toStdString();
  const QTemporaryDir folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    Platform platform;
    SetUpServices(c, fake, platform);
    Form1 form(platform);
    form.Show();
    QWidget* opener = Open(c, form, fake);
    ASSERT_TRUE(BringBackTheMainWindow(form, *opener));
    ASSERT_TRUE(MakeActive(c.active == Active::Main ? *form.Window() : *opener))
        << "the window to open from did not become active";
    DialogWatch watch(*form.Window(), KeysIn(c, folder));
    c.open(form, *platform.dialogs, folder);
    ASSERT_EQ(watch.seen.size(), c.keys.size());
    ExpectEveryDialogInFront(watch.seen);
    c.check(form, fake);
  }
}

}  // namespace
}  // namespace kestrune

// The display and its window manager come first: the application connects
// to that display when it is made.  --window-manager= names the manager:
// openbox (the default), kwin_x11 or mutter.  Without a display (or with
// the window manager not running) the application is made offscreen and
// the test says why.
int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  QTemporaryDir home;
  std::optional<kestrune::testing::XvfbDisplay> xvfb;
  return kestrune::testing::RunWindowTests(
      argc, argv,
      {.beforeApplication =
           [&](int count, char** arguments) {
             QString manager = u"openbox"_s;
             for (int i = 1; i < count; ++i) {
               const QString argument = QString::fromLocal8Bit(arguments[i]);
               if (argument.startsWith(u"--window-manager="_s)) manager = argument.section(u'=', 1);
             }
             if (GTEST_FLAG_GET(list_tests)) return;
             // The window managers keep their settings in a home of the test's own.
             qputenv("HOME", home.path().toLocal8Bit());
             qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toLocal8Bit());
             xvfb.emplace();
             if (!xvfb->StartWindowManager(manager)) {
               kestrune::displayError = xvfb->Error();
               return;
             }
             qputenv("DISPLAY", xvfb->Name().toLocal8Bit());
             qputenv("QT_QPA_PLATFORM", "xcb");
             kestrune::display = &*xvfb;
           },
       .afterApplication = nullptr});
}
