// SPDX-License-Identifier: GPL-3.0-or-later
// The QR window's right-click menu: the picture copied or saved at 8 pixels
// per module (read back by zxing-cpp), the pages, the label and the code's
// options run through their entries, and the real menu on the window.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "QrWindowMenu.h"
#include "QrWindowOn.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

using Entry = QrWindowMenu::Entry;

// Finds menu entries by their text, runs them and checks what reaches the window, the clipboard,
// the printer and the dialogs. Most tests call an entry's functions directly, so no menu has to be
// open; one test opens the real menu and works it from a timer. The entries' enabled and checked
// functions read the window's present state, so a test can look again after a command has run.
// Dialog answers have to be queued before the entry that asks for them is run.
const Entry* Find(const std::vector<Entry>& entries, const QString& text) {
  for (const Entry& entry : entries) {
    if (entry.text == text) return &entry;
    // Submenus are searched before the next entry, to any depth, so an option such as UTF-8 is
    // found without naming the menu above it.
    if (const Entry* inner = Find(entry.submenu, text)) return inner;
  }
  return nullptr;
}

class QrWindowMenuTest : public ::testing::Test {
 protected:
  // fake_ is declared before form_, so the platform is there when the window is built and is
  // destroyed after it.
  QrWindowMenuTest() : form_(NewQrWindowOn(fake_.platform)) {}

  Form41& form() { return *form_; }
  QrWindowMenu& menu() { return form().Menu(); }
  const Entry& EntryNamed(const QString& text) {
    for (const auto& section : menu().Sections()) {
      if (const Entry* entry = Find(section, text)) return *entry;
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
    static const Entry none;
    return none;
  }
  void Run(const QString& text) {
    const Entry& entry = EntryNamed(text);
    // An entry without an enabled function counts as available. The check stops the test helper
    // before a disabled command is run, which the real menu would not allow either.
    ASSERT_TRUE(!entry.enabled || entry.enabled()) << text.toStdString();
    entry.run();
  }
  // Needs a picture to be shown already, because Picture() is dereferenced without a check.
  int SymbolPixels() { return form().Image1.Picture()->width() * 8; }

  FakePlatform fake_;
  std::unique_ptr<Form41> form_;
  QTemporaryDir folder_;
};

TEST_F(QrWindowMenuTest, SectionsAndTheirEntries) {
  // The texts stay grouped by section, so an entry that moves to another section fails the
  // comparison even if the overall order is the same.
  std::vector<std::vector<QString>> texts;
  for (const auto& section : menu().Sections()) {
    texts.emplace_back();
    for (const Entry& entry : section) texts.back().push_back(entry.text);
  }
  EXPECT_EQ(texts,
            (std::vector<std::vector<QString>>{
                {u"复制二维码图片(&C)"_s, u"保存二维码图片(&S)..."_s, u"保持显示(&K)"_s},
                {u"分页显示剪贴板(&P)"_s, u"下一页(&N)"_s, u"上一页(&B)"_s, u"复制全部文本(&A)"_s},
                {u"打印二维码标签(&L)..."_s},
                {u"二维码选项(&O)"_s},
                {u"载入照片GPS(&G)..."_s, u"输入坐标(&I)..."_s, u"换算为度分秒(&D)"_s},
                {u"谷歌地图链接(&M)"_s, u"奥维地图链接(&V)"_s, u"复制网址(&U)"_s}}));
  const Entry& options = EntryNamed(u"二维码选项(&O)"_s);
  ASSERT_EQ(options.submenu.size(), 4u);
  const QString names[] = {u"版本"_s, u"纠错等级"_s, u"掩模"_s, u"文字编码"_s};
  const std::size_t counts[] = {41, 4, 9, 2};
  // Submenu i mirrors the list cmb1(i): the same items in the same order, with the tick on the
  // item selected in the list. A difference in order would make an entry choose the wrong option.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(options.submenu[i].text, names[i]);
    ASSERT_EQ(options.submenu[i].submenu.size(), counts[i]);
    for (std::size_t k = 0; k < counts[i]; ++k) {
      EXPECT_EQ(options.submenu[i].submenu[k].text, form().cmb1(i).List(static_cast<int>(k)));
      EXPECT_EQ(options.submenu[i].submenu[k].checked(),
                static_cast<int>(k) == form().cmb1(i).ListIndex());
    }
  }
  // No picture yet: the picture entries are there but disabled.
  EXPECT_FALSE(EntryNamed(u"复制二维码图片(&C)"_s).enabled());
  EXPECT_FALSE(EntryNamed(u"保存二维码图片(&S)..."_s).enabled());
  // Setting the text makes a code, and the same entry then reports itself enabled without the menu
  // being rebuilt.
  form().Text3.SetText(u"工单"_s);
  EXPECT_TRUE(EntryNamed(u"复制二维码图片(&C)"_s).enabled());
}

