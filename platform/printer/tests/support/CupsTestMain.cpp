// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the test programs that print: the address of the private CUPS
// scheduler is fixed before Qt first asks CUPS (the client library reads it
// once), and Qt's texts are in Chinese, as the program has them; the rest
// is every window test's main().

#include "PrivateCups.h"
#include "QtTexts.h"
#include "WindowTestMain.h"

int main(int argc, char** argv) {
  return kestrune::testing::RunWindowTests(
      argc, argv,
      {.beforeApplication = [](int, char**) { kestrune::testing::PrivateCups::ReserveServer(); },
       .afterApplication = [] { kestrune::InstallChineseQtTexts(); }});
}
