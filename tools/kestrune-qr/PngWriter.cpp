// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG format is simple enough for a symbol's two colours to be written
// here: the chunks, the rows packed to one bit per pixel (an eighth of an
// 8-bit raster for deflate to read) and libdeflate for the zlib stream, which
// compresses a whole buffer in one call several times faster than zlib.

#include "PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Raster.h"

namespace kestrune {
namespace {

// libdeflate's levels: at up to 4 pixels per module the fastest one finds
// the runs as well as any; larger pictures are mostly repeated rows, which
// level 6 packs a third smaller than level 1 does.
int CompressionLevel(int scale) {
  return scale <= 4 ? 1 : 6;
}

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per level for every picture of a run (a batch makes many);
// it is work space only, so a picture never depends on the one before.
libdeflate_compressor* Compressor(int level) {
  thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressors[2];
  auto& compressor = compressors[level == 1 ? 0 : 1];
  if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
  return compressor.get();
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

// Length, type, data and the CRC of type and data (ISO/IEC 15948, 5.3).
void PutChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t length) {
  PutBigEndian(out, static_cast<std::uint32_t>(length));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  if (length > 0) out.append(reinterpret_cast<const char*>(data), length);
  const auto crc = libdeflate_crc32(0, out.data() + typeAt, length + 4);
  PutBigEndian(out, crc);
}

// PackRow shifts a pixel's bits into a 64-bit word beside at most 7 others.
constexpr int kMaxPngScale = 56;

// One picture row at `scale` pixels per pixel, packed most significant bit
// first; a set bit is white (greyscale 1, palette index 1).  Each pixel
// shifts its `scale` bits into a word at once, and whole bytes leave it.
void PackRow(const mdlFakeBarCode::Picture& picture, int y, int scale, std::uint8_t* row) {
  const std::uint8_t* pixels =
      picture.Pixels().data() + static_cast<std::size_t>(y) * picture.Width();
  const std::uint64_t light = (std::uint64_t{1} << scale) - 1;  // scale <= kMaxPngScale
  std::uint64_t word = 0;
  int bits = 0;  // bits in `word` not yet written, below 8 between pixels
  for (int x = 0; x < picture.Width(); ++x) {
    word = word << scale | (IsDarkPixel(pixels[x]) ? 0 : light);
    for (bits += scale; bits >= 8; bits -= 8)
      *row++ = static_cast<std::uint8_t>(word >> (bits - 8));
  }
  if (bits > 0) *row = static_cast<std::uint8_t>(word << (8 - bits));
}

}  // namespace

std::string PngImage(const mdlFakeBarCode::Picture& picture, int scale) {
  PictureStyle style;
  style.scale = scale;
  return PngImage(picture, style);
}

std::string PngImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& style) {
  const int scale = std::clamp(style.scale, 1, kMaxPngScale);
  if (picture.Width() <= 0 || picture.Height() <= 0) return {};
  libdeflate_compressor* compressor = Compressor(CompressionLevel(scale));
  if (compressor == nullptr) return {};
  try {
    const auto width = static_cast<std::uint32_t>(picture.Width()) * scale;
    const auto height = static_cast<std::uint32_t>(picture.Height()) * scale;
    // The first row of each module row with filter type 0 (none) and its
    // packed pixels; the scale - 1 rows repeating it with filter type 2
    // (up, ISO/IEC 15948, 9.2), which makes them all zeros: the same pixels,
    // and runs that deflate takes in at its fastest levels.
    const std::size_t rowBytes = (width + 7) / 8;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(height) * (rowBytes + 1), 0);
    for (int y = 0; y < picture.Height(); ++y) {
      std::uint8_t* first = &raw[static_cast<std::size_t>(y) * scale * (rowBytes + 1)];
      PackRow(picture, y, scale, first + 1);
      for (int r = 1; r < scale; ++r) first[static_cast<std::size_t>(r) * (rowBytes + 1)] = 2;
    }
    std::vector<std::uint8_t> compressed(libdeflate_zlib_compress_bound(compressor, raw.size()));
    const std::size_t compressedSize = libdeflate_zlib_compress(
        compressor, raw.data(), raw.size(), compressed.data(), compressed.size());
    if (compressedSize == 0) return {};

    std::string png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(compressedSize + 128);
    const bool palette = !style.BlackOnWhite();
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // Bit depth 1; grey or palette; deflate, adaptive filtering, no interlace.
    header += {1, static_cast<char>(palette ? 3 : 0), 0, 0, 0};
    PutChunk(png, "IHDR", reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    if (palette) {
      // Index 1 is light, as the grey value 1 is white.
      const std::uint8_t colours[6] = {style.foreground.r, style.foreground.g, style.foreground.b,
                                       style.background.r, style.background.g, style.background.b};
      PutChunk(png, "PLTE", colours, sizeof colours);
      const std::uint8_t alpha[2] = {style.foreground.a, style.background.a};
      if (alpha[0] != 255 || alpha[1] != 255) PutChunk(png, "tRNS", alpha, sizeof alpha);
    }
    if (style.dpi > 0) {
      std::string phys;
      const auto perMetre = static_cast<std::uint32_t>(style.dpi / 0.0254 + 0.5);
      PutBigEndian(phys, perMetre);
      PutBigEndian(phys, perMetre);
      phys += '\x01';  // the unit is the metre
      PutChunk(png, "pHYs", reinterpret_cast<const std::uint8_t*>(phys.data()), phys.size());
    }
    PutChunk(png, "IDAT", compressed.data(), compressedSize);
    PutChunk(png, "IEND", nullptr, 0);
    return png;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace kestrune
