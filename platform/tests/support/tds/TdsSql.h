// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The T-SQL the test server understands: the few statement forms a client
// of the board sends, parsed into a small tree; anything else is Unknown
// and answered as a syntax error.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kestrune::testing::tds {

// A scalar expression: a column (%%physloc%%, the row's locator, among
// them), a parameter (@P1), CAST(x AS type),
// DATALENGTH(x), a string literal, NULL, or x COLLATE name.
struct Expr {
  enum class Kind { Column, Param, Cast, DataLength, Literal, Null, Number, Collate };
  Kind kind = Kind::Null;
  QString name;  // column, parameter, the CAST's type, the collation
  QString literal;
  qint64 number = 0;
  std::shared_ptr<Expr> inner;
};

// left = right, left IS NULL, left IS NOT NULL, joined by AND.
struct Condition {
  enum class Kind { Equal, IsNull, IsNotNull };
  Kind kind = Kind::Equal;
  Expr left;
  Expr right;
};

struct Statement {
  enum class Kind { Select, Update, SetOption, Begin, Commit, Rollback, Unknown };
  Kind kind = Kind::Unknown;
  QString text;  // the statement as sent
  QString table;
  QString column;            // the selected column, or the one an update sets
  std::optional<Expr> also;  // a select's second column
  Expr value;                // what an update sets
  std::vector<Condition> where;
  QString option;              // SET's option, lower-case
  QString optionValue;         // and its value, lower-case
  bool ifTransaction = false;  // IF @@TRANCOUNT > 0 before COMMIT/ROLLBACK
  QString near;                // where an Unknown statement stopped making sense
};

// The statements of a batch, in order.
std::vector<Statement> ParseBatch(const QString& sql);

// "@P1 nvarchar(max),@P2 ntext" as (name, type) pairs, the type lower-case.
std::vector<std::pair<QString, QString>> ParseDeclarations(const QString& declarations);

}  // namespace kestrune::testing::tds
