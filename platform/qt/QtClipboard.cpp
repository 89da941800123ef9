// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrune {

// Passes each call straight to the application's one clipboard object, so nothing is kept here and
// a QGuiApplication must exist before the first call.
QString QtClipboard::GetText() {
  return QGuiApplication::clipboard()->text();
}

void QtClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

void QtClipboard::SetImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

}  // namespace kestrune
