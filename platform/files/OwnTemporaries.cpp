// SPDX-License-Identifier: GPL-3.0-or-later
#include "OwnTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace kestrune {
namespace {

constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string RandomSuffix() {
  unsigned char bytes[kSuffixLength] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness the clock still makes a clash unlikely,
    // and O_EXCL makes one harmless.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long x = static_cast<unsigned long long>(now.tv_nsec) ^
                           (static_cast<unsigned long long>(now.tv_sec) << 20);
    for (unsigned char& b : bytes) {
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(x >> 56);
    }
  }
  std::string suffix;
  for (const unsigned char b : bytes) suffix += kLetters[b % kLetters.size()];
  return suffix;
}

// Whether the process is gone: a process of another user answers EPERM and
// is still running.
bool ProcessEnded(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int CreateOwnTemporary(const std::string& path, std::string_view mark, mode_t mode,
                       std::string& temporary) {
  const std::string folder = FolderOf(path);
  const std::string stem = folder + "." + path.substr(folder.size()) + "." + std::string(mark) +
                           "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + RandomSuffix();
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

pid_t OwnTemporaryProcess(std::string_view entry, std::string_view mark, std::string_view name) {
  // "." name "." mark "-" digits "-" six letters or digits
  if (entry.size() < 1 + kSuffixLength || entry.front() != '.') return 0;
  const std::string_view suffix = entry.substr(entry.size() - kSuffixLength);
  if (suffix.find_first_not_of(kLetters) != std::string_view::npos) return 0;
  std::string_view rest = entry.substr(1, entry.size() - 1 - kSuffixLength);
  if (rest.empty() || rest.back() != '-') return 0;
  rest.remove_suffix(1);
  const auto digits = rest.find_last_not_of("0123456789");
  if (digits == std::string_view::npos || digits + 1 == rest.size() || rest[digits] != '-') {
    return 0;
  }
  pid_t pid = 0;
  const std::string_view number = rest.substr(digits + 1);
  if (number.front() == '0' || number.size() > 9 ||
      std::from_chars(number.data(), number.data() + number.size(), pid).ec != std::errc()) {
    return 0;
  }
  rest = rest.substr(0, digits);
  // rest is now name "." mark
  if (rest.size() < mark.size() + 2 || !rest.ends_with(mark) ||
      rest[rest.size() - mark.size() - 1] != '.') {
    return 0;
  }
  const std::string_view file = rest.substr(0, rest.size() - mark.size() - 1);
  if (!name.empty() && file != name) return 0;
  return pid > 0 ? pid : 0;
}

void RemoveTemporariesOfEndedRuns(const std::string& folder, std::string_view mark,
                                  std::string_view name) {
  const int dirFd =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') continue;
    const pid_t pid = OwnTemporaryProcess(entry->d_name, mark, name);
    if (pid == 0 || pid == self || !ProcessEnded(pid)) continue;
    // Only files: a folder of that name is someone's own.
    struct stat st{};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

bool SetModeWherePossible(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return true;
  return errno == ENOSYS || errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP;
}

int RenameOver(const char* from, const char* to) {
  if (::rename(from, to) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat existing = {};
  if (::lstat(to, &existing) != 0 || !S_ISREG(existing.st_mode)) return EEXIST;
  if (::unlink(to) != 0) return errno;
  return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace kestrune
