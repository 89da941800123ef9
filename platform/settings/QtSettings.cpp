// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtSettings.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <vector>

#include "ErrnoReason.h"
#include "IniText.h"
#include "OwnTemporaries.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

const QString kFile = u"kestrune/kestrune.conf"_s;
// A save holds the lock for milliseconds.  One left by a program that died
// is taken over at once (its process is gone); one whose holder cannot be
// told (killed while it wrote the lock file, or hung) after this long,
// which a save then waits for.
constexpr int kStaleLockMs = 4000;
constexpr int kLockWaitMs = 6000;

QString Reason(int error) {
  return QString::fromStdString(ErrnoReason(error));
}

// Read without setting it: umask() both reads and sets, which would let
// another thread's new file get the wrong mode meanwhile.
mode_t CurrentUmask() {
  QFile status(u"/proc/self/status"_s);
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return static_cast<mode_t>(mask & 0777);
      }
    }
  }
  return 022;
}

// The file's text; a missing file is empty.  Opened without blocking, so a
// pipe put there is seen for what it is rather than waited on.
struct FileText {
  bool exists = false;
  bool ok = false;
  QString reason;
  QByteArray text;
};

FileText ReadFileText(const QString& path) {
  FileText result;
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.exists = errno != ENOENT;
    result.ok = !result.exists;
    if (!result.ok) result.reason = u"无法读取："_s + Reason(errno);
    return result;
  }
  result.exists = true;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result.reason = u"它不是普通文件（是文件夹、管道或设备）"_s;
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.reason = u"无法读取："_s + Reason(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    result.text.append(buffer, n);
  }
  ::close(fd);
  result.ok = true;
  return result;
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

// The path a chain of symbolic links ends at (a dangling link: the file it
// names), or "" after too many.
QString FollowLinks(QString path) {
  for (int hop = 0; hop < 40; ++hop) {
    const QByteArray name = QFile::encodeName(path);
    struct stat link{};
    if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(name.constData(), target.data(), target.size() - 1);
    if (n < 0) return {};
    const QString next = QFile::decodeName(QByteArray(target.data(), n));
    path = next.startsWith(u'/') ? next : FolderOf(path) + next;
  }
  return {};
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += n;
  }
  return true;
}

// The mark of the program's temporaries beside the settings file.
constexpr std::string_view kTemporaryMark = "kestrune";

// Replaces `path` by `bytes`: a hidden file beside it, flushed, renamed
// over it, the folder flushed after.  Where the file system keeps no
// permissions (FAT) the mode is what it gives.  "" when done, else why not.
QString ReplaceFile(const QString& path, const QByteArray& bytes, mode_t mode) {
  const QString folder = FolderOf(path);
  std::string temporary;
  const int fd =
      CreateOwnTemporary(QFile::encodeName(path).toStdString(), kTemporaryMark, mode, temporary);
  if (fd < 0) return Reason(errno);
  bool ok = WriteAll(fd, bytes) && SetModeWherePossible(fd, mode) && ::fsync(fd) == 0;
  int failure = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok) {
    failure = RenameOver(temporary.c_str(), QFile::encodeName(path).constData());
    ok = failure == 0;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Reason(failure);
  }
  const int dir = ::open(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// Removes the temporaries of saves that were killed before their rename:
// those of this file with the program's mark whose process has ended.
void RemoveLeftTemporaries(const QString& path) {
  const QFileInfo info(path);
  RemoveTemporariesOfEndedRuns(QFile::encodeName(FolderOf(path)).toStdString(), kTemporaryMark,
                               QFile::encodeName(info.fileName()).toStdString());
}

}  // namespace

// The generic configuration locations are $XDG_CONFIG_HOME (~/.config)
// first, then each of $XDG_CONFIG_DIRS (/etc/xdg).
QtSettings::QtSettings() {
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    files_ << QDir(folder).filePath(kFile);
  }
  const QString user =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(kFile);
  // The user's path is normally in the list already; removing it first keeps it listed once.
  files_.removeAll(user);
  files_.prepend(user);
}

