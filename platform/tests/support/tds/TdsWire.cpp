// SPDX-License-Identifier: GPL-3.0-or-later
#include "TdsWire.h"

#include <algorithm>

namespace kestrune::testing::tds {

bool Reader::Need(int bytes) {
  if (failed_ || bytes < 0 || bytes > Left()) {
    failed_ = true;
    return false;
  }
  return true;
}

void Reader::Skip(int bytes) {
  if (Need(bytes)) at_ += bytes;
}

void Reader::Seek(int at) {
  if (at < 0 || at > data_.size()) {
    failed_ = true;
    return;
  }
  at_ = at;
}

std::uint8_t Reader::U8() {
  if (!Need(1)) return 0;
  return std::uint8_t(data_[at_++]);
}

std::uint16_t Reader::U16() {
  const std::uint16_t low = U8();
  return std::uint16_t(low | (U8() << 8));
}

std::uint32_t Reader::U32() {
  const std::uint32_t low = U16();
  return low | (std::uint32_t(U16()) << 16);
}

std::uint64_t Reader::U64() {
  const std::uint64_t low = U32();
  return low | (std::uint64_t(U32()) << 32);
}

QByteArray Reader::Bytes(int count) {
  if (!Need(count)) return {};
  const QByteArray bytes = data_.mid(at_, count);
  at_ += count;
  return bytes;
}

QString Reader::Utf16(int units) {
  const QByteArray bytes = Bytes(units * 2);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

Writer& Writer::U8(unsigned value) {
  data_.append(char(value & 0xFF));
  return *this;
}

Writer& Writer::U16(unsigned value) {
  return U8(value).U8(value >> 8);
}

Writer& Writer::U32(std::uint32_t value) {
  return U16(value & 0xFFFF).U16(value >> 16);
}

Writer& Writer::U64(std::uint64_t value) {
  return U32(std::uint32_t(value)).U32(std::uint32_t(value >> 32));
}

Writer& Writer::Raw(const QByteArray& bytes) {
  data_.append(bytes);
  return *this;
}

Writer& Writer::Utf16(const QString& text) {
  data_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return *this;
}

Writer& Writer::BVarChar(const QString& text) {
  return U8(unsigned(text.size())).Utf16(text);
}

Writer& Writer::UsVarChar(const QString& text) {
  return U16(unsigned(text.size())).Utf16(text);
}

Writer& Writer::EnvChange(int type, const QString& now, const QString& before) {
  U8(0xE3).U16(unsigned(1 + 1 + now.size() * 2 + 1 + before.size() * 2)).U8(unsigned(type));
  return BVarChar(now).BVarChar(before);
}

Writer& Writer::EnvChangeBytes(int type, const QByteArray& now, const QByteArray& before) {
  U8(0xE3).U16(unsigned(1 + 1 + now.size() + 1 + before.size())).U8(unsigned(type));
  return U8(unsigned(now.size())).Raw(now).U8(unsigned(before.size())).Raw(before);
}

Writer& Writer::Message(bool error, int number, int state, int severity, const QString& text,
                        const QString& server, const QString& procedure, int line) {
  const int length = 4 + 1 + 1 + 2 + int(text.size()) * 2 + 1 + int(server.size()) * 2 + 1 +
                     int(procedure.size()) * 2 + 4;
  U8(error ? 0xAA : 0xAB).U16(unsigned(length)).U32(std::uint32_t(number));
  U8(unsigned(state)).U8(unsigned(severity));
  return UsVarChar(text).BVarChar(server).BVarChar(procedure).U32(std::uint32_t(line));
}

Writer& Writer::LoginAck(const QString& program) {
  U8(0xAD).U16(unsigned(1 + 4 + 1 + program.size() * 2 + 4));
  // The interface (T-SQL), then the TDS version, most significant byte first.
  U8(1).U8(0x74).U8(0x00).U8(0x00).U8(0x04);
  // The server's version, 16.0.1000.
  return BVarChar(program).U8(16).U8(0).U8(1000 >> 8).U8(1000 & 0xFF);
}

Writer& Writer::Done(std::uint8_t token, std::uint16_t status, std::uint16_t command,
                     std::uint64_t rows) {
  return U8(token).U16(status).U16(command).U64(rows);
}

Writer& Writer::ReturnStatus(std::int32_t value) {
  return U8(0x79).U32(std::uint32_t(value));
}

Writer& Writer::ReturnInt(int ordinal, const QString& name, std::optional<std::int32_t> value) {
  U8(0xAC).U16(unsigned(ordinal)).BVarChar(name);
  // An OUTPUT parameter, no user type, nullable; int as INTN of 4 bytes.
  U8(0x01).U32(0).U16(0x0001).U8(kIntN).U8(4);
  if (!value) return U8(0);
  return U8(4).U32(std::uint32_t(*value));
}

QByteArray Packets(std::uint8_t type, const QByteArray& message, int packetSize) {
  const int room = std::max(512, packetSize) - 8;
  QByteArray out;
  out.reserve(message.size() + (message.size() / room + 1) * 8);
  int at = 0;
  std::uint8_t number = 1;
  do {
    const int size = std::min<int>(room, int(message.size()) - at);
    const bool last = at + size >= message.size();
    const int length = size + 8;
    out.append(char(type)).append(char(last ? 0x01 : 0x00));
    out.append(char(length >> 8)).append(char(length & 0xFF));
    // SPID 0, the packet's number, window 0.
    out.append(char(0)).append(char(0)).append(char(number++)).append(char(0));
    out.append(message.constData() + at, size);
    at += size;
  } while (at < message.size());
  return out;
}

}  // namespace kestrune::testing::tds
