// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the program answers the eye, on private Xvfb displays at 96 DPI,
// once without a window manager and once under openbox:
//  - first paint: from starting the program to its painted main window;
//  - first hand-off: from the click on "剪贴板数据显示为二维码" to a mapped QR
//    window on which zxing-cpp reads the clipboard's text, the first time in
//    a run;
//  - later hand-offs: the same after Esc has closed the window again.
// Every run is a fresh program; the worker's pause before each click is
// half a second.  Prints one table of medians and 95th percentiles, a row
// per program when given several (say, before=old/kestrune after=kestrune),
// their runs taking turns.
//   kestrune_measure [--runs N (20)] [--later N (3)] [label=]program ...

#include <ZXing/ReadBarcode.h>
#include <iconv.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ClipboardOwner.h"
#include "XSession.h"

namespace kestrune::measure {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPauseMs = 500;
constexpr int kDeadlineMs = 10000;
const std::string kMainTitle = "Kestrune - ";
const std::string kQrTitle = "工单号文字转二维码";

int Px(int twips) {
  return twips * 96 / 1440;
}

double MsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// The work-order list as the copy button exports it, different every time.
std::string WorkOrderList(int seed) {
  std::string text = "工作单号\r\n";
  for (int i = 0; i < 20; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "[后坛]0308%09d\r\n", seed * 100 + i);
    text += line;
  }
  return text;
}

// What the QR window encodes for it: code page 936, through glibc, not
// through the program's own conversion.
std::string Cp936(const std::string& utf8) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool ShowsCode(const Grab& grab, const std::string& bytes) {
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::ImageView view(reinterpret_cast<const std::uint8_t*>(grab.pixels.data()), grab.width,
                              grab.height, ZXing::ImageFormat::XRGB);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return false;
  const auto& read = result.bytes();
  return std::string(read.begin(), read.end()) == bytes;
}

// The list box's light grey: the main window is painted where it belongs.
bool MainWindowPainted(const XSession& x, const WindowArea& main) {
  if (main.y < 0 || main.width < Px(5400 + 2600)) return false;
  const auto pixel = x.GrabArea(main.id, Px(5400 + 2600), Px(3360 + 900), 1, 1);
  return pixel && pixel->pixels[0] == 0xE0E0E0;
}

// Runs `step` until it gives a value, serving the clipboard meanwhile.
template <class T>
std::optional<T> PollFor(ClipboardOwner& clipboard, const std::function<std::optional<T>()>& step) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
  while (Clock::now() < deadline) {
    clipboard.Serve();
    if (auto value = step()) return value;
    QThread::usleep(200);
  }
  return std::nullopt;
}

void Pause(ClipboardOwner& clipboard, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    clipboard.Serve();
    QThread::msleep(2);
  }
}

struct Samples {
  std::vector<double> firstPaint, firstHandOff, laterHandOff;
};

std::optional<WindowArea> PaintedMainWindow(const XSession& x) {
  auto main = x.FindWindow(kMainTitle);
  if (main && MainWindowPainted(x, *main)) return main;
  return std::nullopt;
}

// One hand-off: the click, then the code on screen.  Milliseconds, or
// nothing when the window never showed the text.
std::optional<double> HandOff(XSession& x, ClipboardOwner& clipboard, const WindowArea& main,
                              const std::string& text) {
  if (!clipboard.SetText(text)) return std::nullopt;
  const std::string expected = Cp936(text);
  const Clock::time_point click = Clock::now();
  x.Click(main.x + Px(5400 + 1147), main.y + Px(6720 + 187));
  const auto painted =
      PollFor<Clock::time_point>(clipboard, [&]() -> std::optional<Clock::time_point> {
        const auto qr = x.FindWindow(kQrTitle);
        if (!qr) return std::nullopt;
        const Clock::time_point at = Clock::now();
        const auto grab = x.GrabArea(qr->id, 0, 0, qr->width, qr->height);
        clipboard.Serve();
        if (grab && ShowsCode(*grab, expected)) return at;
        return std::nullopt;
      });
  if (!painted) return std::nullopt;
  return MsSince(click, *painted);
}

