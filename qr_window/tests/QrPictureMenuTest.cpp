// The right-click menu of the QR picture: the symbol copied or saved at 8
// pixels per module with its quiet zone, readable by zxing-cpp.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "FakePlatform.h"
#include "Form41.h"
#include "ImageRead.h"
#include "QrPictureMenu.h"

namespace kestrune {
namespace {

// Runs the picture menu's copy and save methods directly and reads the resulting images back. The
// menu works on the window's Image1, so a text is set first to give it a symbol. Copies go to the
// fake clipboard, while saved files go to a temporary folder.
class QrPictureMenuTest : public ::testing::Test {
 protected:
  // menu_ takes form_.Image1, so form_ has to be declared before it.
  QrPictureMenuTest() : form_(fake_.platform), menu_(form_.Image1, fake_.platform) {
    form_.Text3.SetText("工单");
  }
  int SymbolPixels() const { return form_.Image1.Picture()->Width() * 8; }

  FakePlatform fake_;
  Form41 form_;
  QrPictureMenu menu_;
  QTemporaryDir folder_;
};

TEST_F(QrPictureMenuTest, CopyPutsTheSymbolOnTheClipboard) {
  menu_.CopyPicture();
  const QImage& copied = fake_.clipboard->Image();
  EXPECT_EQ(copied.width(), SymbolPixels());
  EXPECT_EQ(copied.height(), SymbolPixels());
  // These are the GBK bytes of the two characters, as the window encodes in ANSI unless told
  // otherwise.
  EXPECT_EQ(testing::ReadQrBytes(copied), "\xB9\xA4\xB5\xA5");
}

TEST_F(QrPictureMenuTest, SaveWritesAPngAddingItsSuffix) {
  for (const QString& name : {QString("code.png"), QString("code2")}) {
    fake_.dialogs->AnswerSaveFileName(folder_.filePath(name));
    menu_.SavePicture();
    // code.png is kept as it is, while code2 is written as code2.png.
    const QString written = folder_.filePath(name.endsWith(".png") ? name : name + ".png");
    const QImage saved(written, "PNG");
    ASSERT_FALSE(saved.isNull()) << written.toStdString();
    EXPECT_EQ(saved.width(), SymbolPixels());
    EXPECT_EQ(testing::ReadQrBytes(saved), "\xB9\xA4\xB5\xA5");
  }
}

TEST_F(QrPictureMenuTest, CancelledOrUnwritableSave) {
  // An empty name stands for a cancelled dialog; no file may appear.
  fake_.dialogs->AnswerSaveFileName("");
  menu_.SavePicture();
  EXPECT_TRUE(folder_.isValid());
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());

  fake_.dialogs->AnswerSaveFileName(folder_.filePath("no/such/folder/code.png"));
  menu_.SavePicture();
  // Two file dialogs, the cancelled one included, and then the message about the failed save.
  ASSERT_EQ(fake_.dialogs->AskedSoFar().size(), 3u);
  EXPECT_EQ(fake_.dialogs->AskedSoFar()[2].kind, FakeDialogs::Kind::MsgBox);
  EXPECT_TRUE(fake_.dialogs->AskedSoFar()[2].prompt.startsWith("二维码图片没有保存"));
}

TEST_F(QrPictureMenuTest, NothingToCopyWithoutAPicture) {
  // Removes the symbol made by the fixture.
  form_.Image1.SetPicture(nullptr);
  menu_.CopyPicture();
  EXPECT_TRUE(fake_.clipboard->Image().isNull());
}

}  // namespace
}  // namespace kestrune
