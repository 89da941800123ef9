// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "clsQRCode.h"
#include "mdlFakeBarCode.h"

namespace kestrune {
namespace {

// Checks the rendered picture at both ends of the version range, then the matrix conversion by
// itself. The encoder tests expect one pixel per module inside a white border four pixels wide, so
// a symbol of n modules gives n + 8 pixels a side, and they sample modules whose colour doesn't
// depend on the text. The conversion test feeds a small hand-made matrix with unequal margins, so
// swapped axes or margins would show.
TEST(Picture, VersionOneLayout) {
  clsQRCode qr;
  const auto picture = qr.Encode(reinterpret_cast<const std::uint8_t*>("1"), 1, 1, 2, -1);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), 29);
  ASSERT_EQ(picture->Height(), 29);
  // The 21 modules fill pixels 4 to 24, leaving 0 to 3 and 25 to 28 white on both axes.
  for (int k = 0; k < 29; ++k) {
    for (int q : {0, 1, 2, 3, 25, 26, 27, 28}) {
      EXPECT_EQ(picture->At(q, k), mdlFakeBarCode::kWhite) << q << "," << k;
      EXPECT_EQ(picture->At(k, q), mdlFakeBarCode::kWhite) << k << "," << q;
    }
  }
  EXPECT_EQ(picture->At(4, 4), mdlFakeBarCode::kBlack);    // finder corner
  EXPECT_EQ(picture->At(24, 4), mdlFakeBarCode::kBlack);   // top-right finder corner
  EXPECT_EQ(picture->At(12, 17), mdlFakeBarCode::kBlack);  // the dark module (8, n - 8)
}

TEST(Picture, VersionFortyLayout) {
  clsQRCode qr;
  const auto picture = qr.Encode(reinterpret_cast<const std::uint8_t*>("1"), 1, 40, 2, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 185);
  EXPECT_EQ(picture->Height(), 185);
  EXPECT_EQ(picture->At(4, 4), mdlFakeBarCode::kBlack);
  // The last of the 177 modules lies at 4 + 176 = 180.
  EXPECT_EQ(picture->At(180, 4), mdlFakeBarCode::kBlack);
  EXPECT_EQ(picture->At(4, 180), mdlFakeBarCode::kBlack);
  for (int k = 0; k < 185; ++k) {
    EXPECT_EQ(picture->At(181, k), mdlFakeBarCode::kWhite);
    EXPECT_EQ(picture->At(k, 3), mdlFakeBarCode::kWhite);
  }
}

TEST(Picture, MatrixToPictureMapsCellsAndMargins) {
  const std::vector<std::uint8_t> cells = {0, 1, 2, 7, 1, 0, 0, 0};  // 4 x 2
  // The margins run left, top, right, bottom: 2 + 4 + 3 = 9 wide and 1 + 2 + 4 = 7 high.
  const auto picture = mdlFakeBarCode::MatrixToPicture(cells.data(), 4, 2, 2, 1, 3, 4);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 9);
  EXPECT_EQ(picture->Height(), 7);
  EXPECT_EQ(picture->At(2, 1), mdlFakeBarCode::kWhite);
  EXPECT_EQ(picture->At(3, 1), mdlFakeBarCode::kBlack);
  EXPECT_EQ(picture->At(4, 1), mdlFakeBarCode::kGrey);
  EXPECT_EQ(picture->At(5, 1), mdlFakeBarCode::kBlack);  // unused colours are black
  EXPECT_EQ(picture->At(2, 2), mdlFakeBarCode::kBlack);
  // Grey counts too, so a total of four leaves no margin pixel coloured.
  int dark = 0;
  for (auto p : picture->Pixels()) dark += p != mdlFakeBarCode::kWhite;
  EXPECT_EQ(dark, 4);

  EXPECT_EQ(mdlFakeBarCode::MatrixToPicture(nullptr, 4, 2, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(mdlFakeBarCode::MatrixToPicture(cells.data(), 4, 2, -1, 0, 0, 0), nullptr);
  EXPECT_EQ(mdlFakeBarCode::MatrixToPicture(cells.data(), 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(mdlFakeBarCode::BitmapToPicture(nullptr), nullptr);
}

}  // namespace
}  // namespace kestrune
