// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's standard streams as plain byte sources and sinks: file
// descriptors in the program, strings in the tests.  No iostreams, whose
// set-up (locales, the eight standard streams) every run would pay for.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end; -1 on a read error.
  virtual long Read(char* buffer, std::size_t size) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // All of `bytes`, or false when they cannot be written.
  virtual bool Write(std::string_view bytes) = 0;
};

// An open file descriptor, not closed here.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(std::string_view bytes) override;

 private:
  int fd_;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string text) : text_(std::move(text)) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  std::string text_;
  std::size_t at_ = 0;
};

class StringSink : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  std::string text;
};

// Reads from `in` until the end or until more than `limit` bytes are in
// `text`; false on a read error.
bool ReadUpTo(ByteSource& in, std::size_t limit, std::string& text);

}  // namespace kestrune
