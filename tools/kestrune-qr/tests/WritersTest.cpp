// SPDX-License-Identifier: GPL-3.0-or-later
// The picture writers on a hand-made picture (exact bytes), and on a real
// symbol read back by zxing-cpp (PNG decoded by libpng and by ImageMagick
// first).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PgmWriter.h"
#include "PngWriter.h"
#include "QrReader.h"
#include "SvgRuns.h"
#include "SvgWriter.h"
#include "SymbolReport.h"
#include "TextWriter.h"
#include "clsQRCode.h"

namespace kestrune {
namespace {

using mdlFakeBarCode::Picture;
using testing::GreyImage;

// Row 0: white, black, grey; row 1: black, white, white.
Picture Small() {
  // Pixels are listed row by row; 0 is white, 1 black and 2 grey.
  return Picture(3, 2, {0, 1, 2, 1, 0, 0});
}

// The folder is shared between tests, so names must differ and callers remove their files.
std::string Temp(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / name).string();
}

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the command through the shell and returns its standard output. Appending by count keeps
// zero bytes, which raw pixel data contains; a command that cannot be started gives an empty
// string.
std::string RunCapture(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// ImageMagick's reading of a picture file as 8-bit grey.
std::optional<GreyImage> DecodeWithImageMagick(const std::string& path) {
  const std::string convert = KESTRUNE_CONVERT;
  // No configured program gives nullopt, which the tests turn into a skip.
  if (convert.empty()) return std::nullopt;
  // The raw grey output asked for below has no header, so the size has to be fetched by a separate
  // run first; for the small picture at scale 2 it prints "6 4".
  const std::string size = RunCapture("'" + convert + "' '" + path + "' -format '%w %h' info:");
  GreyImage image;
  if (std::sscanf(size.c_str(), "%d %d", &image.width, &image.height) != 2) return std::nullopt;
  const std::string raw = RunCapture("'" + convert + "' '" + path + "' -depth 8 gray:-");
  // Converts each char to an unsigned byte, so 0xFF arrives as 255 even where char is signed.
  image.pixels.assign(raw.begin(), raw.end());
  return image;
}

// Dark modules of an SVG path made of "Mx,yhNv1h-Nz" runs.
std::vector<bool> SvgDark(const std::string& svg, int width, int height) {
  std::vector<bool> dark(static_cast<std::size_t>(width) * height, false);
  // The leading space keeps an attribute such as id=" from matching; the 4 added below is the
  // length of this search text.
  const auto begin = svg.find(" d=\"");
  const std::string path = svg.substr(begin + 4, svg.find('"', begin + 4) - begin - 4);
  for (const testing::SvgRun& run : testing::SvgRuns(path)) {
    // The way back must equal the way forward, or the outline would not be a rectangle one module
    // high.
    EXPECT_EQ(run.length, run.back);
    for (int i = 0; i < run.length; ++i) {
      // Row-major index: in a picture 3 wide, a run at x 0, y 1 of length 1 marks element 3.
      dark[static_cast<std::size_t>(run.y) * width + run.x + i] = true;
    }
  }
  return dark;
}

// Dark pixels of TerminalArt (light = block), two rows per line.
std::vector<bool> TerminalDark(const std::string& art, int width, int height) {
  // Starts all dark, so rows for which the art has no line stay dark and show up in the comparison
  // or the reading.
  std::vector<bool> dark(static_cast<std::size_t>(width) * height, true);
  std::istringstream lines(art);
  std::string line;
  for (int y = 0; std::getline(lines, line); y += 2) {
    // pos counts bytes while x counts columns: a block character takes three bytes, a space one.
    std::size_t pos = 0;
    for (int x = 0; x < width; ++x) {
      bool upperLight = false, lowerLight = false;
      if (line.compare(pos, 3, "█") == 0) {
        upperLight = lowerLight = true;
        pos += 3;
      } else if (line.compare(pos, 3, "▀") == 0) {
        upperLight = true;
        pos += 3;
      } else if (line.compare(pos, 3, "▄") == 0) {
        lowerLight = true;
        pos += 3;
      } else {
        // Both halves dark is drawn as a space, so anything else left here is an error.
        EXPECT_EQ(line[pos], ' ') << "line " << y / 2 << " column " << x;
        pos += 1;
      }
      dark[static_cast<std::size_t>(y) * width + x] = !upperLight;
      // With an odd height the last line's lower half lies below the picture and has no element to
      // set.
      if (y + 1 < height) dark[static_cast<std::size_t>(y + 1) * width + x] = !lowerLight;
    }
    // Catches a line with more characters than the picture has columns.
    EXPECT_EQ(pos, line.size()) << "line " << y / 2;
  }
  return dark;
}

// The bytes zxing reads from a picture's dark pixels (quiet zone included
// already, so the extra margin is harmless).
std::optional<std::string> ReadDark(const std::vector<bool>& dark, int side) {
  return testing::ReadQrBytes(testing::ModulesToImage(dark, side, 4));
}

// --- exact output for a hand-made picture ---

TEST(PgmWriterTest, HeaderAndScaledRaster) {
  const std::string pgm = PgmImage(Small(), 2);
  // Each pixel appears twice across and each row twice down, giving 6 x 4; grey is 0x80 here. The
  // explicit length of 6 is needed because the literals contain zero bytes.
  const std::string raster = std::string("\xff\xff\x00\x00\x80\x80", 6);
  const std::string raster2 = std::string("\x00\x00\xff\xff\xff\xff", 6);
  EXPECT_EQ(pgm, "P5\n6 4\n255\n" + raster + raster + raster2 + raster2);
}

TEST(PngWriterTest, HeaderFieldsAndPixelsAsImageMagickReadsThem) {
  const std::string png = PngImage(Small(), 2);
  // 33 bytes are the 8-byte signature plus the IHDR chunk: 4 length, 4 type, 13 data and 4
  // checksum. The check is fatal because substr throws when it starts past the end.
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(8, 8), std::string("\0\0\0\x0dIHDR", 8));
  // 6 x 4, bit depth 1, greyscale, deflate, no filter set, no interlace.
  EXPECT_EQ(png.substr(16, 13), std::string("\0\0\0\x06\0\0\0\x04\x01\0\0\0\0", 13));
  // The closing chunk has no data, so its length is zero and its checksum is a constant.
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));

  const std::string path = Temp("small.png");
  Save(path, png);
  const auto image = DecodeWithImageMagick(path);
  // Removed before the skip and the checks, so the file is gone however the test ends.
  std::filesystem::remove(path);
  if (!image) GTEST_SKIP() << "ImageMagick is not installed";
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->height, 4);
  // Two colours only: the grey pixel of an unfinished matrix is light.
  const std::vector<std::uint8_t> expected = {255, 255, 0,   0,   255, 255, 255, 255,
                                              0,   0,   255, 255, 0,   0,   255, 255,
                                              255, 255, 0,   0,   255, 255, 255, 255};
  EXPECT_EQ(image->pixels, expected);
}

