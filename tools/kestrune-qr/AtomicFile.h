// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace kestrune {

// The files written with their flush to the disk put off, so that a run
// writing many files makes them durable together at its end: each file's
// data and then each folder once (fdatasync, fsync), which waits for these
// files alone, not for what other programs write to the same disk.
class DeferredFlush {
 public:
  // Raises the soft limit of open files to the hard one, up to 4,160.
  DeferredFlush();
  DeferredFlush(const DeferredFlush&) = delete;
  DeferredFlush& operator=(const DeferredFlush&) = delete;
  ~DeferredFlush();

  // Takes the open file `fd`, written as `path`, and remembers its folder,
  // once.  Up to 4,096 files are kept open (fewer where the limit of open
  // files is lower); beyond that the kept ones are flushed and closed at once.
  void Add(int fd, const std::string& path);
  // Flushes every file added, then every folder; false with the first error
  // in `error`.  Nothing is kept afterwards.
  bool Flush(std::string& error);

 private:
  void FlushFiles();

  struct Kept {
    int fd;
    std::string path;
  };
  std::vector<Kept> files_;
  std::size_t keep_ = 256;
  std::vector<std::string> folders_;
  std::string error_;  // the first failure, reported by Flush
};

// Replaces the file at `path` by `bytes` as one step: the bytes go to a new
// file in the same folder, are flushed to the disk, and that file is renamed
// over the path.  On any failure (a full disk, the file size limit: EFBIG,
// which needs SIGXFSZ ignored) the file that was there is untouched, the
// temporary file is removed, `error` says why and the result is false.  A
// new file gets the mode 0666 less the umask, a replaced one keeps its mode.
// A file the user may not write (access(W_OK)) is refused.  A symbolic link
// stays a link and the file it points to is written, a dangling link makes
// that file.  A file with other hard links keeps them: it is written in
// place once the temporary file has shown that the bytes fit.  A path that
// is not a regular file (a device, a pipe) is written directly: renaming
// over /dev/stdout or a named pipe would replace it.  With `deferred`, the
// new file is renamed into place without being flushed first and its folder
// is added there; a reader still never sees part of a file.  Where the file
// system keeps no permissions (FAT through FUSE, bindfs --chmod-deny), the
// file is still replaced whole, with the mode the file system gives.  The
// temporary is named ".<name>.kestrune-qr-<pid>-XXXXXX"; before the first
// one in a folder, those that runs killed before their rename left there are
// removed, and no other file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         DeferredFlush* deferred = nullptr);

}  // namespace kestrune
