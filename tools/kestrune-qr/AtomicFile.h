// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace kestrune {

// The folders of files written with their flush to the disk put off, so
// that a run writing many files flushes each file system once at its end
// instead of every file on its own (one journal commit per file is most of
// a batch's time on ext4).
class DeferredFlush {
 public:
  // Remembers the folder of `path`, once.
  void Add(const std::string& path);
  // Flushes the file system of every folder added (syncfs); false with the
  // first error in `error`.  The list is empty afterwards.
  bool Flush(std::string& error);

 private:
  std::vector<std::string> folders_;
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
// is added there; a reader still never sees part of a file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         DeferredFlush* deferred = nullptr);

}  // namespace kestrune
