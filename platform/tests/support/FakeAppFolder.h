// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program folder that is a temporary folder of the test; End is recorded
// instead of ending anything.

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "AppFolder.h"

namespace kestrune {

class FakeAppFolder : public AppFolder {
 public:
  QString Path() override { return folder_.path(); }
  bool FileExists(const QString& path) override { return QFileInfo(path).isFile(); }
  void End() override { ++ends_; }

  int Ends() const { return ends_; }
  // Creates (empty) or removes a file of the folder.
  void PutFile(const QString& name);
  void RemoveFile(const QString& name);

 private:
  QTemporaryDir folder_;
  int ends_ = 0;
};

}  // namespace kestrune
