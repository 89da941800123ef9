// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Variables the program sets for itself alone (where its odbc.ini lies, the
// window system it asks Qt for), and the environment it gives the programs
// it starts, which have the variables as the program found them.

#include <QProcessEnvironment>

namespace kestrune {

// Sets `name` to `value` in this process.  Call only before any thread
// runs (during start-up or static initialisation): other threads read the
// environment without a lock.
void SetForThisProgramOnly(const char* name, const char* value);

// This process's environment with every variable set through
// SetForThisProgramOnly as it was before (or absent, if it was).
QProcessEnvironment EnvironmentForPrograms();

}  // namespace kestrune