QtSettings::QtSettings(const QString& fileName) : files_{fileName} {}

QString QtSettings::Value(const QString& key, const QString& fallback) {
  if (const auto unsaved = unsaved_.constFind(key); unsaved != unsaved_.cend()) return *unsaved;
  for (const QString& path : files_) {
    const FileText file = ReadFileText(path);
    if (!file.ok) continue;
    if (const std::optional<QString> value = IniValue(file.text, key)) return *value;
  }
  return fallback;
}

SettingsSave QtSettings::SetValues(const Values& values) {
  const QString& path = files_.front();
  const auto fail = [&](const QString& reason) {
    for (const auto& [key, value] : values) unsaved_.insert(key, value);
    return SettingsSave{false, path, reason};
  };

  const QString target = FollowLinks(path);
  if (target.isEmpty()) return fail(Reason(ELOOP));
  const QByteArray targetName = QFile::encodeName(target);
  struct stat st{};
  const bool exists = ::stat(targetName.constData(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    return fail(u"它不是普通文件（是文件夹、管道或设备）"_s);
  }
  // A file that cannot be read cannot be merged with: told as what it is,
  // before whether it could be written.
  if (exists && ::access(targetName.constData(), R_OK) != 0) {
    return fail(u"文件不能读取（"_s + Reason(errno) + u"）"_s);
  }
  // A file the user made read-only stays as it is, though its folder would
  // allow the rename.
  if (exists && ::access(targetName.constData(), W_OK) != 0) {
    return fail(errno == EROFS ? Reason(EROFS) : u"文件是只读的"_s);
  }
  if (!QDir().mkpath(QFileInfo(target).path())) return fail(u"无法建立文件夹"_s);

  // A folder or a pipe where the lock file goes would be waited on as a
  // lock that is never given back.
  const QString lockPath = path + u".lock"_s;
  if (struct stat lockStat{}; ::lstat(QFile::encodeName(lockPath).constData(), &lockStat) == 0 &&
                              !S_ISREG(lockStat.st_mode)) {
    return fail((S_ISDIR(lockStat.st_mode) ? u"锁文件的位置上有一个文件夹："_s
                                           : u"锁文件的位置上有一个不是普通文件的东西："_s) +
                lockPath);
  }

  QLockFile lock(lockPath);
  lock.setStaleLockTime(kStaleLockMs);
  // Another program's save holds the lock for milliseconds; one that holds
  // it longer is waited for with the window's events running.
  bool locked = lock.tryLock(0);
  if (!locked && lock.error() == QLockFile::LockFailedError) {
    const auto wait = [&] { locked = lock.tryLock(kLockWaitMs); };
    waiter_ ? waiter_(wait) : wait();
  }
  if (!locked) {
    switch (lock.error()) {
      case QLockFile::LockFailedError:
        return fail(u"另一个程序一直在保存这个文件"_s);
      case QLockFile::PermissionError:
        return fail(u"没有权限在它的文件夹里建立锁文件"_s);
      default: {
        // QLockFile does not say why; a full disk is the usual cause.
        struct statvfs disk{};
        const bool full =
            ::statvfs(QFile::encodeName(FolderOf(path) + u"."_s).constData(), &disk) == 0 &&
            disk.f_bavail == 0;
        return fail(full ? u"磁盘已满，无法建立锁文件"_s : u"无法建立锁文件"_s);
      }
    }
  }
  RemoveLeftTemporaries(target);

  const FileText file = ReadFileText(target);
  if (!file.ok) return fail(file.reason);
  QByteArray text = file.text;
  for (const auto& [key, value] : values) text = WithIniValue(text, key, value);
  if (!file.exists || text != file.text) {
    mode_t mode = 0;
    if (file.exists && ::stat(targetName.constData(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      mode = 0666 & ~CurrentUmask();
    }
    if (const QString reason = ReplaceFile(target, text, mode); !reason.isEmpty()) {
      return fail(reason);
    }
  }
  for (const auto& pair : values) unsaved_.remove(pair.first);
  return {};
}

}  // namespace kestrune
