// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our encoder and the peers it is measured against, behind one call.  Every
// call makes one complete symbol at level M with the version chosen
// automatically, and releases it again, so a timing covers the whole job.

#include <array>
#include <string>

enum class Encoder {
  kOurs,            // clsQRCode::Encode, mask 0, picture included
  kQrencode,        // libqrencode, automatic modes, automatic mask
  kQrencodeMask0,   // the same with mask 0 fixed: the work our encoder does
  kQrcodegen,       // qrcodegen makeSegments + encodeSegments, automatic mask
  kQrcodegenMask0,  // the same with mask 0 fixed: the work our encoder does
};

inline constexpr std::array<Encoder, 5> kEncoders = {Encoder::kOurs, Encoder::kQrencode,
                                                     Encoder::kQrencodeMask0, Encoder::kQrcodegen,
                                                     Encoder::kQrcodegenMask0};

// Short name for tables and the command line: ours, qrencode, qrencode-m0,
// qrcodegen, qrcodegen-m0.
const char* EncoderName(Encoder which);

// Encodes `bytes` once; returns the version of the symbol, 0 when the
// encoder made none.  Texts with a NUL byte go to the peers' binary entry
// points (their text functions stop at the NUL).
int EncodeWith(Encoder which, const std::string& bytes);
