// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlBrowser.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kestrune {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The "tcp" value of `instance` in a Browser's answer: "ServerName;H;
// InstanceName;I;IsClustered;No;Version;V;tcp;1433;;", one such run per
// instance, runs ended by ";;".
std::optional<int> PortIn(const std::string& answer, const std::string& instance) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : answer) {
    if (c == ';') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  bool ours = false;
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    const std::string key = Lower(fields[i]);
    if (key.empty()) {
      ours = false;  // the end of one instance's run
      continue;
    }
    if (key == "instancename") ours = Lower(fields[i + 1]) == Lower(instance);
    if (ours && key == "tcp") {
      char* end = nullptr;
      const long port = std::strtol(fields[i + 1].c_str(), &end, 10);
      if (end && *end == '\0' && port > 0 && port < 65536) return static_cast<int>(port);
    }
    ++i;  // past the value
  }
  return std::nullopt;
}

}  // namespace

InstancePort LookUpInstancePort(const std::string& host, const std::string& instance,
                                std::chrono::steady_clock::time_point deadline, int browserPort) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(browserPort);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    return {std::nullopt, "cannot resolve " + host};
  }
  const int s = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  // Connected, so that a host without a Browser answers with an error.
  if (s < 0 || connect(s, found->ai_addr, found->ai_addrlen) != 0) {
    freeaddrinfo(found);
    if (s >= 0) close(s);
    return {std::nullopt, "cannot reach " + host};
  }
  freeaddrinfo(found);
  // CLNT_UCAST_INST: 0x04 and the instance's name.
  const std::string request = '\x04' + instance + '\0';
  InstancePort result{std::nullopt, "the SQL Server Browser of " + host + " did not answer"};
  while (std::chrono::steady_clock::now() < deadline) {
    if (send(s, request.data(), request.size(), 0) < 0) {
      result.why = "the SQL Server Browser of " + host + ": " + std::strerror(errno);
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{s, POLLIN, 0};
    const int ready =
        poll(&waiting, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 250)));
    if (ready <= 0) continue;
    char answer[4096];
    const ssize_t got = recv(s, answer, sizeof answer, 0);
    if (got < 0) {
      // ECONNREFUSED: no Browser there at all.
      result.why = "the SQL Server Browser of " + host + ": " + std::strerror(errno);
      if (errno == ECONNREFUSED) break;
      continue;
    }
    // SVR_RESP: 0x05, its length (2 bytes), the text.
    if (got < 3 || answer[0] != '\x05') continue;
    result.port = PortIn(std::string(answer + 3, static_cast<std::size_t>(got - 3)), instance);
    if (!result.port)
      result.why = "the SQL Server Browser of " + host + " names no TCP port for " + instance;
    break;
  }
  close(s);
  return result;
}

}  // namespace kestrune
