// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop clipboard through QClipboard.

#include "Clipboard.h"

namespace kestrune {

class QtClipboard : public Clipboard {
 public:
  QString GetText() override;
  void Clear() override;
  void SetText(const QString& text) override;
  void SetImage(const QImage& image) override;
};

}  // namespace kestrune
