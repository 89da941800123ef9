// SPDX-License-Identifier: GPL-3.0-or-later
#include "PopupMenu.h"

#include <QMenu>
#include <QPointer>
#include <map>

#include "ModalScope.h"

namespace kestrune {

namespace {

using Actions = std::map<const QAction*, const MenuEntry*>;

void AddEntries(QMenu& menu, const std::vector<MenuEntry>& entries, Actions& actions) {
  for (const MenuEntry& entry : entries) {
    if (!entry.submenu.empty()) {
      QMenu* sub = menu.addMenu(entry.text);
      sub->setEnabled(!entry.enabled || entry.enabled());
      AddEntries(*sub, entry.submenu, actions);
      continue;
    }
    QAction* action = menu.addAction(entry.text);
    action->setEnabled(!entry.enabled || entry.enabled());
    if (entry.checked) {
      action->setCheckable(true);
      action->setChecked(entry.checked());
    }
    actions[action] = &entry;
  }
}

}  // namespace

bool PopupMenu::Popup(QWidget* parent, const QPoint& globalPos,
                      const std::function<bool()>& stillWanted) const {
  const QPointer<QWidget> alive(parent);
  std::function<void()> run;
  {
    const ModalScope scope;
    // On the heap: a parent destroyed under the open menu takes it along.
    const QPointer<QMenu> menu = new QMenu(parent);
    Actions actions;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      if (i > 0) menu->addSeparator();
      AddEntries(*menu, sections_[i], actions);
    }
    const QAction* chosen = menu->exec(globalPos);
    delete menu.data();
    if (!chosen || (parent && !alive)) return false;
    const auto found = actions.find(chosen);
    if (found == actions.end() || !found->second->run) return false;
    // A copy: the entry belongs to an object the window may free once the
    // scope has closed.
    run = found->second->run;
  }
  if (stillWanted && !stillWanted()) return false;
  run();
  return true;
}

}  // namespace kestrune
