// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's right-click menu: its entries in sections separated by lines.
// The menu runs its own event loop, under which the window may be unloaded
// (a timer runs on), so the chosen entry is run only after that loop has
// ended and its ModalScope has closed, and only while the window is still
// there: an entry's handler then runs as from any click, never inside the
// menu.

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace kestrune {

struct MenuEntry {
  QString text;                    // with its "&" accelerator
  std::function<void()> run;       // unused for a submenu
  std::function<bool()> enabled;   // none: always enabled
  std::function<bool()> checked;   // none: not a checkable entry
  std::vector<MenuEntry> submenu;  // a submenu when not empty
};
using MenuSection = std::vector<MenuEntry>;

class PopupMenu {
 public:
  // Adds a section after the others.
  void AddSection(MenuSection section) { sections_.push_back(std::move(section)); }
  // The sections in the order the menu shows them.
  const std::vector<MenuSection>& Sections() const { return sections_; }

  // Opens the menu at `globalPos`, parented to `parent`, with each entry's
  // enabled and checked state as it is now; once the menu has closed, runs
  // the chosen entry unless `parent` has been destroyed meanwhile or
  // `stillWanted` (when given) says no.  Returns whether an entry ran.
  bool Popup(QWidget* parent, const QPoint& globalPos,
             const std::function<bool()>& stillWanted = {}) const;

 private:
  std::vector<MenuSection> sections_;
};

}  // namespace kestrune
