// SPDX-License-Identifier: GPL-3.0-or-later
// Saves as other programs and the system make them hard: two programs
// saving at once, a save killed half way, and files and folders that cannot
// be read or written.  The other programs are real processes
// (settings_writer); full disks are small tmpfs mounts in a mount namespace
// of their own (root and unshare(1)); permissions are checked as nobody when
// the test runs as root, who may read and write anything.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "IniText.h"
#include "QtSettings.h"

extern char** environ;

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

QStringList Listing(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// A file as a user writes it, with a comment and another section, padded
// with comment lines to `size` bytes so that a save takes a while.
QByteArray UsersFile(qsizetype size) {
  QByteArray text = "; my own notes\n[General]\nMapSiteRoot=https://map.example\n";
  while (text.size() < size) text += "; filler line of the user's own file, kept as it is\n";
  return text + "[Other]\nx=1\n";
}

// Two programs save a key each at the same moment: both keys are in the
// file afterwards, with everything else the user wrote.
TEST(SettingsSaveTest, TwoProgramsSavingAtOnceKeepBothChanges) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  for (int trial = 0; trial < 50; ++trial) {
    // Small files and a 3 MB one, as users have both.
    const QByteArray start = UsersFile(trial % 2 ? 3 << 20 : 100);
    Write(path, start);
    const QString n = QString::number(trial);
    const auto writer = [&](const char* key) {
      const QString command = u"'"_s + QStringLiteral(KESTRUNE_SETTINGS_WRITER) + u"' '"_s + path +
                              u"' --wait "_s + QString::fromLatin1(key) + u"="_s + n +
                              u" > /dev/null"_s;
      return popen(command.toLocal8Bit().constData(), "w");
    };
    FILE* first = writer("BoardCatalog");
    FILE* second = writer("BoardUserId");
    ASSERT_TRUE(first && second);
    std::fputs("\n", first);
    std::fputs("\n", second);
    std::fflush(first);
    std::fflush(second);
    EXPECT_EQ(pclose(first), 0) << "trial " << trial;
    EXPECT_EQ(pclose(second), 0) << "trial " << trial;
    const QByteArray text = ReadAll(path);
    EXPECT_EQ(IniValue(text, u"BoardCatalog"_s), n) << "trial " << trial;
    EXPECT_EQ(IniValue(text, u"BoardUserId"_s), n) << "trial " << trial;
    EXPECT_EQ(IniValue(text, u"MapSiteRoot"_s), u"https://map.example"_s);
    EXPECT_TRUE(text.startsWith("; my own notes\n") && text.endsWith("[Other]\nx=1\n"));
    EXPECT_EQ(Listing(dir.path()), QStringList{u"kestrune.conf"_s}) << "trial " << trial;
  }
}

// A program killed at any moment of a save of four keys leaves them all
// old or all new, never some of each; what a killed save left behind is
// gone after the next one.
TEST(SettingsSaveTest, AKilledSaveOfSeveralKeysLeavesAllOldOrAllNew) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  const QStringList keys = {u"BoardDataSource"_s, u"BoardCatalog"_s, u"BoardUserId"_s,
                            u"BoardDriver"_s};
  QByteArray start = UsersFile(200000);
  for (const QString& key : keys) start = WithIniValue(start, key, u"old"_s);
  Write(path, start);
  std::mt19937 random(26);
  const QByteArray writer = QByteArrayLiteral(KESTRUNE_SETTINGS_WRITER);
  const QByteArray file = path.toLocal8Bit();
  std::vector<char*> argv = {const_cast<char*>(writer.constData()),
                             const_cast<char*>(file.constData()), const_cast<char*>("--loop")};
  std::vector<QByteArray> keyBytes;
  for (const QString& key : keys) keyBytes.push_back(key.toLatin1());
  for (QByteArray& key : keyBytes) argv.push_back(key.data());
  argv.push_back(nullptr);
  int sawNew = 0;
  for (int trial = 0; trial < 30; ++trial) {
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 60000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const QByteArray text = ReadAll(path);
    const std::optional<QString> first = IniValue(text, keys[0]);
    ASSERT_TRUE(first) << "trial " << trial;
    if (*first != u"old"_s) ++sawNew;
    for (const QString& key : keys) {
      EXPECT_EQ(IniValue(text, key), first) << "trial " << trial << ", " << key.toStdString();
    }
    EXPECT_TRUE(text.startsWith("; my own notes\n") && text.endsWith("[Other]\nx=1\n"));
  }
  EXPECT_GT(sawNew, 0) << "no save finished before its kill: the test saw nothing";
  EXPECT_TRUE(QtSettings(path).SetValue(u"BoardCatalog"_s, u"last"_s).saved);
  EXPECT_EQ(Listing(dir.path()), QStringList{u"kestrune.conf"_s});
}

struct FailedSave {
  const char* name;
  bool asNobody;    // the check needs a user whom permissions bind
  bool needsMount;  // a tmpfs in a mount namespace of its own
  // Shell lines run in the test's folder, with $writer and $folder set; the
  // file is $folder/kestrune.conf, which holds $old when a file is there.
  const char* setUp;
  const char* reason;  // a part of the reason the save gives
};

