// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The same symbol made by qrcodegen, an independent encoder: the segments we
// chose, rebuilt with qrcodegen's own segment makers, encoded by it at our
// version, level and mask.  Everything after the choice of segments (the
// segment bits, padding, Reed-Solomon blocks, interleaving, placement, mask,
// format and version information) is then qrcodegen's and can be compared
// with ours module for module.

#include <optional>
#include <string>
#include <vector>

#include "SymbolRows.h"
#include "clsQRCode.h"

namespace kestrune::testing {

// qrcodegen's symbol of data's segments (mode, first byte, characters) at
// version 1..40, level 1..4 (L, M, Q, H) and mask 0..7; nothing when
// qrcodegen refuses (data too long).
std::optional<SymbolRows> QrcodegenRows(const std::string& data,
                                        const std::vector<clsQRCode::Segment>& segments,
                                        int version, int level, int mask);

}  // namespace kestrune::testing
