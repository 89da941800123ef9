// SPDX-License-Identifier: GPL-3.0-or-later
// The photo commands on the QR window with scripted answers: the path
// prompt and its confirmation, the reader or the file name filling Text2,
// the message when nothing is found, and the coordinate box's conversion.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FakePlatform.h"
#include "MapLinkCommands.h"
#include "PhotoCommands.h"
#include "QrWindowOn.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using Kind = FakeDialogs::Kind;

// Drives the photo and coordinate commands through queued dialog answers and compares the
// questions recorded with the fields that result. A pasted path passes the confirmation and then
// goes to the fake reader, whose items become the position in Text2; from there it reaches Text3
// and the code. When the reader has no position the file name is tried. Answers must be queued
// before the click that uses them, in the order in which the questions come. The tests share the
// fixture's window, except that the table tests build a new one for each case.
QByteArray Rationals(std::initializer_list<std::uint32_t> numbers) {
  QByteArray bytes;
  for (std::uint32_t n : numbers) {
    // Low byte first: 3567 is 0x0DEF and is stored as EF 0D 00 00.
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return bytes;
}

// Each triple of fractions is degrees, minutes and seconds: 21/1, 0/1 and 3567/100 give
// 21°0′35.67″, which the tests expect as 21°0′35″ because the fraction of a second is dropped. The
// lengths passed for N and E keep the closing zero byte in the value.
const std::vector<PropertyItem> kGpsItems = {
    {1, 2, QByteArray("N\0", 2)},
    {2, 5, Rationals({21, 1, 0, 1, 3567, 100})},
    {3, 2, QByteArray("E\0", 2)},
    {4, 5, Rationals({110, 1, 0, 1, 1200, 100})},
};
const QString kCaption = u"工单号文字转二维码 -  码如果很大很复杂，请全屏再扫"_s;

// form_ is declared last because it is built on fake_.platform and has to be destroyed before it.
class PhotoCommandsTest : public ::testing::Test {
 protected:
  PhotoCommandsTest() : form_(QrWindowOn(fake_.platform)) {}

  // The path of an (empty) file `name` in the test's photo folder, made
  // now; the fake reader knows the items it stands for.
  QString Photo(const QString& name) {
    const QString path = photos_.filePath(name);
    // The file has to exist, since a path that names no file is reported before the reader is
    // asked. The temporary QFile closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    return path;
  }

  // Command2 with the path pasted and confirmed (or not).
  void Load(const QString& path, MsgBoxResult confirm = MsgBoxResult::Yes) {
    fake_.dialogs->AnswerInputBox(path);
    // An empty answer ends the command at the prompt, so a confirmation queued for it would be
    // left over and could answer a later question.
    if (!path.isEmpty()) fake_.dialogs->AnswerMsgBox(confirm);
    form_.Command2.Click();
  }
  // Text2 empty, as after the first code made from the clipboard.
  void UseUpClipboardMarker() {
    // A new text in Text3 clears the marker that Text2 holds after loading. Tests that depend on
    // an empty Text2 call this first.
    form_.Text3.SetText(u"0308001000032"_s);
    ASSERT_EQ(form_.Text2.Text(), u""_s);
  }
  // Returns a copy, so a list taken from it does not grow with later dialogs.
  std::vector<FakeDialogs::Asked> Asked() const { return fake_.dialogs->AskedSoFar(); }

  QTemporaryDir photos_;
  FakePlatform fake_;
  Form41 form_;
};

TEST_F(PhotoCommandsTest, PhotoPositionReachesText2AndTheCode) {
  const QString path = Photo(u"DSC_0001.JPG"_s);
  // The reader finds a position for the paths entered here; other existing files count as photos
  // without one.
  fake_.imageProperties->photos.insert(path, kGpsItems);
  // The mark is put on Command4 first, so that the captions checked at the end prove that loading
  // moved it to Command6.
  MapLinkCommands::MoveMark(form_, form_.Command4);
  Load(path);

  ASSERT_EQ(fake_.shell->programs,
            QStringList{fake_.appFolder->Path() + u"/tool-copy_file_path"_s});
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked()[0].kind, Kind::InputBox);
  EXPECT_EQ(Asked()[0].prompt, u"请粘贴已选择的文件路径..."_s);
  EXPECT_EQ(Asked()[0].title, u"请粘贴已选择的文件路径"_s);
  EXPECT_EQ(Asked()[0].defaultText, u""_s);
  EXPECT_EQ(Asked()[1].prompt, u"确认路径:\r\n"_s + path);
  EXPECT_EQ(Asked()[1].title, u"确认路径"_s);
  EXPECT_EQ(Asked()[1].buttons, MsgBoxButtons::YesNo);

  // The path as pasted, capitals and all, is the file read.
  EXPECT_EQ(fake_.imageProperties->asked, QStringList{path});
  EXPECT_EQ(form_.Caption(), u"载入图片:"_s + path);
  EXPECT_EQ(form_.Text1.Text(), path);
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  // Text2 passes its text on to Text3, from which the code is made.
  EXPECT_EQ(form_.Text3.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);
  EXPECT_EQ(form_.Command4.Caption(), u"谷歌"_s);
}