// Row widths of 3, 9, 15, 24, 39 and 120 pixels: bits packed across byte
// boundaries, a last byte padded, whole bytes, and a pixel of more bits than
// a 32-bit word holds (40, the largest -s).
TEST(PngWriterTest, EveryScaleDecodesToTheScaledPicture) {
  for (int scale : {1, 3, 5, 8, 13, 40}) {
    const auto read = testing::ParsePng(PngImage(Small(), scale));
    ASSERT_TRUE(read) << "scale " << scale;
    EXPECT_EQ(read->bitDepth, 1);
    EXPECT_EQ(read->colourType, 0);
    ASSERT_EQ(read->image.width, 3 * scale);
    ASSERT_EQ(read->image.height, 2 * scale);
    for (int y = 0; y < read->image.height; ++y) {
      for (int x = 0; x < read->image.width; ++x) {
        const bool dark = Small().At(x / scale, y / scale) == mdlFakeBarCode::kBlack;
        ASSERT_EQ(read->image.pixels[static_cast<std::size_t>(y) * read->image.width + x],
                  dark ? 0 : 255)
            << "scale " << scale << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(SvgWriterTest, OnePathViewBoxInModules) {
  // The scale changes only the outer size, 3 * 5 = 15 by 2 * 5 = 10; the viewBox and the path stay
  // in modules.
  const std::string svg = SvgImage(Small(), 5);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 3 2\""), std::string::npos);
  EXPECT_NE(svg.find("width=\"15\" height=\"10\""), std::string::npos);
  EXPECT_NE(svg.find("<rect width=\"3\" height=\"2\" fill=\"#FFFFFF\"/>"), std::string::npos);
  std::size_t paths = 0;
  // SvgDark reads a single d attribute, so the dark runs have to share one path.
  for (auto p = svg.find("<path"); p != std::string::npos; p = svg.find("<path", p + 1)) ++paths;
  EXPECT_EQ(paths, 1u);
  // Only the black pixels are dark; grey counts as light.
  EXPECT_EQ(SvgDark(svg, 3, 2), (std::vector<bool>{false, true, false, true, false, false}));
}

TEST(TextWriterTest, HalfBlocksForLightOrInvertedForDark) {
  // By column: white over black gives the upper half, black over white the lower half, grey over
  // white a full block. Inverted, the dark halves are drawn instead and the last column becomes a
  // space.
  EXPECT_EQ(TextArt(Small(), 0, OutputType::kUtf8, false), "▀▄█\n");
  EXPECT_EQ(TextArt(Small(), 0, OutputType::kUtf8, true), "▄▀ \n");
  // An odd last row is paired with a light one.
  const Picture three(3, 3, {0, 1, 2, 1, 0, 0, 1, 0, 1});
  EXPECT_EQ(TextArt(three, 0, OutputType::kUtf8, false), "▀▄█\n▄█▄\n");
  EXPECT_EQ(TextArt(three, 0, OutputType::kUtf8, true), "▄▀ \n▀ ▀\n");
}

TEST(TextWriterTest, MarginRowsAsWholeLinesAndOtherTypes) {
  // One dark module inside a margin of 2 and of 1.
  const Picture two(5, 5,
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The margin of 2 makes one full line above and one below; the symbol's single row is paired
  // with a light one.
  EXPECT_EQ(TextArt(two, 2, OutputType::kUtf8, false), "█████\n██▄██\n█████\n");
  const Picture one(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0});
  // Half of a margin of 1 rounds down to no line at all, so three rows of pixels give one line.
  EXPECT_EQ(TextArt(one, 1, OutputType::kUtf8, false), "█▄█\n");
  EXPECT_EQ(TextArt(one, 1, OutputType::kAnsiUtf8, false), "\x1b[40;37;1m█▄█\x1b[0m\n");
  // This type prints two characters per module and one line per row, so odd margins are kept in
  // full.
  EXPECT_EQ(TextArt(one, 1, OutputType::kAscii, false), "      \n  ##  \n      \n");
  EXPECT_EQ(TextArt(one, 1, OutputType::kAscii, true), "######\n##  ##\n######\n");
  // Background 47 stands for light and 40 for dark. The code is repeated only where the colour
  // changes, and each line is reset before its newline.
  EXPECT_EQ(TextArt(one, 1, OutputType::kAnsi, false),
            "\x1b[47m      \x1b[0m\n\x1b[47m  \x1b[40m  \x1b[47m  \x1b[0m\n"
            "\x1b[47m      \x1b[0m\n");
  const Picture bare(1, 1, {1});
  // A line starts and ends in the light colour even when it has no light module, hence the codes
  // with nothing between them.
  EXPECT_EQ(TextArt(bare, 0, OutputType::kAnsi, false), "\x1b[47m\x1b[40m  \x1b[47m\x1b[0m\n");
}

// --- a real symbol, read back by zxing-cpp ---

class RealSymbolTest : public ::testing::Test {
 protected:
  // Runs before each test, so each one works on a freshly encoded picture; the fatal check
  // protects the dereferences in the tests.
  void SetUp() override {
    picture_ = qr_.Encode(reinterpret_cast<const std::uint8_t*>(kText.data()),
                          static_cast<std::int32_t>(kText.size()), 0, 2, -1);
    ASSERT_TRUE(picture_);
  }
  // The last four bytes are not valid UTF-8, so a test passes only if the bytes come back without
  // conversion.
  const std::string kText = "KESTRUNE 0308001000032 \xb9\xa4\xd7\xf7";
  clsQRCode qr_;
  mdlFakeBarCode::PicturePtr picture_;
};

TEST_F(RealSymbolTest, PgmReadsBack) {
  const auto image = testing::ParsePgm(PgmImage(*picture_, 3));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, picture_->Width() * 3);
  EXPECT_EQ(testing::ReadQrBytes(*image), kText);
}

TEST_F(RealSymbolTest, PngReadsBackThroughLibpng) {
  const auto read = testing::ParsePng(PngImage(*picture_, 3));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bitDepth, 1);
  EXPECT_EQ(read->image.width, picture_->Width() * 3);
  EXPECT_EQ(read->image.height, picture_->Height() * 3);
  EXPECT_EQ(testing::ReadQrBytes(read->image), kText);
}

