// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "OwnTemporaries.h"

namespace kestrune {
namespace {

constexpr std::string_view kTemporaryMark = "kestrune-qr";
// Files kept open for the flush at the end, at most: each group flushed on
// its own costs the disk another journal commit.
constexpr rlim_t kMostKeptFiles = 4096;
// Descriptors left for everything else the run opens.
constexpr rlim_t kSpareDescriptors = 64;
// Threads that wait for the files' flushes together.
constexpr std::size_t kFlushThreads = 4;

// write() may take fewer bytes than asked, so each round resumes at `done`; a call interrupted by
// a signal is repeated. After false, errno still holds the reason, which both callers read.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes `bytes` over the start of the file open as `fd` and cuts it there.
bool WriteInPlace(int fd, const std::string& bytes, bool truncate, std::string& error) {
  bool ok = WriteAll(fd, bytes);
  if (ok && truncate) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  if (ok && truncate) ok = ::fsync(fd) == 0;
  int failure = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok) error = std::strerror(failure);
  return ok;
}

bool OpenAndWriteInPlace(const std::string& path, const std::string& bytes, bool truncate,
                         std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  return WriteInPlace(fd, bytes, truncate, error);
}

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is set to 0 and put back at once. A umask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The path a chain of symbolic links ends at, whether or not a file lies
// there (a dangling link names the file to make); `path` itself when it is
// no link.  False after too many links, as the kernel counts them.
bool FollowLinks(std::string& path, std::string& error) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link{};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size() - 1);
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    const std::string next(target.data(), static_cast<std::size_t>(n));
    path = next.starts_with('/') ? next : FolderOf(path) + next;
  }
  error = std::strerror(ELOOP);
  return false;
}

// A file that is not there yet is written as an unnamed file in its folder
// (O_TMPFILE) and then linked under its name, so it appears whole with one
// folder entry made instead of a temporary's two, and a failed write leaves
// nothing behind.  1 done, 0 failed with `error`, -1 not possible here (a
// file system without O_TMPFILE, no /proc, the name taken meanwhile): the
// caller then goes the way of a named temporary.
int WriteUnnamedThenLink(const std::string& path, const std::string& bytes, mode_t mode,
                         DeferredFlush* deferred, std::string& error) {
  const std::string folder = FolderOf(path);
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (!WriteAll(fd, bytes) || !SetModeWherePossible(fd, mode) ||
      (deferred == nullptr && ::fsync(fd) != 0)) {
    error = std::strerror(errno);
    ::close(fd);
    return 0;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int failure = errno;
    ::close(fd);
    // A full disk or quota fails the same way for a named temporary.
    if (failure != ENOSPC && failure != EDQUOT) return -1;
    error = std::strerror(failure);
    return 0;
  }
  if (deferred != nullptr) {
    deferred->Add(fd, path);
    return 1;
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return 0;
  }
  return 1;
}

// The temporaries that killed runs left in a folder go when a run first
// writes there.
void RemoveLeftTemporariesOnce(const std::string& folder) {
  static std::vector<std::string> cleaned;
  if (std::find(cleaned.begin(), cleaned.end(), folder) != cleaned.end()) return;
  cleaned.push_back(folder);
  RemoveTemporariesOfEndedRuns(folder, kTemporaryMark);
}

}  // namespace

DeferredFlush::~DeferredFlush() {
  for (const Kept& file : files_) ::close(file.fd);
}

DeferredFlush::DeferredFlush() {
  // The usual soft limit of 1,024 descriptors would split a batch of 1,000
  // files; the hard limit is this process's to take.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    const rlim_t wanted = kMostKeptFiles + kSpareDescriptors;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
      rlimit raised = limit;
      raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    const rlim_t usable = limit.rlim_cur == RLIM_INFINITY ? wanted : limit.rlim_cur;
    keep_ = usable > 2 * kSpareDescriptors
                ? static_cast<std::size_t>(std::min(usable - kSpareDescriptors, kMostKeptFiles))
                : 1;
  }
}

