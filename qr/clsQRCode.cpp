// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder driver: version choice, padding, Reed-Solomon blocks and
// interleaving (ISO/IEC 18004, 7.4.10 and 7.6), then the symbol and picture.

#include "clsQRCode.h"

#include <limits>
#include <new>
#include <vector>

#include "BitBuffer.h"
#include "DataSegmentation.h"
#include "EcTables.h"
#include "SymbolMatrix.h"

namespace kestrune {

namespace {

constexpr std::int32_t kClassFirst[3] = {1, 10, 27};
constexpr std::int32_t kClassLast[3] = {9, 26, 40};

// The largest symbol: version 40, 3706 codewords, a function matrix of side
// 177 + 3.
constexpr std::int32_t kLargestCodewordCount = 3706;
constexpr std::int32_t kLargestStride = 180;

static_assert(clsQRCode::kBitBufferSize == BitBuffer::kSize);

}  // namespace

clsQRCode::clsQRCode() : field_(std::make_shared<clsFiniteField>()) {
  field_->Init(256, 285, 2);  // GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, alpha = 2
  for (std::int32_t level = 1; level <= 4; ++level) {
    for (std::int32_t v = 1; v <= 40; ++v) {
      blockCount_[level][v] = qrtables::kBlockCount[level - 1][v - 1];
      ecCodewords_[level][v] = qrtables::kEcCodewordsPerBlock[level - 1][v - 1];
      dataCapacity_[level][v] = static_cast<std::int16_t>(
          CodewordCount(v) - blockCount_[level][v] * ecCodewords_[level][v]);
    }
  }
  for (std::int32_t i = 0; i < 18; ++i) bitWeight_[i] = 1 << i;
}

std::int32_t clsQRCode::DataModuleCount(std::int32_t v) {
  return SymbolMatrix::DataModuleCount(v);
}

std::int32_t clsQRCode::AlignSpacing(std::int32_t v) const {
  return SymbolMatrix::AlignSpacing(v);
}

mdlFakeBarCode::PicturePtr clsQRCode::Encode(const std::uint8_t* data, std::int32_t length,
                                             std::int32_t version, std::int32_t ecLevel,
                                             std::int32_t mask) {
  // The window has no error handler: the only thing that can fail here is
  // memory for the picture, and that too is just "no picture".
  try {
    // On the stack and not cleared: written whole.
    std::uint8_t codewords[kLargestCodewordCount];
    std::vector<std::uint8_t> pixels;
    const auto made =
        MakeSymbol(data, length, version, ecLevel, mask, codewords, nullptr, &pixels, nullptr);
    if (!made) return nullptr;
    const std::int32_t side = SymbolSize(made->fit.version) + 8;
    // The picture and its count in one allocation.
    return std::make_shared<const mdlFakeBarCode::Picture>(side, side, std::move(pixels));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

mdlFakeBarCode::PicturePtr clsQRCode::Encode(std::span<const std::uint8_t> data,
                                             std::int32_t version, std::int32_t ecLevel,
                                             std::int32_t mask) {
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return nullptr;  // far beyond any symbol's capacity
  }
  return Encode(data.data(), static_cast<std::int32_t>(data.size()), version, ecLevel, mask);
}

std::optional<clsQRCode::Symbol> clsQRCode::EncodeSymbol(const std::uint8_t* data,
                                                         std::int32_t length, std::int32_t version,
                                                         std::int32_t ecLevel, std::int32_t mask) {
  std::vector<std::uint8_t> codewords(kLargestCodewordCount);
  std::vector<std::uint8_t> matrix(kLargestStride * kLargestStride);
  Symbol symbol;
  const auto made = MakeSymbol(data, length, version, ecLevel, mask, codewords.data(),
                               matrix.data(), nullptr, &symbol.segments);
  if (!made) return std::nullopt;
  symbol.version = made->fit.version;
  symbol.ecLevel = ecLevel < 1 || ecLevel > 4 ? 2 : ecLevel;
  symbol.mask = made->mask;
  symbol.dataBits = made->fit.dataBits;
  const std::int32_t stride = symbol.Side() + 3;
  codewords.resize(static_cast<std::size_t>(CodewordCount(symbol.version)));
  matrix.resize(static_cast<std::size_t>(stride) * stride);
  symbol.codewords = std::move(codewords);
  symbol.matrix = std::move(matrix);
  return symbol;
}

std::int32_t clsQRCode::BuildDataBits(std::uint8_t* bits, const std::uint8_t* data, std::int32_t n,
                                      std::int32_t version, bool measureOnly) const {
  DataSegmentation segmentation(data, n);
  const std::int32_t count = segmentation.Measure(version);
  if (bits == nullptr) return count;
  const bool empty = n <= 0 || data == nullptr;
  if (!measureOnly || empty) segmentation.Write(bits);
  return count;
}

std::optional<clsQRCode::Made> clsQRCode::MakeSymbol(const std::uint8_t* data, std::int32_t length,
                                                     std::int32_t version, std::int32_t ecLevel,
                                                     std::int32_t mask, std::uint8_t* codewords,
                                                     std::uint8_t* matrix,
                                                     std::vector<std::uint8_t>* pixels,
                                                     std::vector<Segment>* segments) {
  if (ecLevel < 1 || ecLevel > 4) ecLevel = 2;
  if (version < 0) return std::nullopt;
  if (length < 0 || data == nullptr) length = 0;
  // A huge clipboard text costs no segmentation pass.
  if (length > kMaxDataBytes) return std::nullopt;

  DataSegmentation segmentation(data, length);
  segmentation.SetByteModeOnly(byteModeOnly_);
  const std::optional<Fit> fit = ChooseVersion(segmentation, version, ecLevel);
  if (!fit) return std::nullopt;
  if (!BuildCodewords(segmentation, *fit, ecLevel, codewords)) return std::nullopt;
  const std::int32_t used =
      pixels != nullptr
          ? SymbolMatrix::BuildPicture(*pixels, fit->version, ecLevel, codewords, mask)
          : SymbolMatrix::BuildSymbol(matrix, fit->version, ecLevel, codewords, mask);
  if (segments != nullptr) *segments = segmentation.Segments();
  return Made{*fit, used};
}

std::optional<clsQRCode::Fit> clsQRCode::ChooseVersion(DataSegmentation& segmentation,
                                                       std::int32_t version,
                                                       std::int32_t ecLevel) const {
  // The data bits proper (the terminator excluded) must fit the capacity.
  auto fits = [&](std::int32_t candidate, std::int32_t bits) {
    return 8 * DataCapacity(candidate, ecLevel) >= bits - 4;
  };
  if (version >= 1 && version <= 40) {
    const std::int32_t measured = segmentation.Measure(version);
    if (!fits(version, measured)) return std::nullopt;
    return Fit{version, measured};
  }
  // The measured length depends only on the version class, so one
  // measurement per class serves every version in it.
  // Counting stops past the capacity of the middle class: a text too long
  // for the largest class too is then measured there before it is refused.
  // The bound is at most 8 bits a byte: for a text of no more bytes than
  // the first class's largest version holds codewords it skips no class.
  const std::int32_t leastBits =
      segmentation.Length() <= DataCapacity(kClassLast[0], ecLevel)
          ? 0
          : segmentation.LeastDataBits(8 * DataCapacity(kClassLast[1], ecLevel));
  for (int cls = 0; cls < 3; ++cls) {
    // A class whose largest version cannot hold even the cheapest
    // conceivable stream is not measured: the search would reject it.
    if (leastBits > 8 * DataCapacity(kClassLast[cls], ecLevel)) continue;
    const std::int32_t measured = segmentation.Measure(kClassFirst[cls]);
    for (std::int32_t v = kClassFirst[cls]; v <= kClassLast[cls]; ++v) {
      if (fits(v, measured)) return Fit{v, measured};
    }
  }
  return std::nullopt;
}

bool clsQRCode::BuildCodewords(const DataSegmentation& segmentation, const Fit& fit,
                               std::int32_t ecLevel, std::uint8_t* codewords) {
  const std::int32_t v = fit.version;
  // Data stream, terminator (cut where it does not fit) and pad codewords,
  // eight bits to a byte.  On the stack and not cleared: every byte is
  // written before it is read.
  std::uint8_t data[kBitBufferSize / 8];
  const std::int32_t written = segmentation.WritePacked(data);
  if (written != fit.dataBits || written > kBitBufferSize) return false;
  const std::int32_t capacity = DataCapacity(v, ecLevel);
  std::uint8_t pad = 0xEC;
  for (std::int32_t k = (written + 7) / 8; k < capacity; ++k, pad ^= 0xEC ^ 0x11) data[k] = pad;

  // Blocks: the first `shortBlocks` hold one data codeword less than the rest.
  const std::int32_t blocks = BlockCount(ecLevel, v);
  const std::int32_t ecLength = EcCodewords(ecLevel, v);
  const std::int32_t longLength = (capacity + blocks - 1) / blocks;
  const std::int32_t shortBlocks = capacity % blocks != 0 ? blocks - capacity % blocks : 0;

  // The field is handed over once; later set-ups keep it (and spare the
  // shared pointer's count).
  if (!coder_) {
    coder_ = std::make_unique<clsReedSolomon>();
    coder_->Setup(longLength, ecLength, field_, 0, 0);
  } else if (coder_->DataLength() != longLength || coder_->EcLength() != ecLength) {
    // Set up again only for other block lengths: the same arguments would
    // build the same generator.
    coder_->Setup(longLength, ecLength, nullptr, 0, 0);
  }

  // The blocks divided straight from the data bytes, the short ones (one
  // after another at the start of the data) together and the long ones
  // together (a short block is a long one whose leading coefficient is 0,
  // which changes nothing); then every block's codewords dealt out: the
  // k-th data codeword of every block after the (k-1)-th, short blocks left
  // out at the last, then the EC codewords.
  std::uint8_t ec[kLargestCodewordCount];
  coder_->EncodeBlocks(data, shortBlocks, longLength - 1, ec);
  coder_->EncodeBlocks(data + shortBlocks * (longLength - 1), blocks - shortBlocks, longLength,
                       ec + shortBlocks * ecLength);
  std::int32_t next = 0;  // first data codeword of the current block
  for (std::int32_t j = 0; j < blocks; ++j) {
    const std::int32_t count = j < shortBlocks ? longLength - 1 : longLength;
    const std::uint8_t* const block = data + next;
    std::uint8_t* out = codewords + j;
    for (std::int32_t k = 0; k < longLength - 1; ++k, out += blocks) *out = block[k];
    if (count == longLength) {
      codewords[(longLength - 1) * blocks + (j - shortBlocks)] = block[count - 1];
    }
    const std::uint8_t* const own = ec + j * ecLength;
    out = codewords + capacity + j;
    for (std::int32_t e = 0; e < ecLength; ++e, out += blocks) *out = own[e];
    next += count;
  }
  return true;
}

}  // namespace kestrune