TEST_F(RealSymbolTest, PngReadsBackThroughImageMagick) {
  const std::string path = Temp("real.png");
  Save(path, PngImage(*picture_, 4));
  const auto image = DecodeWithImageMagick(path);
  std::filesystem::remove(path);
  if (!image) GTEST_SKIP() << "ImageMagick is not installed";
  EXPECT_EQ(image->width, picture_->Width() * 4);
  EXPECT_EQ(testing::ReadQrBytes(*image), kText);
}

TEST_F(RealSymbolTest, SvgPathReadsBack) {
  const int w = picture_->Width();
  // The symbol is square, so w serves as both width and height; the scale of 8 does not affect the
  // path, whose units are modules.
  EXPECT_EQ(ReadDark(SvgDark(SvgImage(*picture_, 8), w, w), w), kText);
}

TEST_F(RealSymbolTest, TerminalArtReadsBack) {
  const int w = picture_->Width();
  ASSERT_EQ(w % 2, 1);  // the last line has only upper halves
  // The 4 tells TextArt how many margin rows the picture has. Being even, they fill whole lines,
  // so line n still matches rows 2n and 2n + 1 as TerminalDark assumes.
  EXPECT_EQ(ReadDark(TerminalDark(TextArt(*picture_, 4, OutputType::kUtf8, false), w, w), w),
            kText);
}

TEST_F(RealSymbolTest, MatrixTextReadsBackWithoutQuietZone) {
  // Same arguments as in SetUp, but this returns the bare symbol, whose side has no margin.
  const auto symbol = qr_.EncodeSymbol(reinterpret_cast<const std::uint8_t*>(kText.data()),
                                       static_cast<std::int32_t>(kText.size()), 0, 2, -1);
  ASSERT_TRUE(symbol);
  const std::string text = MatrixText(*symbol);
  const int side = symbol->Side();
  std::vector<bool> dark;
  std::istringstream lines(text);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    ASSERT_EQ(static_cast<int>(line.size()), side);
    ASSERT_EQ(line.find_first_not_of("01"), std::string::npos);
    for (char c : line) dark.push_back(c == '1');
    ++rows;
  }
  EXPECT_EQ(rows, side);
  // Here the margin that ReadDark adds is the only quiet zone the reader gets.
  EXPECT_EQ(ReadDark(dark, side), kText);
  // The corner module of a finder pattern is dark, the quiet zone is not printed.
  EXPECT_EQ(text[0], '1');
}

}  // namespace
}  // namespace kestrune
