// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the running program on an X display (Xvfb at 96 DPI, no window
// manager): the time from starting it to the first painted main window, and
// its resident memory once the QR window shows a version 40 code.
//   kestrune_measure <program>      (DISPLAY must name the display)
// Prints "first_paint_ms=<n>" and "rss_after_v40_kb=<n>".

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int Px(int twips) {
  return twips * 96 / 1440;
}

// The list box's light grey at its centre: the window has painted.
bool MainWindowPainted(QScreen* screen) {
  const QPoint at(Px(930 + 5400 + 2600), Px(975 + 3360 + 900));
  const QImage pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  return !pixel.isNull() && pixel.pixelColor(0, 0) == QColor(0xE0, 0xE0, 0xE0);
}

long ResidentKb(qint64 pid) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(10000);
  return process.readAllStandardOutput();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s program\n", argv[0]);
    return 2;
  }
  QScreen* screen = QGuiApplication::primaryScreen();

  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer clock;
  clock.start();
  program.start(QString::fromLocal8Bit(argv[1]), {});
  while (!MainWindowPainted(screen)) {
    if (clock.elapsed() > 20000) {
      std::fprintf(stderr, "the main window did not paint\n");
      return 1;
    }
    QThread::usleep(500);
  }
  std::printf("first_paint_ms=%lld\n", static_cast<long long>(clock.elapsed()));
  std::printf("rss_after_start_kb=%ld\n", ResidentKb(program.processId()));
  std::fflush(stdout);

  // 2300 letters in byte mode need version 40 at level M.
  QGuiApplication::clipboard()->setText(QString(2300, QLatin1Char('k')));
  app.processEvents();
  const QString window =
      QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--name", "^Kestrune - "}))
          .section('\n', 0, 0);
  // "剪贴板数据显示为二维码": left 5400, top 6720, 2295 x 375 twips.
  QProcess click;
  click.start("xdotool", {"mousemove", "--window", window, QString::number(Px(5400 + 1100)),
                          QString::number(Px(6720 + 180)), "click", "1"});
  // Serve the clipboard while the program reads it.
  while (!click.waitForFinished(1) && click.state() != QProcess::NotRunning) app.processEvents();
  QString qrWindow;
  for (int i = 0; i < 400 && qrWindow.isEmpty(); ++i) {
    app.processEvents();
    qrWindow = QString::fromLatin1(
                   Run("xdotool", {"search", "--onlyvisible", "--name", "^工单号文字转二维码"}))
                   .section('\n', 0, 0);
    QThread::msleep(10);
  }
  if (qrWindow.isEmpty()) {
    std::fprintf(stderr, "the QR window did not show\n");
    return 1;
  }
  for (int i = 0; i < 50; ++i) {  // let it paint and settle
    app.processEvents();
    QThread::msleep(10);
  }
  std::printf("rss_after_v40_kb=%ld\n", ResidentKb(program.processId()));
  if (argc > 2) {  // a picture of the QR window, to check what it showed
    Run("import", {"-window", "root", QString::fromLocal8Bit(argv[2])});
  }
  program.kill();
  program.waitForFinished(3000);
  return 0;
}
