// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdleWarmUp.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

#include "TextCodec.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

using Step = std::function<void()>;

// The first paint event is not yet the frame on screen: work started right
// behind it put some 15 ms in front of what the user sees (measured with
// bench/windows).  A tenth of a second later the frame is there, and no
// worker clicks that fast.
constexpr int kFirstStepDelayMs = 100;

// Each step goes back to the event loop before the next, so a click that
// comes in the middle is served at once.
void RunSteps(QPointer<QWidget> context, std::vector<Step> steps, std::size_t next = 0) {
  if (!context || next >= steps.size()) return;
  const int delay = next == 0 ? kFirstStepDelayMs : 0;
  QTimer::singleShot(delay, context, [context, steps = std::move(steps), next]() mutable {
    steps[next]();
    RunSteps(context, std::move(steps), next + 1);
  });
}

std::vector<Step> WarmUpSteps(std::function<void()> prepareQrWindow) {
  return {
      // Reading the X11 clipboard lists the image formats it could convert
      // to, which loads every image plugin (and libjpeg with one of them).
      [] { (void)QImageReader::supportedMimeTypes(); },
      [] { (void)ToAnsi936(u"工作单号"); },
      // The label "手机扫描二维码" in the default font, on a white picture
      // the way a code is drawn: the CJK face opens and the raster paths load.
      [] {
        QImage code(64, 64, QImage::Format_RGB32);
        code.fill(Qt::black);
        QImage surface(128, 64, QImage::Format_RGB32);
        QPainter painter(&surface);
        painter.fillRect(surface.rect(), Qt::white);
        painter.drawImage(QPointF(0, 0), code);
        painter.setFont(QApplication::font());
        painter.drawText(surface.rect(), Qt::AlignCenter, u"手机扫描二维码"_s);
      },
      std::move(prepareQrWindow),
  };
}

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, std::function<void()> prepareQrWindow)
      : QObject(&window), window_(&window), prepareQrWindow_(std::move(prepareQrWindow)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint) {
      window_->removeEventFilter(this);
      RunSteps(window_, WarmUpSteps(std::move(prepareQrWindow_)));
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> prepareQrWindow_;
};

}  // namespace

void WarmUpAfterFirstPaint(QWidget& window, std::function<void()> prepareQrWindow) {
  new FirstPaintWatch(window, std::move(prepareQrWindow));
}

}  // namespace kestrune