TEST_F(QrWindowMenuTest, KeepShownIsACheckableEntryStartingUnchecked) {
  // One reference is used throughout: the tick follows the window because checked() asks it each
  // time.
  const Entry& keep = EntryNamed(u"保持显示(&K)"_s);
  // Having a checked function is what marks the entry as checkable.
  ASSERT_TRUE(keep.checked);
  EXPECT_TRUE(!keep.enabled || keep.enabled());  // with or without a picture
  EXPECT_FALSE(keep.checked());
  keep.run();
  EXPECT_TRUE(form().KeepShown());
  EXPECT_TRUE(keep.checked());
  keep.run();
  EXPECT_FALSE(form().KeepShown());
}

TEST_F(QrWindowMenuTest, CopyPutsTheSymbolOnTheClipboard) {
  form().Text3.SetText(u"工单"_s);
  // The entry is enabled because the text above has already produced a picture.
  Run(u"复制二维码图片(&C)"_s);
  const QImage& copied = fake_.clipboard->Image();
  EXPECT_EQ(copied.width(), SymbolPixels());
  EXPECT_EQ(copied.height(), SymbolPixels());
  // Read back from the image itself: the two characters in GBK, two bytes each.
  EXPECT_EQ(testing::ReadQrBytes(copied), "\xB9\xA4\xB5\xA5");
}

TEST_F(QrWindowMenuTest, SaveWritesAPngAddingItsSuffix) {
  form().Text3.SetText(u"工单"_s);
  // One name with the suffix and one without. Both must end up as PNG files, the second under
  // code2.png.
  for (const QString& name : {u"code.png"_s, u"code2"_s}) {
    fake_.dialogs->AnswerSaveFileName(folder_.filePath(name));
    Run(u"保存二维码图片(&S)..."_s);
    const QString written = folder_.filePath(name.endsWith(u".png"_s) ? name : name + u".png"_s);
    const QImage saved(written, "PNG");
    ASSERT_FALSE(saved.isNull()) << written.toStdString();
    EXPECT_EQ(saved.width(), SymbolPixels());
    EXPECT_EQ(testing::ReadQrBytes(saved), "\xB9\xA4\xB5\xA5");
  }
}

TEST_F(QrWindowMenuTest, CancelledOrUnwritableSave) {
  form().Text3.SetText(u"工单"_s);
  // An empty name is a cancelled dialog, after which the folder must still be empty.
  fake_.dialogs->AnswerSaveFileName(u""_s);
  menu().SavePicture();
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());

  fake_.dialogs->AnswerSaveFileName(folder_.filePath(u"no/such/folder/code.png"_s));
  menu().SavePicture();
  // The two file dialogs and the message for the folder that does not exist. Cancelling adds no
  // message.
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 3u);
  EXPECT_EQ(fake_.dialogs->AskedSoFar()[2].kind, FakeDialogs::Kind::MsgBox);
  EXPECT_TRUE(fake_.dialogs->AskedSoFar()[2].prompt.startsWith(u"二维码图片没有保存"_s));
}

