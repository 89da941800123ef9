// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A SQL Server Browser for the board's tests, on a free UDP port of
// 127.0.0.1: it answers a request for the port of `instance` (any case) as
// the Browser does, naming `tcpPort`, and reads every other request without
// answering it, as the Browser does for an instance it does not know.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <string>
#include <thread>

namespace kestrune::testing {

class BrowserResponder {
 public:
  BrowserResponder(const QString& instance, int tcpPort)
      : instance_(instance.toLower().toStdString()), tcpPort_(tcpPort) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
      thread_ = std::thread([this] { Serve(); });
    }
  }
  ~BrowserResponder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  BrowserResponder(const BrowserResponder&) = delete;
  BrowserResponder& operator=(const BrowserResponder&) = delete;

  int Port() const { return port_; }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      char request[512];
      sockaddr_in from{};
      socklen_t length = sizeof(from);
      const ssize_t got =
          recvfrom(fd_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 1 || request[0] != 0x04) continue;
      ++requests_;
      std::string asked(request + 1, static_cast<std::size_t>(got - 1));
      if (!asked.empty() && asked.back() == '\0') asked.pop_back();
      if (QString::fromStdString(asked).toLower().toStdString() != instance_) continue;
      const std::string text = "ServerName;KESTRUNE;InstanceName;" + asked +
                               ";IsClustered;No;Version;16.0.1000.6;tcp;" +
                               std::to_string(tcpPort_) + ";;";
      std::string answer = "\x05";
      answer += static_cast<char>(text.size() & 0xFF);
      answer += static_cast<char>(text.size() >> 8);
      answer += text;
      sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
  }

  std::string instance_;
  int tcpPort_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::atomic<int> requests_ = 0;
  std::thread thread_;
};

}  // namespace kestrune::testing
