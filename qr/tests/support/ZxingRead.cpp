// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZxingRead.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>  // 2.3 on
#else
#include <ZXing/ZXVersion.h>
#endif

#include <vector>

// zxing-cpp before 1.4 (1.1 on Debian 11) gives the message as text only:
// its byte segments are read as ISO 8859-1 here, one character per byte,
// and its Kanji segments are given back as the Shift JIS they were.
#if ZXING_VERSION_MAJOR < 1 || (ZXING_VERSION_MAJOR == 1 && ZXING_VERSION_MINOR < 4)
#define KESTRUNE_ZXING_TEXT_ONLY 1
#include <iconv.h>
#endif

namespace kestrune::testing {

namespace {

// zxing-cpp 2.2 renamed its DecodeHints to ReaderOptions (the old name is
// deprecated there); 1.4 has only the old one.
#if __has_include(<ZXing/ReaderOptions.h>)
using ReaderOptions = ZXing::ReaderOptions;
#else
using ReaderOptions = ZXing::DecodeHints;
#endif

#ifdef KESTRUNE_ZXING_TEXT_ONLY
std::string BytesOfText(const std::wstring& text) {
  std::string bytes;
  iconv_t toShiftJis = iconv_open("SHIFT_JIS", "WCHAR_T");
  for (wchar_t c : text) {
    if (static_cast<unsigned long>(c) <= 0xFF) {
      bytes += static_cast<char>(c);
      continue;
    }
    char out[4];
    char* in = reinterpret_cast<char*>(&c);
    char* to = out;
    std::size_t inLeft = sizeof c, outLeft = sizeof out;
    iconv(toShiftJis, &in, &inLeft, &to, &outLeft);
    bytes.append(out, to);
  }
  iconv_close(toShiftJis);
  return bytes;
}

std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}
#endif

}  // namespace

std::optional<QrRead> ReadQr(const unsigned char* lum, int width, int height) {
  ReaderOptions hints;
#ifdef KESTRUNE_ZXING_TEXT_ONLY
  hints.setFormats(ZXing::BarcodeFormat::QR_CODE);
  hints.setCharacterSet("ISO-8859-1");
#else
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
#endif
  hints.setTryHarder(false);
  hints.setTryRotate(false);
  const ZXing::ImageView view(lum, width, height, ZXing::ImageFormat::Lum);
  const auto result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
#ifdef KESTRUNE_ZXING_TEXT_ONLY
  return QrRead{BytesOfText(result.text()),
                Narrow(result.metadata().getString(ZXing::ResultMetadata::ERROR_CORRECTION_LEVEL))};
#else
  const auto& bytes = result.bytes();
  return QrRead{std::string(bytes.begin(), bytes.end()), result.ecLevel()};
#endif
}

std::optional<std::string> ReadQrBytes(const unsigned char* lum, int width, int height) {
  auto read = ReadQr(lum, width, height);
  if (!read) return std::nullopt;
  return std::move(read->bytes);
}

std::optional<QrRead> ReadQr(const mdlFakeBarCode::Picture& picture, int scale) {
  const int w = picture.Width() * scale;
  const int h = picture.Height() * scale;
  std::vector<unsigned char> lum(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto p = picture.At(x / scale, y / scale);
      lum[static_cast<std::size_t>(y) * w + x] =
          p == mdlFakeBarCode::kBlack ? 0 : (p == mdlFakeBarCode::kGrey ? 128 : 255);
    }
  }
  return ReadQr(lum.data(), w, h);
}

std::optional<std::string> ReadQrBytes(const mdlFakeBarCode::Picture& picture, int scale) {
  auto read = ReadQr(picture, scale);
  if (!read) return std::nullopt;
  return std::move(read->bytes);
}

bool ZxingReadsEmptyMessages() {
  return ZXING_VERSION_MAJOR < 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR < 2);
}

}  // namespace kestrune::testing