// A save that fails half-way (here at a file size limit, as on a full disk)
// leaves the picture that was there whole, and no temporary file beside it.
TEST_F(QrWindowMenuTest, FailedSaveKeepsTheOldPicture) {
  form().Text3.SetText(u"工单"_s);
  const QString path = folder_.filePath(u"code.png"_s);
  // Not a picture at all, so even a partly written PNG would be noticed when the file is compared.
  const QByteArray old = "the picture saved before";
  {
    // The inner block closes the file, so its bytes are on disk before the size limit is lowered.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  fake_.dialogs->AnswerSaveFileName(path);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error that the save can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 64;  // bytes: far less than the PNG
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  menu().SavePicture();
  // Limit and signal handling hold for the whole process, so both are put back before the first
  // assertion that could leave the test early.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldSignal);

  // The file dialog and the message. The file's size is printed if the count is wrong, to show how
  // far the write got.
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 2u) << QFileInfo(path).size();
  EXPECT_TRUE(fake_.dialogs->AskedSoFar()[1].prompt.startsWith(u"二维码图片没有保存"_s));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old);
  // Hidden files are listed too, because a temporary file may have a name that starts with a dot.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"code.png"_s});
}

TEST_F(QrWindowMenuTest, PageEntriesRunTheirCommands) {
  QString text;
  // 1300 letters make pages of 610, 610 and 80. With 26 letters in the cycle page 2 starts at m,
  // so it cannot be taken for page 1.
  for (int i = 0; i < 1300; ++i) text += QChar(u'a' + i % 26);
  fake_.clipboard->SetText(text);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  Run(u"分页显示剪贴板(&P)"_s);
  EXPECT_EQ(form().nowpage, 1);
  // Paging is disabled while pages are shown, and the entry follows its command.
  EXPECT_FALSE(EntryNamed(u"分页显示剪贴板(&P)"_s).enabled());
  Run(u"下一页(&N)"_s);
  EXPECT_EQ(form().nowpage, 2);
  EXPECT_EQ(form().Text3.Text(), text.mid(610, 610));
  Run(u"上一页(&B)"_s);
  EXPECT_EQ(form().nowpage, 1);
  Run(u"复制全部文本(&A)"_s);
  // The copy holds all pages with their separators, although page 1 is the one shown.
  EXPECT_EQ(fake_.clipboard->GetText(), form().allcopy);
  EXPECT_EQ(fake_.dialogs->AskedSoFar().back().prompt, u"已复制二维码文本(全部 分页符为 ||| )"_s);
}

