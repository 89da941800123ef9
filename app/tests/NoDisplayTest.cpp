// SPDX-License-Identifier: GPL-3.0-or-later
// Started where no window system can be reached, the program says so in
// one line and ends with status 1 rather than aborting; its own options are
// answered, and unknown ones refused, before a display is looked for.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "ProgramInfo.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

TEST(NoDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  const struct {
    const char* name;
    const char* display;  // "" = unset
  } cases[] = {{"no DISPLAY", ""}, {"a display nobody serves", ":93"}};
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
      env.remove(QString::fromLatin1(name));
    if (*c.display) env.insert(u"DISPLAY"_s, QString::fromLatin1(c.display));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRUNE_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000)) << c.name;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(program.exitCode(), 1) << c.name;
    const QString said = QString::fromUtf8(program.readAllStandardError()).trimmed();
    EXPECT_TRUE(said.contains(u"no graphical display"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u'\n')) << said.toStdString();
  }
}

// --help and --version answer on standard output and end, display or none.
TEST(NoDisplayTest, HelpAndVersionNeedNoDisplay) {
  const struct {
    const char* option;
    // Joined to the literal before it at compile time, so KESTRUNE_VERSION has to be a quoted
    // string.
    const char* firstLine;
  } cases[] = {{"--version", "kestrune " KESTRUNE_VERSION},
               {"-V", "kestrune " KESTRUNE_VERSION},
               {"--help", "Usage: kestrune [OPTION]..."},
               {"-h", "Usage: kestrune [OPTION]..."}};
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
      env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRUNE_PROGRAM), {QString::fromLatin1(c.option)});
    ASSERT_TRUE(program.waitForFinished(30000)) << c.option;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option;
    EXPECT_EQ(program.exitCode(), 0) << c.option;
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    // Compares the first line whole, without its line break; what follows, such as the list of
    // options, is free to change.
    EXPECT_EQ(out.section(u'\n', 0, 0).toStdString(), c.firstLine) << c.option;
    // Even a warning printed beside the right answer fails here.
    EXPECT_EQ(program.readAllStandardError().toStdString(), "") << c.option;
  }
}

// An option the program does not know is a usage error before anything
// else, display or none: one line naming it, the pointer to --help, 2.
TEST(NoDisplayTest, UnknownOptionsAreUsageErrors) {
  const struct {
    std::vector<const char*> args;
    const char* firstLine;
  } cases[] = {
      {{"--bogus"}, "kestrune: unknown option \"--bogus\""},
      {{"-x"}, "kestrune: unknown option \"-x\""},
      {{"--style=fusion", "--bogus=1"}, "kestrune: unknown option \"--bogus=1\""},
      {{"list.txt"}, "kestrune: unexpected argument \"list.txt\""},
      {{"-platform"}, "kestrune: option \"-platform\" needs a value"},
      {{"--bogus", "--help"}, "kestrune: unknown option \"--bogus\""},
      {{"-\x1b[2J"}, "kestrune: unknown option \"-\\x1b[2J\""},
  };
  for (const auto& c : cases) {
    const std::string name = c.args.front();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
      env.remove(QString::fromLatin1(var));
    QStringList args;
    for (const char* arg : c.args) args << QString::fromUtf8(arg);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRUNE_PROGRAM), args);
    ASSERT_TRUE(program.waitForFinished(30000)) << name;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << name;
    EXPECT_EQ(program.exitCode(), 2) << name;
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "") << name;
    EXPECT_EQ(program.readAllStandardError().toStdString(),
              std::string(c.firstLine) + "\nTry 'kestrune --help' for more information.\n")
        << name;
  }
}

// Qt's own options, with one dash or two and with their values, are left
// to Qt; the first of --help, --version or an error decides.
TEST(ProgramCommandLineTest, QtOptionsPassAndTheFirstRequestDecides) {
  using Action = CommandLineRequest::Action;
  const struct {
    std::vector<const char*> args;
    Action action;
  } cases[] = {
      {{}, Action::Run},
      {{"-platform", "xcb"}, Action::Run},
      {{"--platform", "offscreen", "-display", ":1", "-style=fusion"}, Action::Run},
      {{"-reverse", "--sync", "-qwindowgeometry", "800x600+0+0"}, Action::Run},
      {{"-platform", "--help"}, Action::Run},  // "--help" is the platform's name here
      {{"--"}, Action::Run},
      {{"-platform", "xcb", "--help"}, Action::Help},
      {{"-V", "--bogus"}, Action::Version},
      {{"--bogus", "-V"}, Action::UsageError},
      {{"--", "foo"}, Action::UsageError},
      {{"-"}, Action::UsageError},
      {{"-reverse=1"}, Action::UsageError},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"kestrune"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLineRequest request = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string name;
    for (const char* arg : c.args) name += std::string(arg) + " ";
    EXPECT_EQ(request.action, c.action) << name;
    EXPECT_EQ(request.error.empty(), c.action != Action::UsageError) << name;
  }
}

}  // namespace
}  // namespace kestrune