TEST_F(PhotoCommandsTest, CancelledPromptOrNoChangeNothing) {
  // The clipboard text tells the two ways out apart: cancelling the prompt keeps it, while
  // answering No comes after it has been emptied.
  fake_.clipboard->SetText(u"/tmp/a.jpg"_s);
  Load(QString());
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(form_.Caption(), kCaption);
  EXPECT_EQ(fake_.clipboard->GetText(), u"/tmp/a.jpg"_s);

  Load(u"/tmp/a.jpg"_s, MsgBoxResult::No);
  EXPECT_EQ(fake_.clipboard->GetText(), u""_s);
  EXPECT_EQ(form_.Text1.Text(), u""_s);
  // Without the confirmation the reader is not asked, and Text2 still holds the marker from
  // loading.
  EXPECT_TRUE(fake_.imageProperties->asked.isEmpty());
  EXPECT_EQ(form_.Text2.Text(), QString::fromUtf16(kClipboardMarker));
  EXPECT_EQ(fake_.shell->programs.size(), 2);  // the tool starts each time
  EXPECT_TRUE(fake_.dialogs->AllAnswered());
}

TEST_F(PhotoCommandsTest, FileNameGivesTheCoordinatesWhenThePhotoHasNone) {
  UseUpClipboardMarker();
  // The path is not entered with the fake reader, so the position can come only from the part of
  // the name between GPS and the extension.
  const QString path = Photo(u"IMG_GPS21°0′35″N, 110°0′12″E.jpg"_s);
  Load(path);
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(Asked().size(), 2u) << "no message";

  // The same path again is not read again; only the file name is tried.
  form_.Text2.SetText(QString());
  // Text2 was emptied first, so the coordinates found in it afterwards must come from this second
  // load.
  Load(path);
  EXPECT_EQ(fake_.imageProperties->asked, QStringList{path});
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(Asked().size(), 4u);
}

TEST_F(PhotoCommandsTest, NothingFound) {
  UseUpClipboardMarker();
  Load(Photo(u"no_gps.jpg"_s));
  // The path prompt, the confirmation and then the message.
  ASSERT_EQ(Asked().size(), 3u);
  EXPECT_EQ(Asked()[2].prompt, u"载入图片中没有发现GPS信息!"_s);
  EXPECT_EQ(Asked()[2].buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(Asked()[2].title, u""_s);
  EXPECT_EQ(Asked()[2].icon, MsgBoxIcon::Exclamation);
  EXPECT_EQ(form_.Text2.Text(), u""_s);
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);

  // Earlier text in Text2 stays, with no message.
  form_.Text2.SetText(u"21.5,110.25"_s);
  // Two more dialogs, the prompt and the confirmation, bring the count from 3 to 5; a message
  // would have made it 6.
  Load(Photo(u"no_gps_either.jpg"_s));
  EXPECT_EQ(Asked().size(), 5u);
  EXPECT_EQ(form_.Text2.Text(), u"21.5,110.25"_s);
}

