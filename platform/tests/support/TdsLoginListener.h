// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loopback server that speaks just enough TDS to be sent a login: it
// answers the client's pre-login with "no encryption", reads the LOGIN7
// record, undoes the password's obfuscation (each byte XOR 0xA5, then its
// nibbles swapped back), keeps what it received and closes the connection,
// so the login fails on the client's side.  Listens on 127.0.0.1 at a free
// port; connections are served one at a time on a thread of its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrune::testing {

class TdsLoginListener {
 public:
  // What one LOGIN7 record held.
  struct Login {
    QString clientHost;
    QString user;
    QString password;
    QString application;
    QString server;  // the server name the client was given
    QString database;
    int port = 0;  // where it was received
  };

  TdsLoginListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(fd_, 16) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
      thread_ = std::thread([this] { Serve(); });
    }
  }
  ~TdsLoginListener() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);  // wakes accept()
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  TdsLoginListener(const TdsLoginListener&) = delete;
  TdsLoginListener& operator=(const TdsLoginListener&) = delete;

  int Port() const { return port_; }
  // Connections accepted so far, and the logins they sent.
  int Connections() const {
    const std::lock_guard lock(mutex_);
    return connections_;
  }
  std::vector<Login> Logins() const {
    const std::lock_guard lock(mutex_);
    return logins_;
  }

 private:
  struct Packet {
    std::uint8_t type = 0;
    QByteArray body;
  };

  static bool ReadExactly(int fd, char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t got = recv(fd, data, size, 0);
      if (got <= 0) return false;
      data += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  // One message, however many packets it spans.
  static bool ReadMessage(int fd, Packet& message) {
    for (;;) {
      char header[8];
      if (!ReadExactly(fd, header, sizeof(header))) return false;
      const int length = (std::uint8_t(header[2]) << 8) | std::uint8_t(header[3]);
      if (length < 8) return false;
      QByteArray body(length - 8, '\0');
      if (!ReadExactly(fd, body.data(), static_cast<std::size_t>(body.size()))) return false;
      message.type = std::uint8_t(header[0]);
      message.body += body;
      if (header[1] & 0x01) return true;  // end of message
    }
  }

  static void SendPreloginReply(int fd) {
    // VERSION (token 0, 6 bytes), ENCRYPTION (token 1, 1 byte: not
    // supported), terminator; data after the 11-byte option table.
    const unsigned char options[] = {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00,
                                     0x01, 0xFF, 0x10, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x02};
    QByteArray packet;
    const int length = 8 + int(sizeof(options));
    packet.append(char(0x04)).append(char(0x01));
    packet.append(char(length >> 8)).append(char(length & 0xFF));
    packet.append(4, '\0');
    packet.append(reinterpret_cast<const char*>(options), sizeof(options));
    send(fd, packet.constData(), static_cast<std::size_t>(packet.size()), MSG_NOSIGNAL);
  }

  static int Word(const QByteArray& body, int at) {
    if (at + 2 > body.size()) return 0;
    return std::uint8_t(body[at]) | (std::uint8_t(body[at + 1]) << 8);
  }

  // The UCS-2 string whose offset and length in characters stand at `at`.
  static QString Field(const QByteArray& body, int at, bool password = false) {
    const int offset = Word(body, at);
    const int bytes = Word(body, at + 2) * 2;
    if (offset + bytes > body.size()) return QString();
    QByteArray raw = body.mid(offset, bytes);
    if (password) {
      for (char& c : raw) {
        const std::uint8_t x = std::uint8_t(c) ^ 0xA5;
        c = char(((x << 4) & 0xF0) | (x >> 4));
      }
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
  }

  void Serve() {
    for (;;) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      {
        const std::lock_guard lock(mutex_);
        ++connections_;
      }
      timeval timeout{10, 0};
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
      Packet message;
      if (ReadMessage(client, message) && message.type == 0x12) {
        SendPreloginReply(client);
        Packet login;
        if (ReadMessage(client, login) && login.type == 0x10 && login.body.size() >= 94) {
          const Login received{Field(login.body, 36),
                               Field(login.body, 40),
                               Field(login.body, 44, true),
                               Field(login.body, 48),
                               Field(login.body, 52),
                               Field(login.body, 68),
                               port_};
          const std::lock_guard lock(mutex_);
          logins_.push_back(received);
        }
      }
      close(client);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  int connections_ = 0;
  std::vector<Login> logins_;
};

}  // namespace kestrune::testing
