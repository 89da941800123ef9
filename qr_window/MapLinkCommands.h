// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map-link commands of the QR window: the web map's place link built on
// Text3, the Ovital marker link built on Text2, and copying the QR text.
// Either link replaces Text3 (the code now opens the map), moves the "●"
// mark to its own button and is opened in the browser.

#include "Clipboard.h"
#include "CommandButton.h"
#include "Dialogs.h"
#include "Form41Design.h"
#include "Settings.h"
#include "Shell.h"

namespace kestrune {

class MapLinkCommands {
 public:
  // Hooks the Clicks of Command4, Command5 and Command6 of `form`; `form`
  // and the services outlive this.
  MapLinkCommands(Form41Design& form, Dialogs& dialogs, Clipboard& clipboard, Settings& settings,
                  Shell& shell);

  // "谷歌地图链接(&M)", Command4's Click: asks first; the link on Text3's
  // text, optionally copied, becomes the QR text and is opened.
  void PlaceLink();
  // "奥维地图链接(&V)", Command6's Click: the marker link of Text2's decimal
  // coordinates, optionally copied, becomes the QR text and is opened.
  // Silently nothing when Text2 holds no such coordinates.
  void MarkerLink();
  // "复制网址(&U)", Command5's Click: Text3 onto the clipboard.
  void CopyLink();

  // Whether the menu offers each link: exactly when its command is enabled.
  bool PlaceLinkEnabled() const { return form_.Command4.Enabled(); }
  bool MarkerLinkEnabled() const { return form_.Command6.Enabled(); }

  // Takes every "●" off the captions of Command4 and Command6 and puts one
  // in front of `target`'s caption (one of the two).
  static void MoveMark(Form41Design& form, CommandButton& target);

 private:
  // The copy question and the switch of the code to `link`, then the mark
  // and the browser.
  void UseLink(const QString& link, CommandButton& mapButton);
  QString SiteRoot(const char16_t* key, const char16_t* fallback) const;

  Form41Design& form_;
  Dialogs& dialogs_;
  Clipboard& clipboard_;
  Settings& settings_;
  Shell& shell_;
};

}  // namespace kestrune
