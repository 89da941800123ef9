// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QR window: shows the text of Text3 as a QR code in Image1.
//
// Data flow: a writer sets Text3 (or Text2, which copies itself into Text3);
// Text3's Change runs the generation inside that setter: the text becomes
// bytes (ANSI code page 936 or UTF-8, cmb1(3)), the window's one clsQRCode
// encodes them with the version, level and mask of cmb1(0..2), and Image1
// shows the picture, sized to the client width.  The generation then
// empties the clipboard marker in Text2.  Esc, the close box and the main
// window's Timer2 unload the window; the next reference loads a fresh one.
// The one-minute close is not this window's: Form1::ShowInQrWindow starts
// Form1's Timer2 at each hand-off and Form1::Timer2_Timer unloads this,
// unless the user asked to keep it shown (KeepShown, from the menu).
// The hidden commands live in their groups (PageCommands, LabelCommands,
// PhotoCommands, MapLinkCommands), which attach to these controls and write
// Text2, Text3 and the public variables; QrWindowMenu, on Image1's right
// button, is the one way the user reaches them.

#include <QFont>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "AppFolder.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Form41Design.h"
#include "ImageProperties.h"
#include "Printer.h"
#include "Settings.h"
#include "Shell.h"

namespace kestrune {

class clsQRCode;
class LabelCommands;
class MapLinkCommands;
class PageCommands;
class PhotoCommands;
class QrWindowMenu;

class Form41 : public Form41Design {
 public:
  // The window uses the dialogs itself and hands each command group the
  // services it uses; every service outlives the window.
  Form41(Dialogs& dialogs, Clipboard& clipboard, Shell& shell, AppFolder& appFolder,
         ImageProperties& imageProperties, Settings& settings, Printer& printer);
  ~Form41() override;

  // The generation: Command1's Click; also run by Load and Text3's Change.
  void Generate();

  // "保持显示": while set, the main window's one-minute close leaves this
  // window open (Esc and the close box still close it).  A new window
  // starts without it, and every hand-off clears it.
  bool KeepShown() const { return keepShown_; }
  void SetKeepShown(bool keep) { keepShown_ = keep; }

  // The window's right-click menu.
  QrWindowMenu& Menu() { return *windowMenu_; }
  // The paging, photo and map-link commands, for the window's menu.
  PageCommands& Pages() { return *pageCommands_; }
  LabelCommands& Labels() { return *labelCommands_; }
  PhotoCommands& Photo() { return *photoCommands_; }
  MapLinkCommands& MapLinks() { return *mapLinkCommands_; }

  // Shared with the paging, printing and map commands.
  QString allcopy;
  qint16 allpage = 0;
  qint16 nowpage = 0;
  QString wz2;
  QString userid;
  QString username;

 protected:
  void Form_Resize() override;
  void Form_KeyDown(int keyCode, int shift) override;

 private:
  void Load();
  void Text3_Change();
  void Text3_GotFocus();
  void Text2_Change();
  void SizePicture();
  void PlaceHint();

  Dialogs& dialogs_;
  bool keepShown_ = false;
  Settings& settings_;                 // the label offsets, read at each load
  std::unique_ptr<clsQRCode> qrCode_;  // made by the first generation
  QFont hintFont_;                     // the scanning hint's design font
  int hintHeight_ = 0;                 // its room's height at that font, twips
  std::unique_ptr<PageCommands> pageCommands_;
  std::unique_ptr<LabelCommands> labelCommands_;
  std::unique_ptr<PhotoCommands> photoCommands_;
  std::unique_ptr<MapLinkCommands> mapLinkCommands_;
  std::unique_ptr<QrWindowMenu> windowMenu_;
};

}  // namespace kestrune
