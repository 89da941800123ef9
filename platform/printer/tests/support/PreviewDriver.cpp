// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewDriver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace kestrune::testing {

namespace {

QPrintPreviewDialog* OpenPreview() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(window);
    if (!dialog || !dialog->isVisible()) continue;
    // A visible dialog may not have laid out its pages yet, so one that still counts zero is
    // passed over and looked at again on the next tick.
    if (PreviewPageCount(*dialog) > 0) return dialog;
  }
  return nullptr;
}

}  // namespace

// Returns at once, so call it before the print call that blocks in the dialog's exec(); that
// nested event loop is what runs the timer and, through it, `act`.
void WhenPreviewShows(std::function<void(QPrintPreviewDialog&)> act, int timeoutMs) {
  auto* poll = new QTimer(QCoreApplication::instance());
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, timeoutMs, act = std::move(act)] {
    if (QPrintPreviewDialog* dialog = OpenPreview()) {
      // Stopped before `act` runs, since `act` may spin the event loop and another tick would call
      // it twice; deleteLater() because this lambda belongs to the timer.
      poll->stop();
      poll->deleteLater();
      act(*dialog);
    } else if (waited->elapsed() > timeoutMs) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "no print preview within " << timeoutMs << " ms";
    }
  });
  poll->start();
}

int PreviewPageCount(QPrintPreviewDialog& dialog) {
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  return preview ? preview->pageCount() : 0;
}

QStringList PreviewButtons(QPrintPreviewDialog& dialog) {
  QStringList texts;
  for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
    // Buttons of actions the printer adapter hid are left out, whether or not the dialog itself is
    // on screen.
    if (button->isVisibleTo(&dialog) && button->defaultAction()) {
      texts << button->defaultAction()->text();
    }
  }
  return texts;
}

bool ClickPreviewButton(QPrintPreviewDialog& dialog, const QString& text) {
  for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
    if (button->isVisibleTo(&dialog) && button->defaultAction() &&
        button->defaultAction()->text() == text) {
      // The click runs the action's handlers before returning, so for "打印" the pages are already
      // painted and the dialog accepted.
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace kestrune::testing
