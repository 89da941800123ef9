// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the idle measurement: a plain Qt window with a focused
// line edit (its cursor blinks) and a few buttons, nothing else.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Plain window"));
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit;
  layout->addWidget(edit);
  for (int i = 0; i < 3; ++i) layout->addWidget(new QPushButton(QString::number(i)));
  window.resize(754, 480);
  window.show();
  edit->setFocus();
  return app.exec();
}
