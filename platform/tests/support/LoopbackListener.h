// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TCP socket listening on 127.0.0.1 at a free port.  Left alone it never
// accepts: a client's handshake completes in the kernel and then nothing
// ever arrives, the way a hung server behaves; a test server accept()s on
// Fd() itself.  Close() leaves a port that refuses: it is still held, by a
// socket bound to it that does not listen, so no other program can start
// listening there while the test goes on.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace kestrune::testing {

class LoopbackListener {
 public:
  // `backlog`: how many handshakes the kernel completes before one is
  // accepted.
  explicit LoopbackListener(int backlog = 16) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(fd_, backlog) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~LoopbackListener() {
    Close();
    if (held_ >= 0) close(held_);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Stops listening; the port then refuses connections.
  void Close() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    if (port_ == 0 || held_ >= 0) return;
    held_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (held_ >= 0 && bind(held_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      close(held_);
      held_ = -1;
    }
  }
  // The port, or 0 when no socket could be set up.
  int Port() const { return port_; }
  // The listening socket, -1 when there is none (or after Close()).
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  int held_ = -1;  // the port after Close(), bound but not listening
  int port_ = 0;
};

}  // namespace kestrune::testing
