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
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <variant>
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

// zxing-cpp 2.2 renamed its DecodeHints to ReaderOptions (the old name is
// deprecated there); 1.4 has only the old one.
#if __has_include(<ZXing/ReaderOptions.h>)
using ReaderOptions = ZXing::ReaderOptions;
#else
using ReaderOptions = ZXing::DecodeHints;
#endif

// What zxing-cpp reads in the grab: its bytes, or nothing.  The pixels go
// to it as luminance, which every version takes alike.
std::optional<std::string> ReadCode(const Grab& grab) {
  std::vector<std::uint8_t> lum(grab.pixels.size());
  for (std::size_t i = 0; i < lum.size(); ++i) {
    const std::uint32_t p = grab.pixels[i];
    lum[i] = static_cast<std::uint8_t>(
        ((p >> 16 & 0xFF) * 299 + (p >> 8 & 0xFF) * 587 + (p & 0xFF) * 114) / 1000);
  }
  ReaderOptions hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::ImageView view(lum.data(), grab.width, grab.height, ZXing::ImageFormat::Lum);
  const auto result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  const auto& read = result.bytes();
  return std::string(read.begin(), read.end());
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

// A step that did not get to its end: what it waited for, for the report.
struct Failed {
  std::string step;
};

// The painted main window once two looks 50 ms apart find it at the same
// place and size.
std::optional<WindowArea> SettledMainWindow(XSession& x, ClipboardOwner& clipboard) {
  std::optional<WindowArea> last;
  return PollFor<WindowArea>(clipboard, [&]() -> std::optional<WindowArea> {
    auto now = PaintedMainWindow(x);
    const bool same = now && last && now->id == last->id && now->x == last->x &&
                      now->y == last->y && now->width == last->width && now->height == last->height;
    last = now;
    if (same) return now;
    Pause(clipboard, 50);
    return std::nullopt;
  });
}

// One hand-off: the click, then the code on screen.  Milliseconds, or the
// step that never came: the clipboard taken, a QR window, the code read
// from it, the code of this text.
std::variant<double, Failed> HandOff(XSession& x, ClipboardOwner& clipboard, const WindowArea& main,
                                     const std::string& text) {
  if (!clipboard.SetText(text)) return Failed{"the clipboard could not be taken"};
  const std::string expected = Cp936(text);
  bool windowSeen = false;
  std::optional<std::string> lastRead;
  const Clock::time_point click = Clock::now();
  x.Click(main.x + Px(5400 + 1147), main.y + Px(6720 + 187));
  const auto painted =
      PollFor<Clock::time_point>(clipboard, [&]() -> std::optional<Clock::time_point> {
        const auto qr = x.FindWindow(kQrTitle);
        if (!qr) return std::nullopt;
        windowSeen = true;
        const Clock::time_point at = Clock::now();
        const auto grab = x.GrabArea(qr->id, 0, 0, qr->width, qr->height);
        clipboard.Serve();
        if (!grab) return std::nullopt;
        if (auto read = ReadCode(*grab)) lastRead = std::move(read);
        if (lastRead == expected) return at;
        return std::nullopt;
      });
  if (painted) return MsSince(click, *painted);
  if (!windowSeen) return Failed{"no QR window appeared after the click"};
  if (!lastRead) return Failed{"the QR window showed no code zxing-cpp could read"};
  return Failed{"the QR window showed another text's code (" + std::to_string(lastRead->size()) +
                " bytes, not " + std::to_string(expected.size()) + ")"};
}

// Esc on the QR window, then the mouse over the docked strip; back to a
// painted main window, or the step that never came.
std::variant<WindowArea, Failed> BackToMainWindow(XSession& x, ClipboardOwner& clipboard) {
  Clock::time_point pressed{};
  const auto closed = PollFor<bool>(clipboard, [&]() -> std::optional<bool> {
    const auto qr = x.FindWindow(kQrTitle);
    if (!qr) return true;
    // Again every 200 ms while the window stays: a key that came before
    // the window had the focus is lost.
    if (Clock::now() - pressed >= std::chrono::milliseconds(200)) {
      x.Focus(qr->id);
      x.PressKey(0xFF1B);  // XK_Escape
      pressed = Clock::now();
    }
    return std::nullopt;
  });
  if (!closed) return Failed{"Esc did not close the QR window"};
  const auto main = PollFor<WindowArea>(clipboard, [&]() -> std::optional<WindowArea> {
    x.MoveMouse(3, 3);
    x.MoveMouse(4, 5);
    return PaintedMainWindow(x);
  });
  if (!main) return Failed{"the mouse on the docked strip did not bring the main window back"};
  return *main;
}

// One fresh program: its first paint, then 1 + later hand-offs.  Nothing,
// or what failed.
std::optional<std::string> Run(XSession& x, ClipboardOwner& clipboard, const QString& program,
                               int run, int later, Samples& samples) {
  QProcess process;
  process.setProcessEnvironment(x.Environment());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  const Clock::time_point start = Clock::now();
  process.start(program, QStringList());
  if (!process.waitForStarted(10000)) {
    return "the program did not start: " + process.errorString().toStdString();
  }
  std::optional<std::string> failed;
  auto main = PollFor<WindowArea>(clipboard, [&] { return PaintedMainWindow(x); });
  if (!main) {
    failed = "the main window did not paint within " + std::to_string(kDeadlineMs) + " ms";
  } else {
    samples.firstPaint.push_back(MsSince(start, Clock::now()));
  }
  for (int k = 0; !failed && k <= later; ++k) {
    const std::string which = "hand-off " + std::to_string(k + 1) + ": ";
    if (k > 0) {
      auto back = BackToMainWindow(x, clipboard);
      if (auto* f = std::get_if<Failed>(&back)) {
        failed = which + f->step;
        break;
      }
      main = std::get<WindowArea>(back);
    }
    Pause(clipboard, kPauseMs);
    // Where the window stands now: back from the dock, it is first where
    // the program put it and then, a moment later, where the window
    // manager puts it with its frame (openbox: 20 pixels lower).
    main = SettledMainWindow(x, clipboard);
    if (!main) {
      failed = which + "the main window did not stand still";
      break;
    }
    const auto ms = HandOff(x, clipboard, *main, WorkOrderList(run * 10 + k));
    if (const auto* f = std::get_if<Failed>(&ms)) {
      failed = which + f->step;
      break;
    }
    (k == 0 ? samples.firstHandOff : samples.laterHandOff).push_back(std::get<double>(ms));
  }
  if (process.state() == QProcess::NotRunning && !failed) failed = "the program ended by itself";
  process.kill();
  process.waitForFinished(3000);
  return failed;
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
      std::fprintf(stderr, "kestrune_measure: no display%s: %s\n", openbox ? " with openbox" : "",
                   x.Error().toLocal8Bit().constData());
      return 1;
    }
    ClipboardOwner clipboard(x);
    // The programs take turns, so a burst of load on the machine falls on
    // all of them alike.
    std::vector<Samples> samples(programs.size());
    for (int run = 0; run < runs; ++run) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        if (const auto failed = Run(x, clipboard, programs[p].second, run, later, samples[p])) {
          std::fprintf(stderr, "kestrune_measure: %s, run %d of %s: %s\n",
                       openbox ? "openbox" : "no window manager", run + 1,
                       programs[p].second.toLocal8Bit().constData(), failed->c_str());
          ++failures;
        }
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
