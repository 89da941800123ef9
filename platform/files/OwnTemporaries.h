// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden files an atomic write makes beside the file it replaces.  Each
// is named "<folder>/.<name>.<mark>-<pid>-<six letters or digits>": the
// program's own mark and the process that writes it, so that a temporary a
// killed run left is told from a user's ".kestrune.conf.backup", from
// another program's ".kestrune.conf.XXXXXX" and from the temporary of a run
// that is still writing, and only the first is ever removed.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace kestrune {

// A new file beside `path` named as above, opened for writing (O_EXCL, never
// through a link) with `mode` less the umask; its name in `temporary`.  The
// descriptor, or -1 with errno set.
int CreateOwnTemporary(const std::string& path, std::string_view mark, mode_t mode,
                       std::string& temporary);

// The process id in `entry` when it is a temporary of `mark` (of a file named
// `name`, or of any file when `name` is empty), else 0.  Only that exact
// form counts: ".kestrune.conf.backup" or ".x.kestrune-12" are no temporary.
pid_t OwnTemporaryProcess(std::string_view entry, std::string_view mark,
                          std::string_view name = {});

// Removes from `folder` ("" for the working folder) the temporaries of
// `mark` (of `name` alone, when given) whose process has ended; every other
// file stays, and so do the temporaries of running processes.
void RemoveTemporariesOfEndedRuns(const std::string& folder, std::string_view mark,
                                  std::string_view name = {});

// Sets the mode of the open file.  True when set, and also where the file
// system keeps no permissions or refuses to change them (FAT through FUSE:
// ENOSYS; bindfs --chmod-deny: EPERM; ENOTSUP, EOPNOTSUPP): the write goes on
// there with the mode the file system gives, as cp does.  False with errno
// set for any other failure.
bool SetModeWherePossible(int fd, mode_t mode);

// Puts the finished temporary `from` in the place of `to`, as rename(2) does.
// Some FAT drivers through FUSE refuse to rename over an existing file
// (EEXIST); there the old regular file is removed first and the rename made
// again, so the file is still never seen half-written, only missing for that
// moment.  0 when done, else the errno of the failure.
int RenameOver(const char* from, const char* to);

}  // namespace kestrune
