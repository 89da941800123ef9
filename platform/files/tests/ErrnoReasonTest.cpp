// SPDX-License-Identifier: GPL-3.0-or-later
// Every reason stands inside a Chinese sentence: none may bring English
// words into it, whatever the error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "ErrnoReason.h"

namespace kestrune {
namespace {

TEST(ErrnoReasonTest, NoReasonIsInEnglish) {
  for (int error = 1; error < 200; ++error) {
    const std::string reason = ErrnoReason(error);
    EXPECT_FALSE(reason.empty()) << error;
    EXPECT_TRUE(std::none_of(reason.begin(), reason.end(),
                             [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        << error << ": " << reason;
  }
  EXPECT_EQ(ErrnoReason(EROFS), "文件系统是只读的");
  EXPECT_EQ(ErrnoReason(EBADMSG), "系统错误 " + std::to_string(EBADMSG));
}

}  // namespace
}  // namespace kestrune
