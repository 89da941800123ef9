// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board database in memory: one row whose value the test sets (or no row
// at all), failures scripted per call, and every connection string kept.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "BoardDatabase.h"

namespace kestrune {

using namespace Qt::StringLiterals;

class FakeBoardDatabase : public BoardDatabase {
 public:
  // The stored value: nullopt for a NULL, ignored when hasRow is false.
  std::optional<QString> value;
  bool hasRow = true;
  // Set to make Open, Read or Replace fail with that status.
  std::optional<BoardStatus> openFails;
  std::optional<BoardStatus> readFails;
  // Runs between a post's read and its write: another post landing there.
  std::function<void()> beforeReplace;
  // What a read gives for the stored value (a driver that cannot decode
  // it losslessly); the compare in Replace is on the stored value itself.
  std::function<QString(const QString&)> readAs = [](const QString& stored) { return stored; };
  // What the column makes of a value written to it (one that cannot hold
  // every character).
  std::function<QString(const QString&)> storeAs = [](const QString& value) { return value; };

  QStringList opened;  // connection strings, in order
  QStringList drivers;
  int replaces = 0;
  int lockedReplaces = 0;

  std::unique_ptr<BoardConnection> Open(const QString& connectionString, const QString& driver,
                                        BoardWrite* failure = nullptr) override {
    opened << connectionString;
    drivers << driver;
    if (openFails) {
      if (failure) *failure = {*openFails, u"scripted"_s};
      return nullptr;
    }
    return std::make_unique<Connection>(*this);
  }

 private:
  class Connection : public BoardConnection {
   public:
    explicit Connection(FakeBoardDatabase& database) : database_(database) {}
    BoardRead Read(const QString&) override {
      if (database_.readFails) return {*database_.readFails, {}, false, u"scripted"_s};
      if (!database_.hasRow) return {BoardStatus::NoRow, {}, false, {}};
      return {BoardStatus::Ok,
              database_.readAs(database_.value.value_or(QString())),
              !database_.value,
              {},
              kRow};
    }
    BoardRead ReadRow(const QString&, const QString&) override { return Read({}); }
    BoardWrite Replace(const QString&, const QString&, qint64 row, const QString& expected,
                       bool expectedIsNull, const QString& value) override {
      if (auto hook = std::exchange(database_.beforeReplace, nullptr)) hook();
      ++database_.replaces;
      if (!database_.hasRow || row != kRow) return {BoardStatus::Changed, {}};
      const bool same = expectedIsNull ? !database_.value : database_.value == expected;
      if (!same) return {BoardStatus::Changed, {}};
      database_.value = database_.storeAs(value);
      return {BoardStatus::Ok, {}};
    }
    BoardWrite ReplaceLocked(const QString&, const QString&, qint64 row, const QString& expected,
                             const QString& value) override {
      ++database_.lockedReplaces;
      const BoardRead now = Read({});
      if (now.status != BoardStatus::Ok) return {now.status, now.detail};
      if (now.row != row || now.isNull || now.text != expected) return {BoardStatus::Changed, {}};
      database_.value = database_.storeAs(value);
      return {BoardStatus::Ok, {}};
    }

   private:
    static constexpr qint64 kRow = 1;
    FakeBoardDatabase& database_;
  };
};

}  // namespace kestrune
