// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The photo commands of the QR window: load a photo's GPS position into the
// coordinate box Text2, type coordinates in, convert decimal ones to
// degrees, minutes and seconds.
//
// Data flow: Command2 starts the path-copy tool, asks for the pasted path
// and writes it into Text1; Text1's Change reads the photo's property items
// (or the coordinates in its file name) into Text2, whose Change (the
// window's) shows them as a code.  Text2's double-click converts in place.

#include "AppFolder.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "Form41Design.h"
#include "ImageProperties.h"
#include "Shell.h"

namespace kestrune {

class PhotoCommands {
 public:
  // The program Command2 starts from the program's folder.
  static constexpr char16_t kPathTool[] = u"tool-copy_file_path";

  // Hooks Command2's Click, Text1's Change and Text2's DblClick of `form`;
  // `form` and the services outlive this.
  PhotoCommands(Form41Design& form, Dialogs& dialogs, Clipboard& clipboard, Shell& shell,
                AppFolder& appFolder, ImageProperties& imageProperties);

  // "载入照片GPS(&G)...", Command2's Click: the path tool, the path prompt and
  // its confirmation, then the photo's position into Text2; moves the "●"
  // mark to Command6.  Cancel or No stops (No also empties the clipboard).
  // The answer may be quoted or a file:// link; a path that names no file
  // says so ("找不到文件：" and the path) and stops.
  void LoadPhoto();
  // "输入坐标(&I)...": a prompt preset with Text2's text; a non-empty answer
  // is written into Text2.
  void EnterCoordinates();
  // "换算为度分秒(&D)", Text2's DblClick: an empty box is offered the
  // template; decimal coordinates are converted to degrees, minutes and
  // seconds once the user agrees.  Anything else is left alone.
  void ConvertCoordinates();

 private:
  void Text1_Change();
  void FileNameFallback();

  Form41Design& form_;
  Dialogs& dialogs_;
  Clipboard& clipboard_;
  Shell& shell_;
  AppFolder& appFolder_;
  ImageProperties& imageProperties_;
};

}  // namespace kestrune
