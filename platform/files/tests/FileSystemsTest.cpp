// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the program (the settings save, kestrune-qr's single file
// and batch, the label PDF) on each kind of file system a user meets: the
// test's own disk, a tmpfs, a FAT stick through FUSE (no permissions, no
// O_TMPFILE), bindfs --chmod-deny (permissions refused) and a read-only
// bind mount.  filesystem-writes.sh makes the mount, in a mount namespace
// of its own where the test runs as root, and runs the checks; a kind that
// cannot be made here is skipped with the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

class FileSystemsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FileSystemsTest, EveryWriterWritesWholeOrRefusesAndLeavesNoTemporary) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"tool"_s, QStringLiteral(KESTRUNE_QR_TOOL));
  environment.insert(u"readback"_s, QStringLiteral(KESTRUNE_QR_READBACK));
  environment.insert(u"settings_writer"_s, QStringLiteral(KESTRUNE_SETTINGS_WRITER));
  environment.insert(u"pdf_writer"_s, QStringLiteral(KESTRUNE_PDF_WRITER));
  QStringList command = {u"timeout"_s, u"300"_s};
  // The mounts are made where nothing else sees them, and go with the
  // namespace: as root a mount namespace, as a user one inside a user
  // namespace of its own, where the machine allows them.
  const QStringList mountNamespace =
      geteuid() == 0 ? QStringList{u"-m"_s} : QStringList{u"-r"_s, u"-m"_s};
  if (QProcess::execute(u"unshare"_s, mountNamespace + QStringList{u"true"_s}) == 0) {
    command << u"unshare"_s << mountNamespace << u"--propagation"_s << u"private"_s;
  }
  command << u"bash"_s << QStringLiteral(KESTRUNE_FILESYSTEM_WRITES)
          << QString::fromLatin1(GetParam()) << dir.path();
  QProcess script;
  script.setProcessEnvironment(environment);
  script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  script.start(command.takeFirst(), command);
  ASSERT_TRUE(script.waitForFinished(320000));
  const QString output = QString::fromUtf8(script.readAllStandardOutput());
  ASSERT_EQ(script.exitCode(), 0) << output.toStdString();
  int passed = 0;
  for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
    if (line.startsWith(u"skip "_s)) GTEST_SKIP() << line.mid(5).toStdString();
    if (line.startsWith(u"ok "_s)) ++passed;
    if (line.startsWith(u"FAIL "_s)) ADD_FAILURE() << line.mid(5).toStdString();
    if (line.startsWith(u"info "_s)) std::cout << line.mid(5).toStdString() << "\n";
  }
  EXPECT_GE(passed, 10) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileSystemsTest,
                         ::testing::Values("disk", "tmpfs", "fat", "bindfs", "readonly"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace kestrune