TEST_F(QrWindowMenuTest, LabelEntryAsksForTheLinesAndPrints) {
  form().Text3.SetText(u"https://example.org/"_s);
  // The answers are used in this order: the three lines, the question, then the input box.
  fake_.dialogs->AnswerInputFields(std::vector<QString>{u"ABC"_s, u"u1"_s, u"张三"_s});
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  fake_.dialogs->AnswerInputBox(u"23"_s);
  Run(u"打印二维码标签(&L)..."_s);
  // A reference to the fake's own list, which grows with later dialogs; the counts further down
  // rely on that.
  const auto& asked = fake_.dialogs->AskedSoFar();
  ASSERT_EQ(asked.size(), 3u);
  ASSERT_EQ(asked[0].kind, FakeDialogs::Kind::InputFields);
  ASSERT_EQ(asked[0].fields.size(), 3u);
  // Nothing has been printed from this window yet, so there is no earlier line to offer.
  EXPECT_EQ(asked[0].fields[0].value, u""_s);
  ASSERT_EQ(fake_.printer->Printed().size(), 1u);
  ASSERT_EQ(fake_.printer->Printed()[0].pages.size(), 1u);
  const LabelPage& page = fake_.printer->Printed()[0].pages[0];
  ASSERT_EQ(page.codes.size(), 1u);
  EXPECT_EQ(page.codes[0].rect.topLeft(), QPointF(96, 51));
  ASSERT_EQ(page.lines.size(), 3u);
  // The first line is changed for printing, ABC becoming gabc, while the other two are printed as
  // typed.
  EXPECT_EQ(page.lines[0].text, u"gabc"_s);
  EXPECT_EQ(page.lines[1].text, u"u1"_s);
  EXPECT_EQ(page.lines[2].text, u"张三"_s);
  // The second and third lines are kept in the window.
  EXPECT_EQ(form().userid, u"u1"_s);
  EXPECT_EQ(form().username, u"张三"_s);

  // Preset with the last lines given; an empty first line is asked again;
  // Cancel prints nothing.
  fake_.dialogs->AnswerInputFields(std::vector<QString>{u""_s, u"u2"_s, u""_s});
  // nullopt is Cancel, given when the fields are shown for the second time.
  fake_.dialogs->AnswerInputFields(std::nullopt);
  Run(u"打印二维码标签(&L)..."_s);
  // Three more dialogs: the fields, the message about the empty first line, and the fields again.
  ASSERT_EQ(asked.size(), 6u);
  // The line is offered as it was typed, not in the form in which it was printed.
  EXPECT_EQ(asked[3].fields[0].value, u"ABC"_s);
  EXPECT_EQ(asked[3].fields[1].value, u"u1"_s);
  EXPECT_EQ(asked[3].fields[2].value, u"张三"_s);
  EXPECT_EQ(asked[4].prompt, u"标签的第一行不能为空"_s);
  EXPECT_EQ(asked[5].kind, FakeDialogs::Kind::InputFields);
  // The second round starts from what was just typed, so the correction does not mean typing u2
  // again.
  EXPECT_EQ(asked[5].fields[1].value, u"u2"_s);
  EXPECT_EQ(fake_.printer->Printed().size(), 1u);
  // The attempt was cancelled, so u2 does not replace the value kept from the printed label.
  EXPECT_EQ(form().userid, u"u1"_s);
  EXPECT_TRUE(fake_.dialogs->AllAnswered());
}

TEST_F(QrWindowMenuTest, OptionsRegenerateTheCode) {
  form().Text3.SetText(u"北京 Beijing"_s);
  // Before any option is changed the text is encoded as GBK, where each of the two Chinese
  // characters takes two bytes.
  EXPECT_EQ(testing::ReadQrBytes(*form().Image1.Picture()), "\xB1\xB1\xBE\xA9 Beijing");
  Run(u"UTF-8"_s);
  EXPECT_EQ(form().cmb1(3).ListIndex(), 1);
  EXPECT_TRUE(EntryNamed(u"UTF-8"_s).checked());
  EXPECT_FALSE(EntryNamed(u"ANSI"_s).checked());
  // Reads the widget as it is drawn on screen, so the check covers the display as well as the
  // symbol behind it.
  auto read = testing::ReadQr(form().Image1.Widget()->grab().toImage());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->bytes, "北京 Beijing");
  Run(u"H - 30%"_s);
  EXPECT_EQ(form().cmb1(1).ListIndex(), 3);
  read = testing::ReadQr(form().Image1.Widget()->grab().toImage());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->ecLevel, "H");
  // Raising the level keeps the encoding chosen before: the options add up and do not reset one
  // another.
  EXPECT_EQ(read->bytes, "北京 Beijing");
}

