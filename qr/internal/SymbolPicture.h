// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoder's own way to its picture: its finished matrix holds only 0 and
// 1, which the picture takes as they are.

#include <cstdint>

#include "mdlFakeBarCode.h"

namespace kestrune::mdlFakeBarCode {

// MatrixToPicture for cells that are all 0 or 1 (a finished matrix), without
// looking for other values.
PicturePtr FinishedMatrixToPicture(const std::uint8_t* cells, int width, int height, int left,
                                   int top, int right, int bottom);

}  // namespace kestrune::mdlFakeBarCode
