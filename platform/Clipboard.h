// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop clipboard.

#include <QImage>
#include <QString>

namespace kestrune {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's plain text; "" when it holds no text.
  virtual QString GetText() = 0;
  virtual void Clear() = 0;
  // Replaces the clipboard's contents with plain text.
  virtual void SetText(const QString& text) = 0;
  // Replaces the clipboard's contents with a picture.
  virtual void SetImage(const QImage& image) = 0;
};

}  // namespace kestrune
