// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrcodegenSymbol.h"

#include <cstdint>
#if __has_include(<qrcodegen/qrcodegen.hpp>)
#include <qrcodegen/qrcodegen.hpp>
#else
#include <qrcodegen/QrCode.hpp>  // qrcodegen before 1.7 (Debian 11)
#endif
#include <stdexcept>

namespace kestrune::testing {

namespace {

// The 13-bit Kanji value of a Shift JIS pair (ISO/IEC 18004, 7.4.6): the
// pair less 0x8140 or 0xC140, then its high byte times 0xC0 plus its low byte.
int KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  int code = lead << 8 | trail;
  // 0x8ABF less 0x8140 is 0x097F, and 9 * 0xC0 + 0x7F gives 1855. The pair isn't checked here, so
  // the segment must really hold Kanji.
  code -= code <= 0x9FFC ? 0x8140 : 0xC140;
  return (code >> 8) * 0xC0 + (code & 0xFF);
}

qrcodegen::QrSegment Rebuilt(const std::string& data, const clsQRCode::Segment& seg) {
  using qrcodegen::QrSegment;
  // A segment counts characters but starts at a byte offset, and a Kanji character takes two
  // bytes.
  const int bytes = seg.mode == clsQRCode::kKanji ? 2 * seg.count : seg.count;
  const std::string part = data.substr(static_cast<std::size_t>(seg.start), bytes);
  switch (seg.mode) {
    case clsQRCode::kNumeric:
      return QrSegment::makeNumeric(part.c_str());
    case clsQRCode::kAlphanumeric:
      return QrSegment::makeAlphanumeric(part.c_str());
    case clsQRCode::kKanji: {
      // The Kanji bits are packed by hand and handed over as a finished segment, 13 per character
      // with the highest bit first.
      std::vector<bool> bits;
      for (std::size_t k = 0; k + 1 < part.size(); k += 2) {
        const int value =
            KanjiValue(static_cast<std::uint8_t>(part[k]), static_cast<std::uint8_t>(part[k + 1]));
        for (int b = 12; b >= 0; --b) bits.push_back(((value >> b) & 1) != 0);
      }
      // The count is in characters, not bytes, since it goes into the segment's count field as
      // given.
      return QrSegment(QrSegment::Mode::KANJI, seg.count, std::move(bits));
    }
    // Bytes are copied by range, not through c_str(), so a NUL inside the data survives.
    default:
      return QrSegment::makeBytes(std::vector<std::uint8_t>(part.begin(), part.end()));
  }
}

}  // namespace

std::optional<SymbolRows> QrcodegenRows(const std::string& data,
                                        const std::vector<clsQRCode::Segment>& segments,
                                        int version, int level, int mask) {
  using qrcodegen::QrCode;
  const QrCode::Ecc levels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                QrCode::Ecc::HIGH};
  // Rebuilding stays inside the try, so a segment that qrcodegen's makers or substr reject also
  // ends as nullopt, not just data that is too long.
  try {
    std::vector<qrcodegen::QrSegment> rebuilt;
    for (const clsQRCode::Segment& seg : segments) rebuilt.push_back(Rebuilt(data, seg));
    // Equal minimum and maximum versions pin the version. The final false stops qrcodegen from
    // raising the error correction level when there is room, which would make the symbols differ
    // for no fault of the encoder under test.
    const QrCode code =
        QrCode::encodeSegments(rebuilt, levels[level - 1], version, version, mask, false);
    const int n = code.getSize();
    SymbolRows rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), ' '));
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        if (code.getModule(x, y)) rows[y][x] = 'X';
      }
    }
    return rows;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kestrune::testing
