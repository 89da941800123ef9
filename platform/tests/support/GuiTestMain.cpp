// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the window tests that need nothing else prepared.

#include "WindowTestMain.h"

int main(int argc, char** argv) {
  return kestrune::testing::RunWindowTests(argc, argv);
}
