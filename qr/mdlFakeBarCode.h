// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a finished module matrix into a picture: one pixel per module, white
// around it.  The picture is a plain 8-bit indexed raster so that every front
// end (the window, the command-line tool, the tests) can show or read it.

#include <cstdint>
#include <memory>
#include <vector>

namespace kestrune::mdlFakeBarCode {

// Pixel values of a Picture.
inline constexpr std::uint8_t kWhite = 0;
inline constexpr std::uint8_t kBlack = 1;
inline constexpr std::uint8_t kGrey = 2;

// An immutable 8-bit indexed raster: 0 white, 1 black, 2 grey (only an
// unfinished matrix holds 2).  Rows from the top, Width() bytes per row.
class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixel at (x, y); the caller keeps 0 <= x < Width(), 0 <= y < Height().
  std::uint8_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

using PicturePtr = std::shared_ptr<const Picture>;

// Copies width x height cells (row after row, `width` bytes per row, starting
// at `cells`) to (left, top) of a white raster of (left + width + right) x
// (top + height + bottom) pixels.  Cell 0 -> white, 1 -> black, 2 -> grey,
// any other value -> black (as the 256-entry colour table of a DIB maps it).
// Returns no picture for a null source or a negative size or margin.
PicturePtr MatrixToPicture(const std::uint8_t* cells, int width, int height, int left, int top,
                           int right, int bottom);

// Wraps a raster as a shared picture; no picture for an empty raster.
PicturePtr BitmapToPicture(std::unique_ptr<Picture> bitmap);

}  // namespace kestrune::mdlFakeBarCode
