// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board's odbc.ini goes, with other users' folders and links
// planted where the program looks: nothing is ever written through them.
// The program runs as nobody (when the test is root, which it needs to
// plant another user's things); the planted things belong to root, who is
// then "another user".

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

extern char** environ;

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;

constexpr uid_t kNobody = 65534;

// The probe program, as nobody when the test is root, talked to over pipes.
class Probe {
 public:
  Probe(const std::string& runtime, const std::string& tmp) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args;
    if (geteuid() == 0)
      args = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    args.insert(args.end(), {KESTRUNE_ODBCINI_PROBE, runtime, tmp});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toProbe_ = fdopen(in[1], "w");
    fromProbe_ = fdopen(out[0], "r");
  }
  ~Probe() { Finish(); }

  // The next line the probe prints, without its line break.
  std::string Line() {
    char line[4096] = {};
    if (!fromProbe_ || !std::fgets(line, sizeof line, fromProbe_)) return {};
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void Go() {
    std::fputs("\n", toProbe_);
    std::fflush(toProbe_);
  }
  int Finish() {
    if (pid_ == 0) return -1;
    if (toProbe_) std::fclose(toProbe_);
    if (fromProbe_) std::fclose(fromProbe_);
    toProbe_ = fromProbe_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

 private:
  pid_t pid_ = 0;
  FILE* toProbe_ = nullptr;
  FILE* fromProbe_ = nullptr;
};

bool Root() {
  return geteuid() == 0;
}

void Own(const QString& path, uid_t uid, mode_t mode) {
  if (Root()) {
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), uid, uid), 0);
  }
  if (!QFileInfo(path).isSymLink()) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
  }
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A test folder that nobody may enter, with /tmp's stand-in (sticky, open
// to all, as /tmp is) and another user's file, open to all, that a link
// planted by that user points at.
class PrivateOdbcIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    if (Root() && std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0) {
      GTEST_SKIP() << "no setpriv to run as nobody";
    }
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(Tmp()));
    Own(Tmp(), 0, 01777);
    ASSERT_TRUE(QDir().mkpath(Victim()));
    QFile victim(Victim() + u"/odbc.ini"_s);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write(kVictimText);
    victim.close();
    Own(Victim(), 0, 0777);
    Own(Victim() + u"/odbc.ini"_s, 0, 0666);
  }

  QString Tmp() const { return dir.filePath(u"tmp"_s); }
  QString Run() const { return dir.filePath(u"run"_s); }
  QString Victim() const { return dir.filePath(u"victim"_s); }
  uid_t Me() const { return Root() ? kNobody : geteuid(); }

  static constexpr char kVictimText[] = "another user's own file\n";
  QTemporaryDir dir;
};

// Which folder is safe to make the data source in.
TEST_F(PrivateOdbcIniTest, ARuntimeFolderOthersCanWriteOrDoNotOwnIsPassedOver) {
  const struct {
    const char* name;
    bool needsRoot;
    const char* setUp;  // what $XDG_RUNTIME_DIR is
    bool usesRuntime;
  } rows[] = {
      {"the user's own, private", false, "own 0700", true},
      {"the user's own, open to all (0777, no sticky bit)", false, "own 0777", false},
      {"the user's own, writable by its group", false, "own 0770", false},
      {"another user's", true, "root 0700", false},
      {"a link to the user's own private folder", false, "link", false},
      {"not set", false, "", false},
  };
  for (const auto& row : rows) {
    if (row.needsRoot && !Root()) continue;
    QDir(Run()).removeRecursively();
    QFile::remove(Run());
    const QString setUp = QString::fromLatin1(row.setUp);
    QString runtime = Run();
    if (setUp == u"link"_s) {
      const QString real = dir.filePath(u"real-run"_s);
      ASSERT_TRUE(QDir().mkpath(real));
      Own(real, Me(), 0700);
      ASSERT_TRUE(QFile::link(real, Run()));
    } else if (setUp.isEmpty()) {
      runtime.clear();
    } else {
      ASSERT_TRUE(QDir().mkpath(Run()));
      Own(Run(), setUp.startsWith(u"own"_s) ? Me() : 0,
          setUp.mid(setUp.size() - 4).toUInt(nullptr, 8));
    }
    Probe probe(runtime.toStdString(), Tmp().toStdString());
    const std::string line = probe.Line();
    ASSERT_TRUE(line.starts_with("folder=")) << row.name << ": " << line;
    const QString folder = QString::fromStdString(line.substr(7));
    const QString parent = row.usesRuntime ? Run() : Tmp();
    EXPECT_TRUE(folder.startsWith(parent + u"/kestrune-odbc-"_s))
        << row.name << ": " << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << row.name << ": made before the first connection";
    probe.Go();
    EXPECT_EQ(probe.Line(), "written=1") << row.name;
    struct stat st{};
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0) << row.name;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, Me());
    EXPECT_EQ(st.st_mode & 07777, 0700u) << row.name;
    ASSERT_EQ(lstat(QFile::encodeName(folder + u"/odbc.ini"_s).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u) << row.name;
    EXPECT_EQ(ReadAll(folder + u"/odbc.ini"_s),
              "[kestrune-board-1]\nDriver = FreeTDS\nServer = db1\n");
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder)) << row.name << ": left behind";
  }
}