void DeferredFlush::Add(int fd, const std::string& path) {
  files_.push_back({fd, path});
  std::string folder = FolderOf(path);
  if (folder.empty()) folder = ".";
  if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) {
    folders_.push_back(std::move(folder));
  }
  if (files_.size() >= keep_) FlushFiles();
}

void DeferredFlush::FlushFiles() {
  // Every file's write-back is started first; then several threads wait for
  // the files, so that the disk's cache flushes that each fdatasync asks for
  // overlap and are merged (one thread took twice as long on ext4).
  for (const Kept& file : files_) ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  std::vector<int> failures(files_.size(), 0);
  std::atomic<std::size_t> next{0};
  const auto flush = [&] {
    for (std::size_t i; (i = next++) < files_.size();) {
      if (::fdatasync(files_[i].fd) != 0) failures[i] = errno;
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < std::min(kFlushThreads, files_.size()); ++t) {
    threads.emplace_back(flush);
  }
  flush();
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (::close(files_[i].fd) != 0 && failures[i] == 0) failures[i] = errno;
    if (failures[i] != 0 && error_.empty()) {
      error_ = files_[i].path + ": " + std::strerror(failures[i]);
    }
  }
  files_.clear();
}

bool DeferredFlush::Flush(std::string& error) {
  FlushFiles();
  for (const std::string& folder : folders_) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot flush a folder (EINVAL): their entries are
    // written with the files.
    const bool flushed = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    const int failure = errno;
    if (fd >= 0) ::close(fd);
    if (!flushed && error_.empty()) error_ = folder + ": " + std::strerror(failure);
  }
  folders_.clear();
  error = error_;
  error_.clear();
  return error.empty();
}

bool WriteFileAtomically(const std::string& given, const std::string& bytes, std::string& error,
                         DeferredFlush* deferred) {
  std::string path = given;
  if (!FollowLinks(path, error)) return false;
  struct stat existing{};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  // Renaming over /dev/stdout or a named pipe would replace it.
  if (exists && !S_ISREG(existing.st_mode)) return OpenAndWriteInPlace(path, bytes, false, error);
  // A file the user may not write stays as it is, as it would for any
  // program that opens it for writing (the rename alone needs only the
  // folder's permission).
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }

  if (!exists) {
    const int done = WriteUnnamedThenLink(path, bytes, NewFileMode(), deferred, error);
    if (done >= 0) return done == 1;
  }

  // Only runs that made named temporaries can have left one: the folder is
  // looked through when this run first makes one there (a file system
  // without O_TMPFILE, or a file replaced), not for every new file.
  const std::string folder = FolderOf(path);
  RemoveLeftTemporariesOnce(folder.empty() ? "." : folder);
  // Hidden, so a folder listing or a file watcher does not take it for a
  // finished picture.
  const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
  std::string temp;
  const int fd = CreateOwnTemporary(path, kTemporaryMark, mode, temp);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const auto failed = [&](int failure) {
    ::close(fd);
    ::unlink(temp.c_str());
    error = std::strerror(failure);
    return false;
  };
  if (!WriteAll(fd, bytes) || !SetModeWherePossible(fd, mode) ||
      (deferred == nullptr && ::fsync(fd) != 0)) {
    return failed(errno);
  }
  // A file with other hard links keeps them: once the temporary file has
  // shown that the bytes fit (the disk, the file size limit), they are
  // written into the file itself, which is then not replaced in one step.
  if (exists && existing.st_nlink > 1) {
    if (::close(fd) != 0) {
      const int failure = errno;
      ::unlink(temp.c_str());
      error = std::strerror(failure);
      return false;
    }
    ::unlink(temp.c_str());
    return OpenAndWriteInPlace(path, bytes, true, error);
  }
  if (deferred == nullptr && ::close(fd) != 0) {
    const int failure = errno;
    ::unlink(temp.c_str());
    error = std::strerror(failure);
    return false;
  }
  if (const int failure = RenameOver(temp.c_str(), path.c_str())) {
    if (deferred != nullptr) ::close(fd);
    ::unlink(temp.c_str());
    error = std::strerror(failure);
    return false;
  }
  if (deferred != nullptr) deferred->Add(fd, path);
  return true;
}

}  // namespace kestrune
