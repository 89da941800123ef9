// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clipboard in memory.

#include <QImage>
#include <QString>

#include "Clipboard.h"

namespace kestrune {

// Holds a text or an image but not both: setting one empties the other, so a test can tell which
// was copied last.
class FakeClipboard : public Clipboard {
 public:
  QString GetText() override { return text_; }
  void Clear() override {
    text_.clear();
    image_ = QImage();
  }
  void SetText(const QString& text) override {
    text_ = text;
    image_ = QImage();
  }
  void SetImage(const QImage& image) override {
    image_ = image;
    text_.clear();
  }
  const QImage& Image() const { return image_; }

 private:
  QString text_;
  QImage image_;
};

}  // namespace kestrune