void PrintTo(const FailedSave& c, std::ostream* os) {
  *os << c.name;
}

const FailedSave kFailures[] = {
    {"UnreadableFile", true, false,
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"; chmod 0000 \"$folder/kestrune.conf\"",
     "文件不能读取"},
    {"ReadOnlyFile", true, false,
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"; chmod 0444 \"$folder/kestrune.conf\"",
     "文件是只读的"},
    {"ReadOnlyFolder", true, false,
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"; chmod 0555 \"$folder\"", "没有权限"},
    {"FullDisk", false, true,
     "mount -t tmpfs -o size=64k tmpfs \"$folder\"\n"
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"\n"
     "head -c 60000 /dev/zero > \"$folder/filler\" 2>/dev/null\n",
     "磁盘已满"},
    {"DiskTooFullForTheNewFile", false, true,
     "mount -t tmpfs -o size=64k tmpfs \"$folder\"\n"
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"\n"
     "head -c 45000 /dev/zero > \"$folder/filler\"\n"
     "value=$(head -c 30000 /dev/zero | tr '\\0' y)\n",
     "磁盘已满"},
    {"Fifo", false, false, "mkfifo \"$folder/kestrune.conf\"", "不是普通文件"},
    {"Folder", false, false, "mkdir \"$folder/kestrune.conf\"", "不是普通文件"},
    {"LinkToAFifo", false, false, "mkfifo \"$folder/pipe\"; ln -s pipe \"$folder/kestrune.conf\"",
     "不是普通文件"},
    // Told at once, not after waiting for a lock that is never given back.
    {"FolderAtTheLockPath", false, false,
     "printf '%s' \"$old\" > \"$folder/kestrune.conf\"; mkdir \"$folder/kestrune.conf.lock\"",
     "锁文件的位置上有一个文件夹"},
};

class FailedSaveTest : public ::testing::TestWithParam<FailedSave> {};

// The file stays as it was, and the save says it failed, which file and
// why, without waiting on anything.
TEST_P(FailedSaveTest, TheFileStaysAndTheFailureIsReported) {
  const FailedSave& c = GetParam();
  if (c.needsMount && (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)) {
    GTEST_SKIP() << "mounting a tmpfs needs root and unshare";
  }
  const bool root = geteuid() == 0;
  if (c.asNobody && root &&
      std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0) {
    GTEST_SKIP() << "no setpriv to run as nobody";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(u"config"_s);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray old = UsersFile(3000);
  // The writer runs from the test's own folder, which nobody can reach
  // wherever the build tree lies (under /root, mode 0700, too).
  const QString writer = dir.filePath(u"settings_writer"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRUNE_SETTINGS_WRITER), writer));
  ASSERT_TRUE(QFile::setPermissions(writer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther |
                                                QFile::ReadGroup | QFile::ExeGroup));
  const QString asNobody =
      c.asNobody && root ? u"chown -R nobody:nogroup \"$folder\"; chmod 0755 '"_s + dir.path() +
                               u"'\nsetpriv --reuid=nobody --regid=nogroup "
                               u"--clear-groups "_s
                         : QString();
  // The run and the checks happen in the same shell, inside the namespace.
  const QString script =
      QString::fromUtf8(c.setUp) + u"\n"_s + asNobody +
      u"timeout 10 \"$writer\" \"$folder/kestrune.conf\" "
      u"\"BoardDataSource=${value:-newserver,1433}\" "
      u"> \"$out\"\n"
      u"echo \"status=$?\" >> \"$out\"\n"
      u"ls -A \"$folder\" > \"$listing\"\n"
      // A user reads back a file the save could not read as its owner may.
      u"if [ -f \"$folder/kestrune.conf\" ] && [ ! -r \"$folder/kestrune.conf\" ]; then "
      u"chmod u+r \"$folder/kestrune.conf\"; fi\n"
      u"if [ -f \"$folder/kestrune.conf\" ]; then cat \"$folder/kestrune.conf\" > \"$after\"; fi\n"
      u"if [ -p \"$folder/kestrune.conf\" ] || [ -p \"$folder/pipe\" ]; then echo fifo > "
      u"\"$after\"; fi\n"
      u"if [ -d \"$folder/kestrune.conf\" ]; then echo folder > \"$after\"; fi\n"_s;
  Write(dir.filePath(u"script"_s), script.toUtf8());
  const QString out = dir.filePath(u"out"_s), listing = dir.filePath(u"listing"_s),
                after = dir.filePath(u"after"_s);
  qputenv("writer", writer.toLocal8Bit());
  qputenv("folder", folder.toLocal8Bit());
  qputenv("old", old);
  qputenv("out", out.toLocal8Bit());
  qputenv("listing", listing.toLocal8Bit());
  qputenv("after", after.toLocal8Bit());
  const QString shell = (c.needsMount ? u"unshare -m --propagation private sh "_s : u"sh "_s) +
                        u"'"_s + dir.filePath(u"script"_s) + u"'"_s;
  ASSERT_EQ(std::system(shell.toLocal8Bit().constData()), 0);

  const QStringList lines = QString::fromUtf8(ReadAll(out)).split(u'\n');
  ASSERT_GE(lines.size(), 4) << ReadAll(out).toStdString();
  EXPECT_EQ(lines[0], u"failed"_s);
  EXPECT_EQ(lines[1], folder + u"/kestrune.conf"_s);
  EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.reason))) << lines[2].toStdString();
  EXPECT_EQ(lines[3], u"status=1"_s);
  const QByteArray expected = QByteArray(c.setUp).contains("mkfifo") ? "fifo\n"
                              : QByteArray(c.setUp) == "mkdir \"$folder/kestrune.conf\""
                                  ? "folder\n"
                                  : old;
  EXPECT_EQ(ReadAll(after), expected);
  // Nothing else in the folder: no temporary file, no lock left behind.
  const QStringList left = QString::fromUtf8(ReadAll(listing)).split(u'\n', Qt::SkipEmptyParts);
  for (const QString& name : left) {
    EXPECT_TRUE(name == u"kestrune.conf"_s || name == u"filler"_s || name == u"pipe"_s ||
                (name == u"kestrune.conf.lock"_s && QByteArray(c.setUp).contains(".lock")))
        << name.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedSaveTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailedSave>& info) {
                           return info.param.name;
                         });

