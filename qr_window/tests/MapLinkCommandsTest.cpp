// SPDX-License-Identifier: GPL-3.0-or-later
// The map links on the QR window with scripted answers: the questions, the
// clipboard, the code switched to the link (read back by zxing-cpp), the
// "●" mark and the links handed to the shell, exactly.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "ImageRead.h"
#include "MapLinkCommands.h"
#include "PictureImage.h"
#include "QrWindowOn.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

const QString kCopied = u"已复制网址URL，请浏览此网页！，二维码切换为URL数据！"_s;

class MapLinkCommandsTest : public ::testing::Test {
 protected:
  MapLinkCommandsTest() : form_(QrWindowOn(fake_.platform)) {
    // Setting Text2 also fills Text3, which is why tests find this pair in Text3 before any link
    // is made.
    form_.Text2.SetText(u"21.5, 110.25"_s);
  }

  // Empty when the window shows no picture, so a comparison with a link fails cleanly instead of
  // dereferencing a null picture. The modules are enlarged eightfold for the reader.
  std::optional<std::string> CodeShown() const {
    if (!form_.Image1.Picture()) return std::nullopt;
    return testing::ReadQrBytes(ScaleModules(*form_.Image1.Picture(), 8));
  }
  QStringList Prompts() const {
    QStringList prompts;
    for (const FakeDialogs::Asked& asked : fake_.dialogs->AskedSoFar()) prompts << asked.prompt;
    return prompts;
  }

  // Must stay declared before form_, which is built on its platform.
  FakePlatform fake_;
  Form41 form_;
};

TEST_F(MapLinkCommandsTest, PlaceLinkCopiedShownMarkedAndOpened) {
  // Overrides the default site root that the next test sees in its link. The root has no slash at
  // its end here, while the share root further down has one, and both must give a single slash
  // before the path.
  fake_.settings->SetValue(u"MapSiteRoot"_s, u"https://maps.example"_s);
  const QString link = u"https://maps.example/maps/place/21.5,%20110.25/data=!3m1!1e3"_s;
  // Two answers for three boxes: view the map, copy the link. The third box only reports the copy
  // and has just an OK button.
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  form_.Command4.Click();

  const auto& asked = fake_.dialogs->AskedSoFar();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].title, u"是否查看网页地图"_s);
  EXPECT_EQ(asked[0].buttons, MsgBoxButtons::YesNo);
  EXPECT_TRUE(asked[0].prompt.contains(u"卫星"_s));
  EXPECT_EQ(asked[1].prompt, u"是否要复制网址的URL？二维码已更新"_s);
  EXPECT_EQ(asked[1].title, u"是否复制"_s);
  EXPECT_EQ(asked[2].prompt, kCopied);
  EXPECT_EQ(asked[2].buttons, MsgBoxButtons::Ok);
  EXPECT_EQ(fake_.clipboard->GetText(), link);
  EXPECT_EQ(form_.Text3.Text(), link);
  EXPECT_EQ(CodeShown(), link.toStdString());
  EXPECT_EQ(form_.Command4.Caption(), u"●谷歌"_s);
  EXPECT_EQ(form_.Command6.Caption(), u"奥维地图"_s);
  EXPECT_EQ(fake_.shell->links, QStringList{link});

  // Again: the link is built around the previous one, still one valid URL.
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form_.Command4.Click();
  // The text is now the earlier link, and it is escaped whole as one path segment: its slashes
  // become %2F and its %20 becomes %2520, while the comma stays. The link is therefore nested, not
  // reused.
  EXPECT_EQ(form_.Text3.Text(),
            u"https://maps.example/maps/place/"
            u"https%3A%2F%2Fmaps.example%2Fmaps%2Fplace%2F21.5,%2520110.25%2Fdata%3D%213m1%211e3"
            u"/data=!3m1!1e3"_s);
  // The caption was marked already and must not gain a second mark.
  EXPECT_EQ(form_.Command4.Caption(), u"●谷歌"_s);
  EXPECT_EQ(fake_.shell->links.size(), 2);
}

TEST_F(MapLinkCommandsTest, NoToTheMapStopsNoToTheCopyOnlySkipsTheClipboard) {
  // Known content beforehand, so that an unwanted copy would show.
  fake_.clipboard->SetText(u"kept"_s);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form_.Command4.Click();
  EXPECT_EQ(form_.Text3.Text(), u"21.5, 110.25"_s);
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);
  EXPECT_TRUE(fake_.shell->links.isEmpty());

  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form_.Command4.Click();
  const QString link = u"https://www.google.cn/maps/place/21.5,%20110.25/data=!3m1!1e3"_s;
  EXPECT_EQ(fake_.clipboard->GetText(), u"kept"_s);
  EXPECT_EQ(form_.Text3.Text(), link);
  EXPECT_EQ(fake_.shell->links, QStringList{link});
  // One question from the refused click, and two from the second click, whose refused copy brings
  // no message.
  EXPECT_EQ(Prompts().size(), 3);
  EXPECT_FALSE(Prompts().contains(kCopied));
}

