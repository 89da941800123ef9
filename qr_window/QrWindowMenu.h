// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window's right-click menu: the one place where the window's hidden
// commands are within reach.  One section per command group, in order: the
// picture (copy, save, keep shown past the minute), the pages, the label, the code's options, the
// photo and coordinates, the map links.  Each entry runs the same handler as its command and is
// enabled exactly when that command is.  A command group adds its section in the constructor.

#include <QString>
#include <array>
#include <vector>

#include "Clipboard.h"
#include "Dialogs.h"
#include "PopupMenu.h"

namespace kestrune {

class Form41;

class QrWindowMenu {
 public:
  static constexpr int kPixelsPerModule = 8;

  using Entry = MenuEntry;
  using Section = MenuSection;

  // Builds the sections and hooks the menu to Image1's right button;
  // `form` and the services outlive this.
  QrWindowMenu(Form41& form, Dialogs& dialogs, Clipboard& clipboard);

  // The sections as the menu shows them, separated by lines.
  const std::vector<Section>& Sections() const { return menu_.Sections(); }

  // Opens the menu at the mouse, parented to the window, and runs the
  // chosen entry if the window is still loaded when the menu closes.
  void Popup();

  // "复制二维码图片": the picture onto the clipboard.
  void CopyPicture();
  // "保存二维码图片...": asks for a file and writes the picture there as PNG
  // (".png" added when the name has no suffix); says so when it cannot.
  void SavePicture();
  // "打印二维码标签...": asks for the three lines (preset with the last ones
  // given in this window; the first one must not be empty), puts them into
  // wz2, userid and username and runs Command10's Click.  Cancel does nothing.
  void PrintLabel();
  // An item of the options submenu: selects item `index` of cmb1(`list`)
  // and runs the generation.
  void ChooseOption(int list, int index);

 private:
  Section PictureSection();
  Section PageSection();
  Section LabelSection();
  Section OptionSection();
  Section PhotoSection();
  Section MapLinkSection();

  Form41& form_;
  Dialogs& dialogs_;
  Clipboard& clipboard_;
  PopupMenu menu_;
  std::array<QString, 3> lastLines_;
};

}  // namespace kestrune
