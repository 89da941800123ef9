// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of TDS 7.4 as the test server reads and writes them: packet
// framing, little-endian integers, the length-prefixed UTF-16 strings, and
// the tokens of a server's reply.  Written from Microsoft's published
// protocol description; only what a SQL Server sends the board's driver.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace kestrune::testing::tds {

// Packet types.
inline constexpr std::uint8_t kSqlBatch = 0x01;
inline constexpr std::uint8_t kRpc = 0x03;
inline constexpr std::uint8_t kReply = 0x04;
inline constexpr std::uint8_t kAttention = 0x06;
inline constexpr std::uint8_t kTransaction = 0x0E;
inline constexpr std::uint8_t kLogin7 = 0x10;
inline constexpr std::uint8_t kPrelogin = 0x12;

// DONE status bits.
inline constexpr std::uint16_t kDoneMore = 0x0001;
inline constexpr std::uint16_t kDoneError = 0x0002;
inline constexpr std::uint16_t kDoneInTransaction = 0x0004;
inline constexpr std::uint16_t kDoneCount = 0x0010;
inline constexpr std::uint16_t kDoneAttention = 0x0020;

// DONE's current command.
inline constexpr std::uint16_t kCommandSelect = 0xC1;
inline constexpr std::uint16_t kCommandUpdate = 0xC5;

// Column and parameter types.
inline constexpr std::uint8_t kIntN = 0x26;
inline constexpr std::uint8_t kInt1 = 0x30;
inline constexpr std::uint8_t kBit = 0x32;
inline constexpr std::uint8_t kInt2 = 0x34;
inline constexpr std::uint8_t kInt4 = 0x38;
inline constexpr std::uint8_t kInt8 = 0x7F;
inline constexpr std::uint8_t kBitN = 0x68;
inline constexpr std::uint8_t kText = 0x23;
inline constexpr std::uint8_t kNText = 0x63;
inline constexpr std::uint8_t kBigVarBinary = 0xA5;
inline constexpr std::uint8_t kBigVarChar = 0xA7;
inline constexpr std::uint8_t kBigChar = 0xAF;
inline constexpr std::uint8_t kNVarChar = 0xE7;
inline constexpr std::uint8_t kNChar = 0xEF;

// Chinese_PRC_CI_AS, the collation of a database made for Chinese text.
inline constexpr char kCollation[5] = {0x04, 0x08, char(0xD0), 0x00, 0x00};

// Reads a request's body; every read past the end sets Failed() and
// gives zeros.
class Reader {
 public:
  explicit Reader(const QByteArray& data, int at = 0) : data_(data), at_(at) {}

  bool Failed() const { return failed_; }
  int At() const { return at_; }
  int Left() const { return int(data_.size()) - at_; }
  void Skip(int bytes);
  void Seek(int at);

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::uint64_t U64();
  QByteArray Bytes(int count);
  // `units` UTF-16 code units.
  QString Utf16(int units);
  // A string after a one- or two-byte count of code units.
  QString BVarChar() { return Utf16(U8()); }
  QString UsVarChar() { return Utf16(U16()); }

 private:
  bool Need(int bytes);

  const QByteArray& data_;
  int at_;
  bool failed_ = false;
};

// Builds a token stream.
class Writer {
 public:
  QByteArray& Data() { return data_; }

  Writer& U8(unsigned value);
  Writer& U16(unsigned value);
  Writer& U32(std::uint32_t value);
  Writer& U64(std::uint64_t value);
  Writer& Raw(const QByteArray& bytes);
  Writer& Utf16(const QString& text);
  Writer& BVarChar(const QString& text);
  Writer& UsVarChar(const QString& text);

  // ENVCHANGE with string values (database, language, packet size).
  Writer& EnvChange(int type, const QString& now, const QString& before);
  // ENVCHANGE with binary values (collation, transaction descriptors).
  Writer& EnvChangeBytes(int type, const QByteArray& now, const QByteArray& before);
  // INFO (0xAB) or ERROR (0xAA).
  Writer& Message(bool error, int number, int state, int severity, const QString& text,
                  const QString& server, const QString& procedure = {}, int line = 1);
  Writer& LoginAck(const QString& program);
  Writer& Done(std::uint8_t token, std::uint16_t status, std::uint16_t command, std::uint64_t rows);
  Writer& ReturnStatus(std::int32_t value);
  // RETURNVALUE of an int OUTPUT parameter.
  Writer& ReturnInt(int ordinal, const QString& name, std::optional<std::int32_t> value);

 private:
  QByteArray data_;
};

// Splits a message into packets of at most `packetSize` bytes.
QByteArray Packets(std::uint8_t type, const QByteArray& message, int packetSize);

}  // namespace kestrune::testing::tds
