// SPDX-License-Identifier: GPL-3.0-or-later
// What the program costs while nothing happens, against a plain Qt window
// with a focused line edit: wake-ups (context switches of all its threads)
// and CPU time per minute, docked and shown, under openbox on private Xvfb
// displays, the four runs side by side.  Docked, the plain window is
// minimised, as the docked program is; shown, both have the keyboard.
//   kestrune_idle [--seconds N (60)] program plain-window

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Poll.h"
#include "XvfbDisplay.h"

namespace {

using kestrune::testing::PollUntil;
using kestrune::testing::XvfbDisplay;

struct Counters {
  long long switches = 0;
  long long runNs = 0;
};

// Per thread of the process, by its id.
std::map<QString, Counters> Read(qint64 pid) {
  std::map<QString, Counters> threads;
  const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
  for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    Counters& counters = threads[task];
    QFile status(tasks + u'/' + task + QStringLiteral("/status"));
    if (status.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:") ||
            line.startsWith("nonvoluntary_ctxt_switches:")) {
          counters.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
      }
    }
    QFile schedstat(tasks + u'/' + task + QStringLiteral("/schedstat"));
    if (schedstat.open(QIODevice::ReadOnly)) {
      counters.runNs += schedstat.readAll().split(' ').value(0).toLongLong();
    }
  }
  return threads;
}

// What the threads did between the two readings: a thread started since
// counts from nothing; one that ended since is left out (its last moments
// cannot be read).
Counters Between(const std::map<QString, Counters>& start, const std::map<QString, Counters>& end) {
  Counters sum;
  for (const auto& [thread, counters] : end) {
    const auto before = start.find(thread);
    const Counters from = before == start.end() ? Counters{} : before->second;
    sum.switches += counters.switches - from.switches;
    sum.runNs += counters.runNs - from.runNs;
  }
  return sum;
}

struct Run {
  std::string name;
  bool kestrune = false;
  bool docked = false;
  std::unique_ptr<XvfbDisplay> display;
  QProcess* process = nullptr;
  QString window;
  std::map<QString, Counters> start;
  std::string error;
};

bool Viewable(XvfbDisplay& display, const QString& window) {
  return display.Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
      .contains("IsViewable");
}

// Brought to the state it is measured in.
void Prepare(Run& run, const QString& program) {
  run.display = std::make_unique<XvfbDisplay>();
  XvfbDisplay& display = *run.display;
  if (!display.Ok() || !display.StartWindowManager(QStringLiteral("openbox"))) {
    run.error = display.Error().toStdString();
    return;
  }
  display.Run(QStringLiteral("xdotool"),
              {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("400")});
  run.process = &display.Start(program);
  run.window = display.WaitForWindow(
      run.kestrune ? QStringLiteral("^Kestrune - ") : QStringLiteral("^Plain window$"), 20000);
  if (run.window.isEmpty()) {
    run.error = "no window appeared";
    return;
  }
  if (run.kestrune) {
    // The auto-dock after ten seconds; shown: back by the strip, for good.
    PollUntil([&] { return !Viewable(display, run.window); }, 30000, 100);
    if (!run.docked) {
      display.Run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("3"), QStringLiteral("5")});
      PollUntil([&] { return Viewable(display, run.window); }, 10000, 100);
      display.Run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("400")});
    }
  } else if (run.docked) {
    display.Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), run.window});
    PollUntil([&] { return !Viewable(display, run.window); }, 10000, 100);
  }
  if (Viewable(display, run.window) == run.docked) run.error = "not in the state measured";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = app.arguments().mid(1);
  int seconds = 60;
  if (arguments.size() >= 2 && arguments[0] == QStringLiteral("--seconds")) {
    seconds = arguments[1].toInt();
    arguments = arguments.mid(2);
  }
  if (arguments.size() != 2 || seconds <= 0) {
    std::fprintf(stderr, "usage: kestrune_idle [--seconds N] program plain-window\n");
    return 2;
  }
  std::vector<Run> runs(4);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].kestrune = i % 2 == 0;
    runs[i].docked = i < 2;
    runs[i].name = std::string(runs[i].kestrune ? "kestrune" : "plain") +
                   (runs[i].docked ? " docked" : " shown");
  }
  for (Run& run : runs) Prepare(run, run.kestrune ? arguments[0] : arguments[1]);
  // A moment for what a state change leaves behind (the last paints).
  PollUntil([] { return false; }, 3000, 100);
  for (Run& run : runs) {
    if (run.error.empty()) run.start = Read(run.process->processId());
  }
  PollUntil([] { return false; }, seconds * 1000, 500);
  double perMinute[4][2] = {};
  int failed = 0;
  std::printf("| state | program | wake-ups / min | CPU ms / min |\n|---|---|---|---|\n");
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Run& run = runs[i];
    if (!run.error.empty()) {
      std::printf("| %s | failed: %s | | |\n", run.name.c_str(), run.error.c_str());
      ++failed;
      continue;
    }
    const Counters used = Between(run.start, Read(run.process->processId()));
    perMinute[i][0] = used.switches * 60.0 / seconds;
    perMinute[i][1] = used.runNs / 1e6 * 60.0 / seconds;
    std::printf("| %s | %s | %.1f | %.2f |\n", run.docked ? "docked" : "shown",
                run.kestrune ? "kestrune" : "plain Qt window", perMinute[i][0], perMinute[i][1]);
  }
  if (failed == 0) {
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf(
        "\nkestrune / plain window: docked %.2f wake-ups, %.2f CPU; shown %.2f wake-ups, "
        "%.2f CPU\n",
        ratio(perMinute[0][0], perMinute[1][0]), ratio(perMinute[0][1], perMinute[1][1]),
        ratio(perMinute[2][0], perMinute[3][0]), ratio(perMinute[2][1], perMinute[3][1]));
  }
  return failed == 0 ? 0 : 1;
}
