// The encoder driver: version choice, padding, Reed-Solomon blocks and
// interleaving (ISO/IEC 18004, 7.4.10 and 7.6), then the symbol and picture.

#include "clsQRCode.h"

#include <new>
#include <vector>

#include "EcTables.h"

namespace {

// No input longer than this can fit: even all-numeric data costs 10 bits per
// 3 bytes, and version 40-L holds 23648 data bits.  Rejecting it up front
// keeps a huge clipboard text from costing a full segmentation pass.
constexpr std::int32_t kMaxEncodableBytes = 7089;

constexpr std::int32_t kClassFirst[3] = {1, 10, 27};
constexpr std::int32_t kClassLast[3] = {9, 26, 40};

// A lower bound of the data bits (terminator excluded) of any stream of
// data[0 .. n-1]: no mode carries a digit in less than 10/3 bits, another
// alphanumeric character in less than 11/2, a byte of a Kanji pair in less
// than 13/2 or any other byte in less than 8.  Counted in sixths of a bit.
std::int32_t LeastDataBits(const std::uint8_t* data, std::int32_t n) {
  std::int32_t sixths = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t cls = clsQRCode::CharClass(data[i]);
    if (cls == 1) {
      sixths += 20;
    } else if (cls == 2) {
      sixths += 33;
    } else if ((i > 0 && clsQRCode::IsKanjiPair(data[i - 1], data[i])) ||
               (i + 1 < n && clsQRCode::IsKanjiPair(data[i], data[i + 1]))) {
      sixths += 39;
    } else {
      sixths += 48;
    }
  }
  return sixths / 6;
}

}  // namespace

clsQRCode::clsQRCode() : field_(std::make_shared<clsFiniteField>()) {
  field_->Init(256, 285, 2);  // GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, alpha = 2
  for (std::int32_t level = 1; level <= 4; ++level) {
    for (std::int32_t v = 1; v <= 40; ++v) {
      blockCount_[level][v] = qrtables::kBlockCount[level - 1][v - 1];
      ecCodewords_[level][v] = qrtables::kEcCodewordsPerBlock[level - 1][v - 1];
    }
  }
  // Distances between alignment centres that reproduce ISO/IEC 18004, Annex E.
  for (std::int32_t v = 1; v <= 40; ++v) {
    std::int32_t s;
    if (v <= 6) {
      s = 255;
    } else if (v <= 13) {
      s = 2 * v + 2;
    } else if (v <= 20) {
      s = 2 * ((2 * v + 4) / 3);
    } else if (v <= 27) {
      s = (v + 2) & ~1;
    } else if (v <= 34) {
      s = 2 * (v / 3) + 6;
    } else {
      s = 2 * (v / 3) + 2;
    }
    alignSpacing_[v] = static_cast<std::uint8_t>(s);
  }
  for (std::int32_t i = 0; i < 18; ++i) bitWeight_[i] = 1 << i;
}

std::int32_t clsQRCode::DataCapacity(std::int32_t v, std::int32_t level) const {
  return CodewordCount(v) - BlockCount(level, v) * EcCodewords(level, v);
}

