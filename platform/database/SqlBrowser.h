// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks a server's SQL Server Browser (UDP port 1434) for the TCP port of a
// named instance, within a deadline.  FreeTDS asks it itself, 16 times a
// second apart, before its login timeout even starts; asked here, a
// Browser that does not answer costs the board the deadline alone.

#include <chrono>
#include <optional>
#include <string>

namespace kestrune {

struct InstancePort {
  std::optional<int> port;  // the instance's TCP port, when the Browser named one
  std::string why;          // otherwise, why not (for the diagnostics)
};

// The TCP port of `instance` on `host` (a name or an address), from the
// Browser at `browserPort`, asked again every 250 ms until `deadline`.
// Gives up at once when the host is known to have no Browser (the port is
// closed: ICMP port unreachable).
InstancePort LookUpInstancePort(const std::string& host, const std::string& instance,
                                std::chrono::steady_clock::time_point deadline,
                                int browserPort = 1434);

}  // namespace kestrune
