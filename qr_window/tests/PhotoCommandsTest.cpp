// SPDX-License-Identifier: GPL-3.0-or-later
// The photo commands on the QR window with scripted answers: the path
// prompt and its confirmation, the reader or the file name filling Text2,
// the message when nothing is found, and the coordinate box's conversion.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "Form41.h"
#include "MapLinkCommands.h"
#include "PhotoCommands.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using Kind = FakeDialogs::Kind;

QByteArray Rationals(std::initializer_list<std::uint32_t> numbers) {
  QByteArray bytes;
  for (std::uint32_t n : numbers) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  return bytes;
}

const std::vector<PropertyItem> kGpsItems = {
    {1, 2, QByteArray("N\0", 2)},
    {2, 5, Rationals({21, 1, 0, 1, 3567, 100})},
    {3, 2, QByteArray("E\0", 2)},
    {4, 5, Rationals({110, 1, 0, 1, 1200, 100})},
};
const QString kCaption = u"工单号文字转二维码 -  码如果很大很复杂，请全屏再扫"_s;

class PhotoCommandsTest : public ::testing::Test {
 protected:
  PhotoCommandsTest() : form_(fake_.platform) {}

  // Command2 with the path pasted and confirmed (or not).
  void Load(const QString& path, MsgBoxResult confirm = MsgBoxResult::Yes) {
    fake_.dialogs->AnswerInputBox(path);
    if (!path.isEmpty()) fake_.dialogs->AnswerMsgBox(confirm);
    form_.Command2.Click();
  }
  // Text2 empty, as after the first code made from the clipboard.
  void UseUpClipboardMarker() {
    form_.Text3.SetText(u"0308001000032"_s);
    ASSERT_EQ(form_.Text2.Text(), u""_s);
  }
  std::vector<FakeDialogs::Asked> Asked() const { return fake_.dialogs->AskedSoFar(); }

  FakePlatform fake_;
  Form41 form_;
};

TEST_F(PhotoCommandsTest, PhotoPositionReachesText2AndTheCode) {
  const QString path = u"/home/li/照片/DSC_0001.JPG"_s;
  fake_.imageProperties->photos.insert(path, kGpsItems);
  MapLinkCommands::MoveMark(form_, form_.Command4);
  Load(path);

  ASSERT_EQ(fake_.shell->programs,
            QStringList{fake_.appFolder->Path() + u"/tool-copy_file_path"_s});
  ASSERT_EQ(Asked().size(), 2u);
  EXPECT_EQ(Asked()[0].kind, Kind::InputBox);
  EXPECT_EQ(Asked()[0].prompt, u"请粘贴已选择的文件路径..."_s);
  EXPECT_EQ(Asked()[0].title, u"请粘贴已选择的文件路径"_s);
  EXPECT_EQ(Asked()[0].defaultText, u""_s);
  EXPECT_EQ(Asked()[1].prompt, u"确认路径:\r\n/home/li/照片/DSC_0001.JPG"_s);
  EXPECT_EQ(Asked()[1].title, u"确认路径"_s);
  EXPECT_EQ(Asked()[1].buttons, MsgBoxButtons::YesNo);

  // The path as pasted, capitals and all, is the file read.
  EXPECT_EQ(fake_.imageProperties->asked, QStringList{path});
  EXPECT_EQ(form_.Caption(), u"载入图片:/home/li/照片/DSC_0001.JPG"_s);
  EXPECT_EQ(form_.Text1.Text(), path);
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(form_.Text3.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);
  EXPECT_EQ(form_.Command4.Caption(), u"谷歌"_s);
}

TEST_F(PhotoCommandsTest, CancelledPromptOrNoChangeNothing) {
  fake_.clipboard->SetText(u"/tmp/a.jpg"_s);
  Load(QString());
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(form_.Caption(), kCaption);
  EXPECT_EQ(fake_.clipboard->GetText(), u"/tmp/a.jpg"_s);

  Load(u"/tmp/a.jpg"_s, MsgBoxResult::No);
  EXPECT_EQ(fake_.clipboard->GetText(), u""_s);
  EXPECT_EQ(form_.Text1.Text(), u""_s);
  EXPECT_TRUE(fake_.imageProperties->asked.isEmpty());
  EXPECT_EQ(form_.Text2.Text(), QString::fromUtf16(kClipboardMarker));
  EXPECT_EQ(fake_.shell->programs.size(), 2);  // the tool starts each time
  EXPECT_TRUE(fake_.dialogs->AllAnswered());
}

TEST_F(PhotoCommandsTest, FileNameGivesTheCoordinatesWhenThePhotoHasNone) {
  UseUpClipboardMarker();
  const QString path = u"/photos/IMG_GPS21°0′35″N, 110°0′12″E.jpg"_s;
  Load(path);
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(Asked().size(), 2u) << "no message";

  // The same path again is not read again; only the file name is tried.
  form_.Text2.SetText(QString());
  Load(path);
  EXPECT_EQ(fake_.imageProperties->asked, QStringList{path});
  EXPECT_EQ(form_.Text2.Text(), u"21°0′35″N, 110°0′12″E"_s);
  EXPECT_EQ(Asked().size(), 4u);
}

TEST_F(PhotoCommandsTest, NothingFound) {
  UseUpClipboardMarker();
  Load(u"/photos/no_gps.jpg"_s);
  ASSERT_EQ(Asked().size(), 3u);
  EXPECT_EQ(Asked()[2].prompt, u"载入图片中没有发现GPS信息!"_s);
  EXPECT_EQ(Asked()[2].buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(Asked()[2].title, u""_s);
  EXPECT_EQ(Asked()[2].icon, MsgBoxIcon::Exclamation);
  EXPECT_EQ(form_.Text2.Text(), u""_s);
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);

  // Earlier text in Text2 stays, with no message.
  form_.Text2.SetText(u"21.5,110.25"_s);
  Load(u"/photos/no_gps_either.jpg"_s);
  EXPECT_EQ(Asked().size(), 5u);
  EXPECT_EQ(form_.Text2.Text(), u"21.5,110.25"_s);
}

TEST_F(PhotoCommandsTest, WindowUnloadedUnderThePromptIsLeftAlone) {
  fake_.dialogs->WhileNextDialogIsUp([this] { form_.Unload(); });
  fake_.dialogs->AnswerInputBox(u"/photos/a.jpg"_s);
  form_.Command2.Click();
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_EQ(form_.Text1.Text(), u""_s);
  EXPECT_EQ(form_.Caption(), kCaption);
}

TEST_F(PhotoCommandsTest, DoubleClickOnTheCoordinateBox) {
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
    Form41 form(fake.platform);
    form.Text2.SetText(c.text);
    for (MsgBoxResult answer : c.answers) fake.dialogs->AnswerMsgBox(answer);
    form.Text2.DblClick();
    EXPECT_EQ(form.Text2.Text(), c.after);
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
  PhotoCommands commands(form_, fake_.platform);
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
