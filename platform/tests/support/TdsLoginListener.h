// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test server speaking SQL Server's protocol, made to refuse every
// login (error 18456, as for a wrong password): it keeps what each LOGIN7
// record held (the password with its obfuscation undone), so a test sees
// what the driver sent, and nothing after the login is ever run.  Link
// kestrune_tds_testserver to use it.

#include "TdsServer.h"

namespace kestrune::testing {

class TdsLoginListener : public TdsServer {
 public:
  TdsLoginListener() { RefuseLogins(); }
};

}  // namespace kestrune::testing
