// SPDX-License-Identifier: GPL-3.0-or-later
#include "Encoders.h"

#include <qrencode.h>

#include <cstdint>
#include <qrcodegen.hpp>
#include <vector>

#include "clsQRCode.h"

namespace {

using kestrune::clsQRCode;

int Ours(const std::string& bytes) {
  // One encoder object for the program's life, as the QR window keeps it.
  static clsQRCode qr;
  const auto picture = qr.Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                 static_cast<std::int32_t>(bytes.size()), 0, 2, -1);
  return picture ? (picture->Width() - 25) / 4 : 0;
}

bool HasNul(const std::string& bytes) {
  return bytes.find('\0') != std::string::npos;
}

// Exported by libqrencode but left out of its public header: the encoding of
// a prepared input with a given mask (-1 scores all eight), and the string
// splitter that QRcode_encodeString runs before it.  Calling them ourselves
// lets one path serve both the default and the fixed-mask measurement.
extern "C" QRcode* QRcode_encodeMask(QRinput* input, int mask);
extern "C" int Split_splitStringToQRinput(const char* string, QRinput* input, QRencodeMode hint,
                                          int casesensitive);

// What QRcode_encodeString (or QRcode_encodeData for a text with a NUL) does,
// with the mask chosen by the caller.
int Qrencode(const std::string& bytes, int mask) {
  QRinput* input = QRinput_new2(0, QR_ECLEVEL_M);
  if (input == nullptr) return 0;
  const int split = HasNul(bytes)
                        ? QRinput_append(input, QR_MODE_8, static_cast<int>(bytes.size()),
                                         reinterpret_cast<const unsigned char*>(bytes.data()))
                        : Split_splitStringToQRinput(bytes.c_str(), input, QR_MODE_KANJI, 1);
  QRcode* code = split < 0 ? nullptr : QRcode_encodeMask(input, mask);
  QRinput_free(input);
  if (code == nullptr) return 0;
  const int version = code->version;
  QRcode_free(code);
  return version;
}

int Qrcodegen(const std::string& bytes, int mask) {
  try {
    const std::vector<qrcodegen::QrSegment> segments =
        HasNul(bytes) ? std::vector<qrcodegen::QrSegment>{qrcodegen::QrSegment::makeBytes(
                            std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}
                      : qrcodegen::QrSegment::makeSegments(bytes.c_str());
    // boostEcl off: level M stays M, as for the other encoders.
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
        segments, qrcodegen::QrCode::Ecc::MEDIUM, 1, 40, mask, false);
    return code.getVersion();
  } catch (const std::exception&) {
    return 0;  // data too long
  }
}

}  // namespace

const char* EncoderName(Encoder which) {
  switch (which) {
    case Encoder::kOurs:
      return "ours";
    case Encoder::kQrencode:
      return "qrencode";
    case Encoder::kQrencodeMask0:
      return "qrencode-m0";
    case Encoder::kQrcodegen:
      return "qrcodegen";
    case Encoder::kQrcodegenMask0:
      return "qrcodegen-m0";
  }
  return "?";
}

int EncodeWith(Encoder which, const std::string& bytes) {
  switch (which) {
    case Encoder::kOurs:
      return Ours(bytes);
    case Encoder::kQrencode:
      return Qrencode(bytes, -1);
    case Encoder::kQrencodeMask0:
      return Qrencode(bytes, 0);
    case Encoder::kQrcodegen:
      return Qrcodegen(bytes, -1);
    case Encoder::kQrcodegenMask0:
      return Qrcodegen(bytes, 0);
  }
  return 0;
}
