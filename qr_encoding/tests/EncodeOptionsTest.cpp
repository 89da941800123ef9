// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "EncodeOptions.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

TEST(EncodeOptionsTest, ChineseTextIsTwoBytesACharacterInAnsiAndThreeInUtf8) {
  const QString text = u"工作单号"_s;
  const auto asString = [](const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(asString(TextBytes(text, false)), "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5");
  EXPECT_EQ(asString(TextBytes(text, true)), "工作单号");
  EXPECT_TRUE(TextBytes(QString(), false).empty());
}

}  // namespace
}  // namespace kestrune