// Things planted at the very path the program chose (a link to another
// user's folder, or that user's own folder open to all with a link inside):
// the program refuses to write, and writes nothing through them.
TEST_F(PrivateOdbcIniTest, NothingIsWrittenThroughWhatOthersPlanted) {
  if (!Root()) GTEST_SKIP() << "planting another user's things needs root";
  for (const bool asFolder : {false, true}) {
    Probe probe("", Tmp().toStdString());
    const std::string line = probe.Line();
    ASSERT_TRUE(line.starts_with("folder=")) << line;
    const QString folder = QString::fromStdString(line.substr(7));
    if (asFolder) {
      ASSERT_TRUE(QDir().mkpath(folder));
      Own(folder, 0, 0777);
      ASSERT_TRUE(QFile::link(Victim() + u"/odbc.ini"_s, folder + u"/odbc.ini"_s));
    } else {
      ASSERT_TRUE(QFile::link(Victim(), folder));
      Own(folder, 0, 0);
    }
    probe.Go();
    EXPECT_EQ(probe.Line(), "written=0") << (asFolder ? "folder" : "link");
    EXPECT_EQ(probe.Finish(), 0);
    EXPECT_EQ(ReadAll(Victim() + u"/odbc.ini"_s), kVictimText);
    EXPECT_EQ(QDir(Victim()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{u"odbc.ini"_s});
    struct stat st{};
    ASSERT_EQ(stat(QFile::encodeName(Victim() + u"/odbc.ini"_s).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_TRUE(QFileInfo(folder).exists()) << "what was planted is not the program's to remove";
  }
}

// At start the program removes the folders its earlier runs left behind
// (killed, or ended with no chance to clean up) whose process is gone;
// another user's folder, a link, and the folder of a run still going stay.
TEST_F(PrivateOdbcIniTest, FoldersOfEarlierRunsAreRemovedAtStart) {
  pid_t dead = 0;
  char* trueArgs[] = {const_cast<char*>("true"), nullptr};
  ASSERT_EQ(posix_spawnp(&dead, "true", nullptr, nullptr, trueArgs, environ), 0);
  waitpid(dead, nullptr, 0);
  const QString prefix = Tmp() + u"/kestrune-odbc-"_s;
  const QString gone = prefix + QString::number(dead) + u"-aaaaaaaaaaaa"_s;
  const QString running = prefix + QString::number(getpid()) + u"-bbbbbbbbbbbb"_s;
  const QString link = prefix + QString::number(dead) + u"-cccccccccccc"_s;
  const QString others = prefix + QString::number(dead) + u"-dddddddddddd"_s;
  for (const QString& folder : {gone, running}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(folder + u"/odbc.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[kestrune-board-7]\nServer = db1\n");
    ini.close();
    Own(folder + u"/odbc.ini"_s, Me(), 0600);
    Own(folder, Me(), 0700);
  }
  ASSERT_TRUE(QFile::link(Victim(), link));
  Own(link, Me(), 0);
  if (Root()) {
    ASSERT_TRUE(QDir().mkpath(others));
    Own(others, 0, 0755);
  }
  Probe probe("", Tmp().toStdString());
  ASSERT_TRUE(probe.Line().starts_with("folder="));
  probe.Go();
  EXPECT_EQ(probe.Line(), "written=1");
  EXPECT_EQ(probe.Finish(), 0);
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_TRUE(QFileInfo::exists(running + u"/odbc.ini"_s));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(Victim() + u"/odbc.ini"_s), kVictimText);
  if (Root()) {
    EXPECT_TRUE(QFileInfo(others).isDir());
  }
}

}  // namespace
}  // namespace kestrune
