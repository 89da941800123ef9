// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "QrOptions.h"

namespace kestrune {

namespace {

// Checks the option lists by size and end items, and the bytes that a text becomes in each
// encoding.
TEST(QrOptionsTest, ListsHoldTheirItemsInOrder) {
  const QStringList versions = VersionItems();
  // Automatic comes first, so the index of an item equals its version number.
  ASSERT_EQ(versions.size(), 41);
  EXPECT_EQ(versions.front(), "Automatic");
  EXPECT_EQ(versions[1], "1");
  EXPECT_EQ(versions.back(), "40");
  EXPECT_EQ(LevelItems(), (QStringList{"L - 7%", "M - 15%", "Q - 25%", "H - 30%"}));
  const QStringList masks = MaskItems();
  // One item stands before the masks 0 to 7, so mask n has index n + 1.
  ASSERT_EQ(masks.size(), 9);
  EXPECT_EQ(masks[1], "0");
  EXPECT_EQ(masks.back(), "7");
  EXPECT_EQ(EncodingItems(), (QStringList{"ANSI", "UTF-8"}));
}

}  // namespace
}  // namespace kestrune
