// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top-level widget of a Form: passes close, resize and key events to it.

#include <QWidget>

namespace kestrune {

class Form;

class FormWindow : public QWidget {
 public:
  FormWindow(Form& form, Qt::WindowFlags flags);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  Form& form_;
};

}  // namespace kestrune
