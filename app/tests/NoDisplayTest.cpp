// SPDX-License-Identifier: GPL-3.0-or-later
// Started where no window system can be reached, the program says so in
// one line and ends with status 1 rather than aborting.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

TEST(NoDisplayTest, SaysSoInOneLineAndEndsWithStatusOne) {
  // The second case needs display 93 to have no X server on the machine running the test.
  const struct {
    const char* name;
    const char* display;  // "" = unset
  } cases[] = {{"no DISPLAY", ""}, {"a display nobody serves", ":93"}};
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the desktop session of whoever runs the test and could
    // open a real window, or obey a platform plugin chosen there.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
      env.remove(QString::fromLatin1(name));
    // Comes after the removal, which would drop it again. An empty string starts with its
    // terminating zero, so that case leaves DISPLAY unset.
    if (*c.display) env.insert(u"DISPLAY"_s, QString::fromLatin1(c.display));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KESTRUNE_PROGRAM), {});
    // Also false when the program could not be started; the assertion then ends the test, later
    // cases included.
    ASSERT_TRUE(program.waitForFinished(30000)) << c.name;
    // An abort counts as CrashExit, for which the exit code means nothing, so both are checked.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(program.exitCode(), 1) << c.name;
    // Trimming takes off the final line break, so one still found below means a second line.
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

}  // namespace
}  // namespace kestrune
