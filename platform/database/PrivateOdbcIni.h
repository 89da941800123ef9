// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder and file of the program's own ODBC data source, as safe as a
// temporary file can be: in $XDG_RUNTIME_DIR only when that folder is the
// user's own and nobody else may write it, else in /tmp; a folder only the
// user may enter, made with the first connection and removed when the
// program ends; the file made new for each connection (never through a
// link or over something already there), mode 0600, and removed again as
// soon as the driver has read it.

#include <QByteArray>
#include <string>

namespace kestrune {

class PrivateOdbcIni {
 public:
  // Chooses the folder "kestrune-odbc-<pid>-<random>" under `runtimeFolder`
  // when it is safe (a real folder, owned by this user, writable by nobody
  // else), else under `tmpFolder` when that is (a sticky folder such as
  // /tmp, or one only its owner may write); makes nothing.  Folder() is ""
  // when neither will do.  First removes, in both, the folders of earlier
  // runs of this user whose process is gone.
  PrivateOdbcIni(const std::string& runtimeFolder, const std::string& tmpFolder);
  // Removes the file and the folder.
  ~PrivateOdbcIni();
  PrivateOdbcIni(const PrivateOdbcIni&) = delete;
  PrivateOdbcIni& operator=(const PrivateOdbcIni&) = delete;

  const std::string& Folder() const { return folder_; }
  // Folder() + "/odbc.ini", or "".
  const std::string& File() const { return file_; }

  // Makes the folder (mode 0700) the first time, then the file, holding
  // `text`.  False when the folder cannot be made as a new one of this
  // user's, or the file cannot be written as a new one in it.  Not for
  // two threads at once.
  bool Write(const QByteArray& text);
  // Removes the file, once the driver has read it.
  void RemoveFile();
  // Removes the file and the folder; the next Write makes them again.
  void Remove();

  // The folders under `folder` that runs of this user left behind, whose
  // process is gone, and their files: removed.  Links and other users'
  // folders are left alone.
  static void RemoveLeftovers(const std::string& folder);

 private:
  std::string folder_;
  std::string file_;
  bool made_ = false;
};

}  // namespace kestrune
