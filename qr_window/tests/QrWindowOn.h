// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window over the services of a bundle, most often a FakePlatform's.

#include <memory>

#include "Form41.h"
#include "Platform.h"

namespace kestrune {

// A window on `platform`'s services; the bundle (or whoever shares its
// services) outlives the window.
inline Form41 QrWindowOn(const Platform& platform) {
  return Form41(*platform.dialogs, *platform.clipboard, *platform.shell, *platform.appFolder,
                *platform.imageProperties, *platform.settings, *platform.printer);
}

inline std::unique_ptr<Form41> NewQrWindowOn(const Platform& platform) {
  return std::unique_ptr<Form41>(new Form41(QrWindowOn(platform)));
}

}  // namespace kestrune
