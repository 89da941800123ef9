// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune {

// The bytes of a binary greymap (Netpbm P5, maxval 255) of the picture,
// `scale` pixels per picture pixel.
std::string PgmImage(const mdlFakeBarCode::Picture& picture, int scale);

}  // namespace kestrune
