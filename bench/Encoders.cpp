#include "Encoders.h"

#include <qrencode.h>

#include <cstdint>
#include <qrcodegen.hpp>
#include <vector>

#include "clsQRCode.h"

namespace {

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

int Qrencode(const std::string& bytes) {
  QRcode* code =
      HasNul(bytes)
          ? QRcode_encodeData(static_cast<int>(bytes.size()),
                              reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M)
          : QRcode_encodeString(bytes.c_str(), 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1);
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
      return Qrencode(bytes);
    case Encoder::kQrcodegen:
      return Qrcodegen(bytes, -1);
    case Encoder::kQrcodegenMask0:
      return Qrcodegen(bytes, 0);
  }
  return 0;
}
