// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a file operation failed, in the words of the program's messages
// (UTF-8): the common errno values in Chinese; any other gives its number,
// never English text inside a Chinese sentence.

#include <string>

namespace kestrune {

std::string ErrnoReason(int error);

}  // namespace kestrune
