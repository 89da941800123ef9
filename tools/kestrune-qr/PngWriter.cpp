// SPDX-License-Identifier: GPL-3.0-or-later
// libpng does the format; the picture only has to be packed into 1-bit rows.
// A symbol is two colours, so one bit per pixel keeps the deflate input an
// eighth of an 8-bit raster, and the default level already finds its runs.

#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <new>
#include <vector>

#include "Raster.h"

namespace kestrune {
namespace {

struct Sink {
  std::string bytes;
  bool outOfMemory = false;
};

// No C++ object may be alive here when png_error jumps back into PngImage,
// so the catch only notes the failure.
void AppendToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  try {
    sink->bytes.append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    sink->outOfMemory = true;
  }
  if (sink->outOfMemory) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// Failures come back as PngImage's empty answer and the tool says what
// failed, so libpng prints nothing of its own.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// One picture row at `scale` pixels per pixel, packed most significant bit
// first; a set bit is white (greyscale 1).
void PackRow(const mdlFakeBarCode::Picture& picture, int y, int scale, std::uint8_t* row) {
  int bit = 0;
  std::uint8_t byte = 0;
  std::size_t at = 0;
  for (int x = 0; x < picture.Width(); ++x) {
    const bool light = !IsDarkPixel(picture.At(x, y));
    for (int i = 0; i < scale; ++i) {
      byte = static_cast<std::uint8_t>(byte << 1 | (light ? 1 : 0));
      if (++bit == 8) {
        row[at++] = byte;
        bit = 0;
        byte = 0;
      }
    }
  }
  if (bit != 0) row[at] = static_cast<std::uint8_t>(byte << (8 - bit));
}

// Everything libpng may jump out of; the objects with destructors live in
// the caller, so the jump skips none of them.
bool WritePng(const mdlFakeBarCode::Picture& picture, const PictureStyle& style,
              std::vector<std::uint8_t>& row, Sink& sink) {
  const int scale = style.scale;
  const bool palette = !style.BlackOnWhite();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, AppendToSink, FlushNothing);
  const auto width = static_cast<png_uint_32>(picture.Width()) * static_cast<png_uint_32>(scale);
  const auto height = static_cast<png_uint_32>(picture.Height()) * static_cast<png_uint_32>(scale);
  png_set_IHDR(png, info, width, height, 1, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    // Index 1 is light, as the grey value 1 is white.
    png_color colours[2] = {{style.foreground.r, style.foreground.g, style.foreground.b},
                            {style.background.r, style.background.g, style.background.b}};
    png_set_PLTE(png, info, colours, 2);
    png_byte alpha[2] = {style.foreground.a, style.background.a};
    if (alpha[0] != 255 || alpha[1] != 255) png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  if (style.dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(style.dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  for (int y = 0; y < picture.Height(); ++y) {
    PackRow(picture, y, scale, row.data());
    for (int r = 0; r < scale; ++r) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string PngImage(const mdlFakeBarCode::Picture& picture, int scale) {
  PictureStyle style;
  style.scale = scale;
  return PngImage(picture, style);
}

std::string PngImage(const mdlFakeBarCode::Picture& picture, const PictureStyle& given) {
  PictureStyle style = given;
  style.scale = std::max(style.scale, 1);
  const int scale = style.scale;
  if (picture.Width() <= 0 || picture.Height() <= 0) return {};
  try {
    std::vector<std::uint8_t> row((static_cast<std::size_t>(picture.Width()) * scale + 7) / 8);
    Sink sink;
    // A whole symbol compresses to a few kilobytes; one allocation for most.
    sink.bytes.reserve(16384);
    if (!WritePng(picture, style, row, sink)) return {};
    return std::move(sink.bytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace kestrune