// What the prompt is given, as file managers and hands put it, against the
// file it names.  A path that names no file says so and reads nothing.
TEST_F(PhotoCommandsTest, PastedPathForms) {
  const QString kNoGps = u"载入图片中没有发现GPS信息!"_s;
  const QString kNotFound = u"找不到文件："_s;
  const QString dir = photos_.path();
  const QString photo = Photo(u"DSC 0001.jpg"_s);
  const QString chinese = Photo(u"照片 1.jpg"_s);
  // The name really contains a percent sign followed by 20, which shows whether a path was decoded
  // when it should not be.
  const QString percent = Photo(u"100%20.jpg"_s);
  const QString blank = Photo(u"no gps.jpg"_s);
  for (const QString& path : {photo, chinese, percent}) {
    fake_.imageProperties->photos.insert(path, kGpsItems);
  }
  // White space around the path goes first, then one matching pair of quotes; a single quote mark
  // stays part of the path. A file: prefix in either case, with or without localhost, is removed
  // and the rest decoded once, so 100%2520.jpg names 100%20.jpg. A file that does not exist is
  // reported even if its name holds coordinates.
  const struct {
    QString pasted;
    QString path;     // the path it names; "" for none (nothing more asked)
    QString message;  // after the confirmation; "" for none
  } cases[] = {
      {photo, photo, u""_s},
      {u"  "_s + photo + u" \r\n"_s, photo, u""_s},
      {u"\""_s + photo + u"\""_s, photo, u""_s},
      {u" '"_s + chinese + u"'\n"_s, chinese, u""_s},
      {u"file://"_s + dir + u"/DSC%200001.jpg"_s, photo, u""_s},
      {u"FILE://localhost"_s + dir + u"/%E7%85%A7%E7%89%87%201.jpg"_s, chinese, u""_s},
      {u"\"file:"_s + dir + u"/%E7%85%A7%E7%89%87 1.jpg\"\r\n"_s, chinese, u""_s},
      {u"file://"_s + dir + u"/100%2520.jpg"_s, percent, u""_s},
      {percent, percent, u""_s},  // a plain path is not decoded
      {blank, blank, kNoGps},
      {dir + u"/missing.jpg"_s, dir + u"/missing.jpg"_s, kNotFound + dir + u"/missing.jpg"_s},
      {u"file://"_s + dir + u"/missing%20photo.jpg"_s, dir + u"/missing photo.jpg"_s,
       kNotFound + dir + u"/missing photo.jpg"_s},
      {u"\""_s + photo, u"\""_s + photo, kNotFound + u"\""_s + photo},
      {dir, dir, kNotFound + dir},  // a folder is no photo
      {dir + u"/IMG_GPS21°0′35″N, 110°0′12″E.jpg"_s, dir + u"/IMG_GPS21°0′35″N, 110°0′12″E.jpg"_s,
       kNotFound + dir + u"/IMG_GPS21°0′35″N, 110°0′12″E.jpg"_s},
      {u" \r\n"_s, u""_s, u""_s},
      {u"\"\""_s, u""_s, u""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    FakePlatform fake;
    // Each case has its own platform, which needs the same known photos as the fixture's.
    fake.imageProperties->photos = fake_.imageProperties->photos;
    Form41 form = QrWindowOn(fake.platform);
    form.Text3.SetText(u"0308001000032"_s);  // Text2 empty, as after a code
    fake.dialogs->AnswerInputBox(c.pasted);
    if (!c.path.isEmpty()) fake.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
    form.Command2.Click();

    const std::vector<FakeDialogs::Asked> asked = fake.dialogs->AskedSoFar();
    // One dialog if no path is left after trimming, two if a position was found, three if a
    // message follows the confirmation.
    ASSERT_EQ(asked.size(), c.path.isEmpty() ? 1u : c.message.isEmpty() ? 2u : 3u);
    if (c.path.isEmpty()) continue;
    EXPECT_EQ(asked[1].prompt, u"确认路径:\r\n"_s + c.path);
    EXPECT_EQ(form.Caption(), u"载入图片:"_s + c.path);
    // A photo without a position has still been read and is shown in Text1, unlike a path that
    // names no file.
    const bool found = c.message.isEmpty() || c.message == kNoGps;
    EXPECT_EQ(fake.imageProperties->asked, found ? QStringList{c.path} : QStringList{});
    EXPECT_EQ(form.Text1.Text(), found ? c.path : u""_s);
    EXPECT_EQ(form.Text2.Text(), c.message.isEmpty() ? u"21°0′35″N, 110°0′12″E"_s : u""_s);
    if (c.message.isEmpty()) continue;
    EXPECT_EQ(asked[2].prompt, c.message);
    EXPECT_EQ(asked[2].buttons, MsgBoxButtons::Ok);
    EXPECT_EQ(asked[2].icon, MsgBoxIcon::Exclamation);
  }
}

TEST_F(PhotoCommandsTest, WindowUnloadedUnderThePromptIsLeftAlone) {
  // Runs while the path prompt is open, so the window is already unloaded when the pasted path
  // comes back. The command has to stop there: no confirmation, no change to the fields.
  fake_.dialogs->WhileNextDialogIsUp([this] { form_.Unload(); });
  fake_.dialogs->AnswerInputBox(u"/photos/a.jpg"_s);
  form_.Command2.Click();
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(form_.Text1.Text(), u""_s);
  EXPECT_EQ(form_.Caption(), kCaption);
}

TEST_F(PhotoCommandsTest, DoubleClickOnTheCoordinateBox) {
  // An empty box offers the reset and decimal degrees offer the conversion, while whole degrees
  // and text already in degrees ask nothing. For 21.123456 the fraction times 60 is 7.40736
  // minutes, and 0.40736 times 60 is 24.44, shown as 24.4 seconds. Text that cannot be converted
  // stays as it is even after Yes.
  const struct {
    QString text;
    std::vector<MsgBoxResult> answers;
    QString title;  // of the question asked; "" when none is
    QString after;
  } cases[] = {
      {u""_s, {MsgBoxResult::Yes}, u"是否重置"_s, u"21°0′0″N, 110°0′0″E"_s},
      {u""_s, {MsgBoxResult::No}, u"是否重置"_s, u""_s},
      {u"21.123456, 110.654321"_s,
       {MsgBoxResult::Yes},
       u"是否换算"_s,
       u"21°7′24.4″N, 110°39′15.6″E"_s},
      {u"21.5,110.25"_s, {MsgBoxResult::No}, u"是否换算"_s, u"21.5,110.25"_s},
      {u"北21.5,x110.25"_s, {MsgBoxResult::Yes}, u"是否换算"_s, u"北21.5,x110.25"_s},
      {u"21,110"_s, {}, u""_s, u"21,110"_s},
      {u"21°0′35.5″N, 110.5°"_s, {}, u""_s, u"21°0′35.5″N, 110.5°"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    FakePlatform fake;
    Form41 form = QrWindowOn(fake.platform);
    form.Text2.SetText(c.text);
    for (MsgBoxResult answer : c.answers) fake.dialogs->AnswerMsgBox(answer);
    form.Text2.DblClick();
    EXPECT_EQ(form.Text2.Text(), c.after);
    // A text set in Text2 also appears in Text3, converted or not. The case that ends empty is
    // left out of this check.
    if (!c.after.isEmpty()) {
      EXPECT_EQ(form.Text3.Text(), c.after);
    }
    ASSERT_EQ(fake.dialogs->AskedSoFar().size(), c.title.isEmpty() ? 0u : 1u);
    if (c.title.isEmpty()) continue;
    const FakeDialogs::Asked& asked = fake.dialogs->AskedSoFar()[0];
    EXPECT_EQ(asked.title, c.title);
    EXPECT_EQ(asked.buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(asked.prompt, c.text.isEmpty() ? u"是否重置为0度0分0秒坐标数据，请修改为正确数据"_s
                                             : u"是否需要把经纬度换算为度分秒的格式"_s);
  }
}

TEST_F(PhotoCommandsTest, EnteredCoordinatesBecomeTheCode) {
  // The window's own group: a second one on the same controls would be a
  // second handler for each of their events.
  PhotoCommands& commands = form_.Photo();
  form_.Text2.SetText(u"21.5,110.25"_s);
  fake_.dialogs->AnswerInputBox(QString());
  commands.EnterCoordinates();
  EXPECT_EQ(Asked().back().defaultText, u"21.5,110.25"_s);
  EXPECT_EQ(form_.Text2.Text(), u"21.5,110.25"_s);

  fake_.dialogs->AnswerInputBox(u"22.25, 113.5"_s);
  commands.EnterCoordinates();
  EXPECT_EQ(form_.Text2.Text(), u"22.25, 113.5"_s);
  EXPECT_EQ(form_.Text3.Text(), u"22.25, 113.5"_s);
  ASSERT_TRUE(form_.Image1.Picture());
}

}  // namespace
}  // namespace kestrune