mdlFakeBarCode::PicturePtr clsQRCode::Encode(const std::uint8_t* data, std::int32_t length,
                                             std::int32_t version, std::int32_t ecLevel,
                                             std::int32_t mask) {
  // The window has no error handler: the only thing that can fail here is
  // memory for the working buffers, and that too is just "no picture".
  try {
    const auto symbol = MakeSymbol(data, length, version, ecLevel, mask, false);
    if (!symbol) return nullptr;
    const std::int32_t side = symbol->Side() + 3;
    return mdlFakeBarCode::MatrixToPicture(symbol->matrix.data(), side, side, 4, 4, 1, 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<clsQRCode::Symbol> clsQRCode::EncodeSymbol(const std::uint8_t* data,
                                                         std::int32_t length, std::int32_t version,
                                                         std::int32_t ecLevel, std::int32_t mask) {
  return MakeSymbol(data, length, version, ecLevel, mask, true);
}

std::optional<clsQRCode::Symbol> clsQRCode::MakeSymbol(const std::uint8_t* data,
                                                       std::int32_t length, std::int32_t version,
                                                       std::int32_t ecLevel, std::int32_t mask,
                                                       bool listSegments) {
  if (ecLevel < 1 || ecLevel > 4) ecLevel = 2;
  if (version < 0) return std::nullopt;
  if (length < 0 || data == nullptr) length = 0;
  if (length > kMaxEncodableBytes) return std::nullopt;

  // Version: the measured length depends only on the version class, so one
  // measurement per class serves every version in it.
  std::int32_t v = 0;
  std::int32_t measured = 0;
  auto fits = [&](std::int32_t candidate, std::int32_t bits) {
    return 8 * DataCapacity(candidate, ecLevel) >= bits - 4;
  };
  if (version == 0 || version > 40) {
    const std::int32_t leastBits = LeastDataBits(data, length);
    for (int cls = 0; cls < 3 && v == 0; ++cls) {
      // A class whose largest version cannot hold even the cheapest
      // conceivable stream is not measured: the search would reject it.
      if (leastBits > 8 * DataCapacity(kClassLast[cls], ecLevel)) continue;
      measured = BuildDataBits(nullptr, data, length, kClassFirst[cls], true);
      for (std::int32_t c = kClassFirst[cls]; c <= kClassLast[cls]; ++c) {
        if (fits(c, measured)) {
          v = c;
          break;
        }
      }
    }
    if (v == 0) return std::nullopt;
  } else {
    measured = BuildDataBits(nullptr, data, length, version, true);
    if (!fits(version, measured)) return std::nullopt;
    v = version;
  }

  // Data stream, terminator (cut where it does not fit) and pad codewords.
  std::vector<std::uint8_t> dataBits(kBitBufferSize);
  const std::int32_t written = BuildDataBits(dataBits.data(), data, length, v, false);
  if (written != measured || written > kBitBufferSize) return std::nullopt;
  const std::int32_t capacity = DataCapacity(v, ecLevel);
  const std::int32_t capacityBits = 8 * capacity;
  if (written < capacityBits) {
    std::int32_t pos = written;
    while (pos % 8 != 0) dataBits[pos++] = 0;
    for (std::uint32_t pad = 0xEC; pos < capacityBits; pad ^= 0xEC ^ 0x11) {
      for (int b = 7; b >= 0; --b) dataBits[pos++] = (pad >> b) & 1;
    }
  }

  // Blocks: the first `shortBlocks` hold one data codeword less than the rest.
  const std::int32_t blocks = BlockCount(ecLevel, v);
  const std::int32_t ecLength = EcCodewords(ecLevel, v);
  const std::int32_t longLength = (capacity + blocks - 1) / blocks;
  const std::int32_t shortBlocks = capacity % blocks != 0 ? blocks - capacity % blocks : 0;
  const std::int32_t total = CodewordCount(v);

  if (!coder_) coder_ = std::make_unique<clsReedSolomon>();
  coder_->Setup(longLength, ecLength, field_, 0, 0);

  std::vector<std::uint8_t> codewordBits(kBitBufferSize);
  std::vector<std::uint8_t> codewords(static_cast<std::size_t>(total));
  std::int32_t block[kBlockBufferSize];
  std::int32_t next = 0;  // first data codeword of the current block
  for (std::int32_t j = 0; j < blocks; ++j) {
    const bool isShort = j < shortBlocks;
    const std::int32_t count = isShort ? longLength - 1 : longLength;
    const std::int32_t top = longLength + ecLength - 1;
    block[top] = 0;
    for (std::int32_t k = 0; k < count; ++k) {
      const std::uint8_t* b = &dataBits[static_cast<std::size_t>(next + k) * 8];
      const std::int32_t cw = (b[0] << 7) | (b[1] << 6) | (b[2] << 5) | (b[3] << 4) | (b[4] << 3) |
                              (b[5] << 2) | (b[6] << 1) | b[7];
      block[(isShort ? top - 1 : top) - k] = cw;
      const std::int32_t position =
          k < longLength - 1 ? k * blocks + j : (longLength - 1) * blocks + (j - shortBlocks);
      codewords[position] = static_cast<std::uint8_t>(cw);
    }
    coder_->EncodeBlock(block);
    for (std::int32_t e = 0; e < ecLength; ++e) {
      codewords[capacity + e * blocks + j] = static_cast<std::uint8_t>(block[ecLength - 1 - e]);
    }
    next += count;
  }
  for (std::int32_t p = 0; p < total; ++p) {
    for (int b = 0; b < 8; ++b)
      codewordBits[static_cast<std::size_t>(p) * 8 + b] = (codewords[p] >> (7 - b)) & 1;
  }

  // Symbol: function patterns, data placement, mask, merge, information.
  const std::int32_t n = SymbolSize(v);
  const std::int32_t stride = n + 3;
  std::vector<std::uint8_t> function(static_cast<std::size_t>(stride) * stride);
  std::vector<std::uint8_t> dataMatrix(static_cast<std::size_t>(n) * n);
  DrawFunctionPatterns(function.data(), v);
  PlaceCodewords(dataMatrix.data(), function.data(), v, codewordBits.data(), 8 * total);
  const std::int32_t maskUsed = ApplyMask(dataMatrix.data(), n, mask);
  for (std::int32_t y = 0; y < n; ++y) {
    std::uint8_t* frow = &function[static_cast<std::size_t>(y) * stride];
    const std::uint8_t* drow = &dataMatrix[static_cast<std::size_t>(y) * n];
    for (std::int32_t x = 0; x < n; ++x) {
      // Both cells are read whatever f is: a loop without branches.
      const std::uint8_t f = frow[x];
      const std::uint8_t d = drow[x];
      frow[x] = (f != 0 ? f : d) & 1;
    }
  }
  if (v >= 7) WriteVersionInfo(function.data(), v);
  WriteFormatInfo(function.data(), v, ecLevel, maskUsed);

  Symbol symbol;
  symbol.version = v;
  symbol.ecLevel = ecLevel;
  symbol.mask = maskUsed;
  symbol.dataBits = written;
  if (listSegments) symbol.segments = PlanSegments(data, length, v);
  symbol.codewords = std::move(codewords);
  symbol.matrix = std::move(function);
  return symbol;
}
