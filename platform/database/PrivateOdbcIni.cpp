// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateOdbcIni.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace kestrune {

namespace {

constexpr char kPrefix[] = "kestrune-odbc-";
// Every file the folder may hold.
constexpr const char* kFiles[] = {"odbc.ini", "odbc.ini.new"};

// A folder to make ours in: a real folder (not a link to one) that only
// its owner, this user or root, may write, unless it is sticky like /tmp,
// where nobody may rename or remove another user's entries.
bool SafeParent(const std::string& folder, bool mustBeOwn) {
  if (folder.empty() || folder.front() != '/') return false;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (mustBeOwn) return st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
  return (st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// Letters and digits from the kernel's random source, as mkdtemp uses.
std::string RandomName(std::size_t length) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<unsigned char> bytes(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::getrandom(bytes.data() + got, length - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<std::size_t>(n);
  }
  std::string name;
  for (const unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
  return name;
}

// The process that made "kestrune-odbc-<pid>-<random>", or 0 when the name
// is not one of ours.
pid_t OwnerProcess(const char* name) {
  if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  const char* digits = name + sizeof kPrefix - 1;
  const char* end = digits + std::strlen(digits);
  long pid = 0;
  const auto [rest, error] = std::from_chars(digits, end, pid);
  if (error != std::errc() || rest == digits || *rest != '-' || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Removes the files and the folder `name` inside the open folder `parent`,
// without following a link and only when the folder is this user's.
void RemoveFolderIn(int parent, const char* name) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  struct stat st{};
  if (::fstat(folder, &st) == 0 && st.st_uid == ::geteuid()) {
    for (const char* file : kFiles) ::unlinkat(folder, file, 0);
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
    return;
  }
  ::close(folder);
}

}  // namespace

PrivateOdbcIni::PrivateOdbcIni(const std::string& runtimeFolder, const std::string& tmpFolder) {
  const bool runtimeSafe = SafeParent(runtimeFolder, true);
  if (runtimeSafe) RemoveLeftovers(runtimeFolder);
  if (SafeParent(tmpFolder, false)) RemoveLeftovers(tmpFolder);
  const std::string parent = runtimeSafe                    ? runtimeFolder
                             : SafeParent(tmpFolder, false) ? tmpFolder
                                                            : std::string();
  const std::string random = RandomName(12);
  if (parent.empty() || random.empty()) return;
  folder_ = parent + "/" + kPrefix + std::to_string(::getpid()) + "-" + random;
  file_ = folder_ + "/odbc.ini";
}

PrivateOdbcIni::~PrivateOdbcIni() {
  Remove();
}

bool PrivateOdbcIni::Write(const QByteArray& text) {
  if (folder_.empty()) return false;
  if (!made_) {
    // The name was never used: anything already there was put there by
    // someone else, and is not ours to write into.
    if (::mkdir(folder_.c_str(), 0700) != 0) return false;
    made_ = true;
  }
  const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  struct stat st{};
  bool ok = ::fstat(folder, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
  if (ok) {
    ::unlinkat(folder, "odbc.ini", 0);
    const int fd =
        ::openat(folder, "odbc.ini", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ok = fd >= 0;
    if (ok) {
      qsizetype done = 0;
      while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += n;
      }
      ok = ::close(fd) == 0 && ok;
    }
  }
  ::close(folder);
  return ok;
}

void PrivateOdbcIni::RemoveFile() {
  if (made_) ::unlink(file_.c_str());
}

void PrivateOdbcIni::Remove() {
  if (!made_) return;
  for (const char* file : kFiles) ::unlink((folder_ + "/" + file).c_str());
  ::rmdir(folder_.c_str());
  made_ = false;
}

void PrivateOdbcIni::RemoveLeftovers(const std::string& folder) {
  const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  const int listed = ::dup(parent);
  DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (entries == nullptr) {
    if (listed >= 0) ::close(listed);
    ::close(parent);
    return;
  }
  std::vector<std::string> gone;
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t pid = OwnerProcess(entry->d_name);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
    gone.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  for (const std::string& name : gone) RemoveFolderIn(parent, name.c_str());
  ::close(parent);
}

}  // namespace kestrune