// The real menu, parented to the window: opened without a picture, an entry
// chosen by keyboard runs its command; a window unloaded under the open
// menu runs nothing.
TEST_F(QrWindowMenuTest, RealMenuOnTheWindow) {
  form().Show();
  QMenu* opened = nullptr;
  bool copyEnabled = true;
  // Queued before the menu is opened, because ContextMenu() does not return until the menu closes.
  // The timer fires inside the menu's own event loop.
  QTimer::singleShot(0, [&] {
    opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without a popup there is nothing to press, and the assertion after the menu call reports it.
    if (!opened) return;
    for (QAction* action : opened->actions()) {
      if (action->text() == u"复制二维码图片(&C)"_s) copyEnabled = action->isEnabled();
      if (action->text() == u"复制全部文本(&A)"_s) opened->setActiveAction(action);
    }
    // Return triggers the active entry and closes the menu, which lets ContextMenu() return.
    QTest::keyClick(opened, Qt::Key_Return);
  });
  form().Image1.ContextMenu();
  // The pointer is just compared here and not followed, since the menu may be gone by now.
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(copyEnabled);
  ASSERT_FALSE(fake_.dialogs->AskedSoFar().empty());
  // The window is freshly loaded and Text2 still holds its marker, so the copy command reports
  // coordinates.
  EXPECT_EQ(fake_.dialogs->AskedSoFar().back().prompt, u"已复制经纬度"_s);

  const std::size_t asked = fake_.dialogs->AskedSoFar().size();
  QTimer::singleShot(0, [&] {
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    EXPECT_EQ(menu->parentWidget(), form().Window());
    for (QAction* action : menu->actions()) {
      // An entry is made active before the window goes, so a command could be run by mistake; the
      // unchanged dialog count shows that none was.
      if (action->text() == u"复制全部文本(&A)"_s) menu->setActiveAction(action);
    }
    // Unloading has to close the open menu as well, or the call that opened it would not return.
    form().Unload();
  });
  form().Image1.ContextMenu();
  EXPECT_TRUE(form().IsUnloaded());
  EXPECT_EQ(fake_.dialogs->AskedSoFar().size(), asked);
}

// The photo and map entries run their commands and follow their states:
// coordinates typed in become the code, the place link goes to the shell,
// and the Ovital entry stays disabled like its command.
TEST_F(QrWindowMenuTest, PhotoAndMapEntriesRunTheirCommands) {
  // The text typed in fills Text2, which passes it on to Text3.
  fake_.dialogs->AnswerInputBox(u"21.5,110.25"_s);
  Run(u"输入坐标(&I)..."_s);
  EXPECT_EQ(form().Text2.Text(), u"21.5,110.25"_s);
  EXPECT_EQ(form().Text3.Text(), u"21.5,110.25"_s);
  // The entry is compared with the command's own state, so the two cannot drift apart unnoticed.
  EXPECT_EQ(EntryNamed(u"谷歌地图链接(&M)"_s).enabled(), form().Command4.Enabled());
  EXPECT_FALSE(EntryNamed(u"奥维地图链接(&V)"_s).enabled());
  EXPECT_EQ(form().Command6.Enabled(), false);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);  // open the map
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);   // no copy
  Run(u"谷歌地图链接(&M)"_s);
  ASSERT_EQ(fake_.shell->links.size(), 1);
  // The code shows the very link that was handed to the shell.
  EXPECT_EQ(form().Text3.Text(), fake_.shell->links.front());
  EXPECT_TRUE(fake_.dialogs->AllAnswered());
}

// Paging disables the photo command and the link copy (Command2, Command5):
// their entries follow, so the menu offers nothing the window refuses.
TEST_F(QrWindowMenuTest, PagingDisablesThePhotoAndLinkCopyEntries) {
  EXPECT_TRUE(EntryNamed(u"载入照片GPS(&G)..."_s).enabled());
  EXPECT_TRUE(EntryNamed(u"复制网址(&U)"_s).enabled());
  // 700 characters are over the limit of 610, so the paging question comes up and takes the Yes
  // queued below.
  fake_.clipboard->SetText(QString(700, u'字'));
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  Run(u"分页显示剪贴板(&P)"_s);
  // Makes sure that paging has really started; otherwise the two checks after it would say nothing
  // about paging.
  ASSERT_TRUE(form().Command8.Enabled());
  EXPECT_FALSE(EntryNamed(u"载入照片GPS(&G)..."_s).enabled());
  EXPECT_FALSE(EntryNamed(u"复制网址(&U)"_s).enabled());
}

}  // namespace
}  // namespace kestrune
