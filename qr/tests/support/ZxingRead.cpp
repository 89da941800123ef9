// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZxingRead.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>  // 2.3 on
#else
#include <ZXing/ZXVersion.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

// zxing-cpp before 1.4 (1.1 on Debian 11) gives the message as text only,
// through a guessed or hinted character set, and drops Shift JIS pairs it
// has no character for; its codewords, read and corrected, are exact, so
// there the message is taken from them (ISO/IEC 18004, 7.4).
#if ZXING_VERSION_MAJOR < 1 || (ZXING_VERSION_MAJOR == 1 && ZXING_VERSION_MINOR < 4)
#define KESTRUNE_ZXING_TEXT_ONLY 1
#include "IsoCapacity.h"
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
// The message in a symbol's data codewords: its segments one after another,
// up to the terminator or the end; nothing for a mode it does not know.
std::optional<std::string> MessageOfCodewords(const std::vector<std::uint8_t>& codewords,
                                              int level) {
  int version = 0;
  for (int v = 1; v <= 40 && version == 0; ++v) {
    if (StandardDataCodewords(v, level) == static_cast<int>(codewords.size())) version = v;
  }
  if (version == 0) return std::nullopt;
  const std::size_t bits = codewords.size() * 8;
  std::size_t at = 0;
  bool past = false;
  const auto take = [&](int n) {
    unsigned value = 0;
    for (int i = 0; i < n; ++i, ++at) {
      if (at >= bits) {
        past = true;
        return 0u;
      }
      value = value << 1 | ((codewords[at / 8] >> (7 - at % 8)) & 1u);
    }
    return value;
  };
  const int size = version <= 9 ? 0 : (version <= 26 ? 1 : 2);
  const char* const alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::string message;
  while (bits - at >= 4 && !past) {
    const unsigned mode = take(4);
    if (mode == 0) break;
    if (mode == 1) {
      for (unsigned left = take(CountBits('n', version)); left > 0 && !past;) {
        const unsigned digits = left >= 3 ? 3 : left;
        const std::string group = std::to_string(take(digits == 3 ? 10 : (digits == 2 ? 7 : 4)));
        message += std::string(digits - std::min<std::size_t>(digits, group.size()), '0') + group;
        left -= digits;
      }
    } else if (mode == 2) {
      for (unsigned left = take(CountBits('a', version)); left > 0 && !past;) {
        if (left >= 2) {
          const unsigned pair = take(11);
          message += alphanumeric[pair / 45 % 45];
          message += alphanumeric[pair % 45];
          left -= 2;
        } else {
          message += alphanumeric[take(6) % 45];
          left -= 1;
        }
      }
    } else if (mode == 4) {
      for (unsigned left = take(CountBits('b', version)); left > 0 && !past; --left) {
        message += static_cast<char>(take(8));
      }
    } else if (mode == 8) {
      const int countBits[] = {8, 10, 12};
      for (unsigned left = take(countBits[size]); left > 0 && !past; --left) {
        const unsigned value = take(13);
        unsigned code = (value / 0xC0) << 8 | value % 0xC0;
        code += code < 0x1F00 ? 0x8140 : 0xC140;
        message += static_cast<char>(code >> 8);
        message += static_cast<char>(code & 0xFF);
      }
    } else {
      return std::nullopt;
    }
  }
  if (past) return std::nullopt;
  return message;
}
#endif

}  // namespace

std::optional<QrRead> ReadQr(const unsigned char* lum, int width, int height) {
  ReaderOptions hints;
#ifdef KESTRUNE_ZXING_TEXT_ONLY
  hints.setFormats(ZXing::BarcodeFormat::QR_CODE);
#else
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
#endif
  hints.setTryHarder(false);
  hints.setTryRotate(false);
  const ZXing::ImageView view(lum, width, height, ZXing::ImageFormat::Lum);
  const auto result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
#ifdef KESTRUNE_ZXING_TEXT_ONLY
  const std::wstring wideLevel =
      result.metadata().getString(ZXing::ResultMetadata::ERROR_CORRECTION_LEVEL);
  const std::string level(wideLevel.begin(), wideLevel.end());
  const int levelNumber = level == "L" ? 1 : level == "M" ? 2 : level == "Q" ? 3 : 4;
  const auto& codewords = result.rawBytes();
  auto message = MessageOfCodewords(std::vector<std::uint8_t>(codewords.begin(), codewords.end()),
                                    levelNumber);
  if (!message) return std::nullopt;
  return QrRead{std::move(*message), level};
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
      // Integer division repeats each module `scale` times both ways: at scale 3, pixels 0 to 2
      // all show module 0.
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

bool ZxingReadsEverySymbol() {
#ifdef KESTRUNE_ZXING_TEXT_ONLY
  return false;
#else
  return true;
#endif
}

bool ZxingReadsEmptyMessages() {
  return ZXING_VERSION_MAJOR < 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR < 2);
}

}  // namespace kestrune::testing
