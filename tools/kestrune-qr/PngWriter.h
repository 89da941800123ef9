#pragma once
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune {

// The bytes of an 8-bit greyscale PNG of the picture, `scale` pixels per
// picture pixel; "" if compression fails.
std::string PngImage(const mdlFakeBarCode::Picture& picture, int scale);

}  // namespace kestrune
