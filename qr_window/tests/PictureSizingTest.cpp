// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "PictureSizing.h"

namespace kestrune {
namespace {

TEST(PictureSizingTest, SquareOfTheRoundedClientWidthLess36) {
  const struct {
    double clientWidth;
    int side;
  } cases[] = {
      {7020, 6984},                                      // the window's design width
      {7020.5, 6984},                                    // a half rounds to the even neighbour ...
      {7021.5, 6986},                                    // ... up as well as down
      {7020.4, 6984}, {7020.6, 6985}, {36, 0}, {20, 0},  // narrower than 36 twips: no picture area
      {0, 0},
  };
  for (const auto& c : cases) {
    const PictureBox box = PictureBoxFor(c.clientWidth);
    EXPECT_EQ(box.top, 40) << c.clientWidth;
    EXPECT_EQ(box.width, c.side) << c.clientWidth;
    EXPECT_EQ(box.height, c.side) << c.clientWidth;
  }
}

}  // namespace
}  // namespace kestrune