// A save removes only what a killed save of this program left: the user's
// backup, another program's temporary and a running save's temporary stay.
TEST(SettingsSaveTest, ASaveLeavesEveryOtherFileOfTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  Write(path, UsersFile(100));
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const QString killed = u".kestrune.conf.kestrune-%1-Ab12Zz"_s.arg(child);
  const QStringList kept = {u".kestrune.conf.backup"_s, u".kestrune.conf.Xy34Qp"_s,
                            u".kestrune.conf.kestrune-1-Ab12Zz"_s, u"kestrune.conf"_s};
  for (const QString& name : kept + QStringList{killed}) {
    if (name != u"kestrune.conf"_s) Write(dir.filePath(name), "mine\n");
  }
  EXPECT_TRUE(QtSettings(path).SetValue(u"BoardCatalog"_s, u"x"_s).saved);
  QStringList expected = kept, left = Listing(dir.path());
  expected.sort();
  left.sort();
  EXPECT_EQ(left, expected);
  EXPECT_EQ(ReadAll(dir.filePath(u".kestrune.conf.backup"_s)), "mine\n");
}

// A lock another program holds is waited for through the waiter (in the
// program: with the window's events running); a free lock needs none.
TEST(SettingsSaveTest, ALockHeldElsewhereIsWaitedForThroughTheWaiter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  QtSettings settings(path);
  int waits = 0;
  auto held = std::make_unique<QLockFile>(path + u".lock"_s);
  settings.SetWaiter([&](const std::function<void()>& wait) {
    ++waits;
    held.reset();  // the other program finishes meanwhile
    wait();
  });
  EXPECT_TRUE(settings.SetValue(u"BoardCatalog"_s, u"free"_s).saved);
  EXPECT_EQ(waits, 0);
  held = std::make_unique<QLockFile>(path + u".lock"_s);
  ASSERT_TRUE(held->tryLock(0));
  EXPECT_TRUE(settings.SetValue(u"BoardCatalog"_s, u"waited"_s).saved);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(IniValue(ReadAll(path), u"BoardCatalog"_s), u"waited"_s);
}

// A value whose save failed is the one read for the rest of the run; a
// later save that works writes it and the file is read again.
TEST(SettingsSaveTest, AFailedValueStaysInUseForTheRun) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
  QtSettings settings(path);
  const SettingsSave save = settings.SetValues(
      {{u"BoardDataSource"_s, u"newserver,1433"_s}, {u"BoardCatalog"_s, u"工单"_s}});
  EXPECT_FALSE(save.saved);
  EXPECT_EQ(save.file, path);
  EXPECT_EQ(settings.Value(u"BoardDataSource"_s), u"newserver,1433"_s);
  EXPECT_EQ(settings.Value(u"BoardCatalog"_s), u"工单"_s);
  ASSERT_TRUE(QDir().rmdir(path));
  Write(path, "[General]\nBoardCatalog=other\n");
  EXPECT_TRUE(settings.SetValue(u"BoardDataSource"_s, u"newserver,1433"_s).saved);
  EXPECT_EQ(IniValue(ReadAll(path), u"BoardDataSource"_s), u"newserver,1433"_s);
  EXPECT_EQ(settings.Value(u"BoardCatalog"_s), u"工单"_s);  // still not saved
  EXPECT_EQ(IniValue(ReadAll(path), u"BoardCatalog"_s), u"other"_s);
}

// Reading a pipe or a folder at the path gives the fallback at once.
TEST(SettingsSaveTest, APipeAtThePathIsNotWaitedOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"kestrune.conf"_s);
  ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_EQ(QtSettings(path).Value(u"BoardCatalog"_s, u"none"_s), u"none"_s);
}

}  // namespace
}  // namespace kestrune