TEST_F(MapLinkCommandsTest, MarkerLinkOfTheCoordinateBox) {
  // Puts the mark on the other button first. It starts on Command6, so without this step the
  // caption check below would pass even if the click moved nothing.
  MapLinkCommands::MoveMark(form_, form_.Command4);
  // One answer is enough, as this link is opened without asking whether to view the map.
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  form_.Command6.Click();
  const QString link =
      u"https://www.ovital.com/sharemarker.asp?lat=21.5&lng=110.25&maptype=6&r=1&l=1"
      u"&name=21.5,%20110.25"_s;
  EXPECT_EQ(fake_.clipboard->GetText(), link);
  EXPECT_EQ(form_.Text3.Text(), link);
  EXPECT_EQ(CodeShown(), link.toStdString());
  EXPECT_EQ(Prompts(), (QStringList{u"是否要复制网址的URL？二维码已更新"_s, kCopied}));
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);
  EXPECT_EQ(form_.Command4.Caption(), u"谷歌"_s);
  EXPECT_EQ(fake_.shell->links, QStringList{link});

  fake_.settings->SetValue(u"ShareSiteRoot"_s, u"http://share.example/"_s);
  // No space after the comma this time, so the name has no %20. Latitude and longitude keep all
  // their decimals.
  form_.Text2.SetText(u"21.123456,110.654321"_s);
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  form_.Command6.Click();
  EXPECT_EQ(fake_.shell->links.last(),
            u"http://share.example/sharemarker.asp?lat=21.123456&lng=110.654321&maptype=6&r=1"
            u"&l=1&name=21.123456,110.654321"_s);
}

TEST_F(MapLinkCommandsTest, MarkerLinkRefusesSilently) {
  // A semicolon as separator, degrees with minutes and seconds, and hemisphere prefixes are all
  // refused. No answer is queued, because no question may come up.
  for (const QString& text : {u"21.5;110.25"_s, u"21°0′35″N, 110°0′12″E"_s, u"北21.5,东110.25"_s}) {
    form_.Text2.SetText(text);
    form_.Command6.Click();
  }
  EXPECT_TRUE(fake_.dialogs->AskedSoFar().empty());
  EXPECT_TRUE(fake_.shell->links.isEmpty());
  EXPECT_EQ(form_.Command6.Caption(), u"●奥维地图"_s);
}

TEST_F(MapLinkCommandsTest, CopyTheQrText) {
  form_.Command5.Click();
  EXPECT_EQ(fake_.clipboard->GetText(), u"21.5, 110.25"_s);
  EXPECT_EQ(Prompts(), QStringList{u"已复制二维码网址！"_s});
}

TEST_F(MapLinkCommandsTest, MenuEntriesFollowTheirCommands) {
  // The window's own group: a second one on the same buttons would be a
  // second handler for each of their events.
  MapLinkCommands& commands = form_.MapLinks();
  EXPECT_TRUE(commands.PlaceLinkEnabled());
  EXPECT_FALSE(commands.MarkerLinkEnabled());
  form_.Command4.SetEnabled(false);
  EXPECT_FALSE(commands.PlaceLinkEnabled());

  fake_.dialogs->AnswerMsgBox(MsgBoxResult::No);
  commands.MarkerLink();
  EXPECT_EQ(fake_.shell->links.size(), 1);
  commands.CopyLink();
  EXPECT_EQ(fake_.clipboard->GetText(), fake_.shell->links.first());
}

TEST_F(MapLinkCommandsTest, WindowUnloadedUnderTheQuestionIsLeftAlone) {
  // The window is unloaded while the first question is still up, so the Yes arrives for a window
  // that is gone. The command has to notice this after the box returns, before it changes the text
  // or opens a link.
  fake_.dialogs->WhileNextDialogIsUp([this] { form_.Unload(); });
  fake_.dialogs->AnswerMsgBox(MsgBoxResult::Yes);
  form_.Command4.Click();
  EXPECT_EQ(form_.Text3.Text(), u"21.5, 110.25"_s);
  EXPECT_TRUE(fake_.shell->links.isEmpty());
}

}  // namespace
}  // namespace kestrune