// Esc on the QR window, then the mouse over the docked strip; back to a
// painted main window.
std::optional<WindowArea> BackToMainWindow(XSession& x, ClipboardOwner& clipboard) {
  const auto qr = x.FindWindow(kQrTitle);
  if (qr) {
    x.Focus(qr->id);
    x.PressKey(0xFF1B);  // XK_Escape
    const auto closed = PollFor<bool>(clipboard, [&]() -> std::optional<bool> {
      if (x.FindWindow(kQrTitle)) return std::nullopt;
      return true;
    });
    if (!closed) return std::nullopt;
  }
  return PollFor<WindowArea>(clipboard, [&]() -> std::optional<WindowArea> {
    x.MoveMouse(3, 3);
    x.MoveMouse(4, 5);
    return PaintedMainWindow(x);
  });
}

bool Run(XSession& x, ClipboardOwner& clipboard, const QString& program, int run, int later,
         Samples& samples) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", x.Name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("WAYLAND_DISPLAY");
  if (env.value("XDG_RUNTIME_DIR").isEmpty()) {
    const QString runtime = QDir::temp().filePath("kestrune-measure-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
  }
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  const Clock::time_point start = Clock::now();
  process.start(program, {});
  auto main = PollFor<WindowArea>(clipboard, [&] { return PaintedMainWindow(x); });
  bool ok = main.has_value();
  if (ok) samples.firstPaint.push_back(MsSince(start, Clock::now()));
  for (int k = 0; ok && k <= later; ++k) {
    if (k > 0) {
      main = BackToMainWindow(x, clipboard);
      if (!main) break;
    }
    Pause(clipboard, kPauseMs);
    const auto ms = HandOff(x, clipboard, *main, WorkOrderList(run * 10 + k));
    if (!ms) {
      ok = false;
      break;
    }
    (k == 0 ? samples.firstHandOff : samples.laterHandOff).push_back(*ms);
  }
  process.kill();
  process.waitForFinished(3000);
  if (!ok) std::fprintf(stderr, "kestrune_measure: run %d did not show its code\n", run);
  return ok;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(p * values.size())));
  return values[std::min(rank, values.size()) - 1];
}

std::string Cell(const std::vector<double>& values) {
  char text[64];
  std::snprintf(text, sizeof text, "%6.1f / %6.1f", Percentile(values, 0.5),
                Percentile(values, 0.95));
  return text;
}

}  // namespace
}  // namespace kestrune::measure

int main(int argc, char** argv) {
  using namespace kestrune::measure;
  QCoreApplication app(argc, argv);
  int runs = 20;
  int later = 3;
  std::vector<std::pair<QString, QString>> programs;  // label, path
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if ((arg == "--runs" || arg == "--later") && i + 1 < argc) {
      (arg == "--runs" ? runs : later) = std::max(arg == "--runs" ? 1 : 0, std::atoi(argv[++i]));
    } else if (arg.contains('=')) {
      programs.emplace_back(arg.section('=', 0, 0), arg.section('=', 1));
    } else {
      programs.emplace_back(QString(), arg);
    }
  }
  if (programs.empty()) {
    std::fprintf(stderr, "usage: %s [--runs N] [--later N] [label=]program ...\n", argv[0]);
    return 2;
  }

  std::printf("%d runs of each program; ms, median / 95th percentile\n", runs);
  std::printf("%-16s %-10s %-17s %-17s %-17s\n", "window manager", "program", "first paint",
              "first hand-off", "later hand-offs");
  int failures = 0;
  for (const bool openbox : {false, true}) {
    XSession x(openbox);
    if (!x.Ok()) {
      std::fprintf(stderr, "kestrune_measure: no display%s\n", openbox ? " with openbox" : "");
      return 1;
    }
    ClipboardOwner clipboard(x);
    // The programs take turns, so a burst of load on the machine falls on
    // all of them alike.
    std::vector<Samples> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        if (!Run(x, clipboard, programs[p].second, run, later, samples[p])) ++failures;
      }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
      std::printf("%-16s %-10s %-17s %-17s %-17s\n", openbox ? "openbox" : "none",
                  programs[p].first.toLocal8Bit().constData(), Cell(samples[p].firstPaint).c_str(),
                  Cell(samples[p].firstHandOff).c_str(), Cell(samples[p].laterHandOff).c_str());
    }
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
