// SPDX-License-Identifier: GPL-3.0-or-later
// Another program saving the same settings file, for the tests that run
// several at once.
//   settings_writer FILE [--wait] KEY=VALUE...   one save; with --wait it
//       starts once a line arrives on standard input
//   settings_writer FILE --loop KEY...           saves every key with the
//       same value, 0, 1, 2, ..., until it is killed
// Prints "saved", or "failed", the file and the reason on one line each;
// the exit status is 0 when saved, 1 when not.

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "QtSettings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return 2;
  kestrune::QtSettings settings(args.takeFirst());
  if (!args.isEmpty() && args.front() == QStringLiteral("--loop")) {
    args.removeFirst();
    for (unsigned long round = 0;; ++round) {
      kestrune::Settings::Values values;
      for (const QString& key : args) values.emplace_back(key, QString::number(round));
      settings.SetValues(values);
    }
  }
  if (!args.isEmpty() && args.front() == QStringLiteral("--wait")) {
    args.removeFirst();
    std::string line;
    std::getline(std::cin, line);
  }
  kestrune::Settings::Values values;
  for (const QString& arg : args) {
    const qsizetype equals = arg.indexOf(u'=');
    values.emplace_back(arg.left(equals), arg.mid(equals + 1));
  }
  const kestrune::SettingsSave save = settings.SetValues(values);
  QTextStream out(stdout);
  if (save.saved) {
    out << "saved\n";
    return 0;
  }
  out << "failed\n" << save.file << "\n" << save.reason << "\n";
  return 1;
}
