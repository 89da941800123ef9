// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kestrune {
namespace {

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

bool WriteDirectly(const std::string& path, const std::string& bytes, std::string& error) {
  // Without O_CREAT or O_TRUNC: the caller has just seen that the path exists and is not a regular
  // file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  // close() may set errno itself, so the write's value is kept first.
  const int writeErrno = errno;
  if (::close(fd) != 0 || !written) {
    error = std::strerror(written ? errno : writeErrno);
    return false;
  }
  return true;
}

mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is set to 0 and put back at once. A umask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& given, const std::string& bytes, std::string& error) {
  struct stat existing {};
  const bool exists = ::stat(given.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return WriteDirectly(given, bytes, error);
  // A link to a file stays a link: the file it points to is replaced, in
  // its own folder.
  std::string path = given;
  if (exists) {
    // With a null buffer realpath allocates the result, hence the free. If it fails, the path
    // stays as given.
    if (char* real = ::realpath(given.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }

  const auto slash = path.find_last_of('/');
  // The folder keeps its slash: "out/a.png" gives "out/" and "a.png". Renaming within one folder
  // stays on one file system, which rename() needs.
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Hidden, so a folder listing or a file watcher does not take it for a
  // finished picture.
  std::string temp = folder + "." + name + ".XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> pattern(temp.begin(), temp.end());
  pattern.push_back('\0');
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  temp = pattern.data();
  const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
  // mkostemp creates the file with mode 0600, hence the fchmod. The fsync comes before the rename,
  // so the path does not get a file whose bytes may still be unwritten.
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int failure = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = std::strerror(failure);
  }
  return ok;
}

}  // namespace kestrune
