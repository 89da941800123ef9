// A PNG is three chunks here: IHDR, one IDAT with the zlib stream of the rows
// (each row led by filter type 0), IEND.  zlib gives the deflate stream and
// the chunk CRCs.

#include "PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "Raster.h"

namespace kestrune {
namespace {

void AppendUint32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void AppendChunk(std::string& out, const char type[4], const std::string& data) {
  AppendUint32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const auto* crcStart = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  AppendUint32(out, static_cast<std::uint32_t>(
                        crc32(crc32(0L, Z_NULL, 0), crcStart, static_cast<uInt>(4 + data.size()))));
}

}  // namespace

std::string PngImage(const mdlFakeBarCode::Picture& picture, int scale) {
  const GreyRaster raster = ScaledGrey(picture, scale);

  std::string rows;
  rows.reserve(static_cast<std::size_t>(raster.width + 1) * raster.height);
  for (int y = 0; y < raster.height; ++y) {
    rows.push_back('\0');  // filter type None
    const auto* row = &raster.pixels[static_cast<std::size_t>(y) * raster.width];
    rows.append(reinterpret_cast<const char*>(row), raster.width);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);

  std::string header;
  AppendUint32(header, static_cast<std::uint32_t>(raster.width));
  AppendUint32(header, static_cast<std::uint32_t>(raster.height));
  header += std::string("\x08\x00\x00\x00\x00",
                        5);  // depth 8, greyscale, deflate, no filter set, no interlace

  std::string out("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(out, "IHDR", header);
  AppendChunk(out, "IDAT", packed);
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace kestrune
