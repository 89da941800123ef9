// SPDX-License-Identifier: GPL-3.0-or-later
#include "TdsSql.h"

namespace kestrune::testing::tds {

namespace {

using namespace Qt::StringLiterals;

struct Token {
  enum class Kind { Word, Name, Variable, Number, String, Punct, End };
  Kind kind = Kind::End;
  QString text;  // a word lower-cased; a bracketed name without brackets
  qsizetype start = 0;
};

std::vector<Token> Tokens(const QString& sql) {
  std::vector<Token> tokens;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') ++i;
      continue;
    }
    Token token;
    token.start = i;
    if (QStringView(sql).mid(i).startsWith(u"%%physloc%%"_s, Qt::CaseInsensitive)) {
      token.kind = Token::Kind::Word;
      token.text = u"%%physloc%%"_s;
      i += token.text.size();
    } else if (c == u'[') {
      token.kind = Token::Kind::Name;
      ++i;
      while (i < n) {
        if (sql[i] == u']') {
          if (i + 1 < n && sql[i + 1] == u']') {
            token.text += u']';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token.text += sql[i++];
      }
    } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && sql[i + 1] == u'\'')) {
      token.kind = Token::Kind::String;
      i += c == u'\'' ? 1 : 2;
      while (i < n) {
        if (sql[i] == u'\'') {
          if (i + 1 < n && sql[i + 1] == u'\'') {
            token.text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token.text += sql[i++];
      }
    } else if (c == u'@' || c.isLetter() || c == u'_' || c == u'#') {
      token.kind = c == u'@' ? Token::Kind::Variable : Token::Kind::Word;
      while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'@' ||
                       sql[i] == u'#' || sql[i] == u'$')) {
        token.text += sql[i++];
      }
      token.text = token.text.toLower();
    } else if (c.isDigit()) {
      token.kind = Token::Kind::Number;
      while (i < n && sql[i].isDigit()) token.text += sql[i++];
    } else {
      token.kind = Token::Kind::Punct;
      token.text = c;
      ++i;
    }
    tokens.push_back(token);
  }
  Token end;
  end.start = n;
  tokens.push_back(end);
  return tokens;
}

class Parser {
 public:
  explicit Parser(const QString& sql) : sql_(sql), tokens_(Tokens(sql)) {}

  std::vector<Statement> Batch() {
    std::vector<Statement> statements;
    for (;;) {
      while (IsPunct(u";")) ++at_;
      if (Peek().kind == Token::Kind::End) break;
      const qsizetype start = Peek().start;
      Statement statement;
      failed_ = false;
      near_.clear();
      One(statement);
      if (failed_) {
        statement = Statement{};
        statement.near = near_;
        // Skip to the end of this statement.
        while (Peek().kind != Token::Kind::End && !IsPunct(u";")) ++at_;
      }
      statement.text = sql_.mid(start, Peek().start - start).trimmed();
      statements.push_back(statement);
    }
    return statements;
  }

 private:
  const Token& Peek(int ahead = 0) const {
    const std::size_t index = std::min(at_ + std::size_t(ahead), tokens_.size() - 1);
    return tokens_[index];
  }
  bool IsWord(const char16_t* word, int ahead = 0) const {
    return Peek(ahead).kind == Token::Kind::Word && Peek(ahead).text == QStringView(word);
  }
  bool IsPunct(const char16_t* punct) const {
    return Peek().kind == Token::Kind::Punct && Peek().text == QStringView(punct);
  }
  void Fail() {
    if (failed_) return;
    failed_ = true;
    const Token& token = Peek();
    near_ = token.kind == Token::Kind::End ? QString() : sql_.mid(token.start, 1);
    if (token.kind == Token::Kind::Word || token.kind == Token::Kind::Variable) {
      near_ = sql_.mid(token.start, token.text.size());
    }
  }
  void Expect(const char16_t* word) {
    if (IsWord(word)) {
      ++at_;
    } else {
      Fail();
    }
  }
  void ExpectPunct(const char16_t* punct) {
    if (IsPunct(punct)) {
      ++at_;
    } else {
      Fail();
    }
  }
  // A table or column name, bracketed or not, with an optional dbo. prefix.
  QString Identifier() {
    const Token& token = Peek();
    if (token.kind != Token::Kind::Word && token.kind != Token::Kind::Name) {
      Fail();
      return {};
    }
    ++at_;
    QString name = token.text;
    if (IsPunct(u".")) {
      ++at_;
      return Identifier();
    }
    return name;
  }
  QString TypeName() {
    QString type = Identifier().toLower();
    if (IsPunct(u"(")) {
      ++at_;
      QString size = Peek().text.toLower();
      ++at_;
      ExpectPunct(u")");
      type += u"("_s + size + u")"_s;
    }
    return type;
  }

  Expr Primary() {
    Expr expr;
    const Token& token = Peek();
    if (IsWord(u"cast")) {
      ++at_;
      ExpectPunct(u"(");
      expr.kind = Expr::Kind::Cast;
      expr.inner = std::make_shared<Expr>(Expression());
      Expect(u"as");
      expr.name = TypeName();
      ExpectPunct(u")");
    } else if (IsWord(u"datalength")) {
      ++at_;
      ExpectPunct(u"(");
      expr.kind = Expr::Kind::DataLength;
      expr.inner = std::make_shared<Expr>(Expression());
      ExpectPunct(u")");
    } else if (IsWord(u"null")) {
      ++at_;
      expr.kind = Expr::Kind::Null;
    } else if (token.kind == Token::Kind::Variable) {
      ++at_;
      expr.kind = Expr::Kind::Param;
      expr.name = token.text;
    } else if (token.kind == Token::Kind::String) {
      ++at_;
      expr.kind = Expr::Kind::Literal;
      expr.literal = token.text;
    } else if (token.kind == Token::Kind::Number) {
      ++at_;
      expr.kind = Expr::Kind::Number;
      expr.number = token.text.toLongLong();
    } else if (IsPunct(u"?")) {
      Fail();
    } else {
      expr.kind = Expr::Kind::Column;
      expr.name = Identifier().toLower();
    }
    return expr;
  }
  Expr Expression() {
    Expr expr = Primary();
    while (IsWord(u"collate")) {
      ++at_;
      Expr collated;
      collated.kind = Expr::Kind::Collate;
      collated.name = Identifier().toLower();
      collated.inner = std::make_shared<Expr>(expr);
      expr = collated;
    }
    return expr;
  }
  void Where(Statement& statement) {
    if (!IsWord(u"where")) return;
    ++at_;
    for (;;) {
      Condition condition;
      condition.left = Expression();
      if (IsWord(u"is")) {
        ++at_;
        condition.kind = Condition::Kind::IsNull;
        if (IsWord(u"not")) {
          ++at_;
          condition.kind = Condition::Kind::IsNotNull;
        }
        Expect(u"null");
      } else {
        ExpectPunct(u"=");
        condition.right = Expression();
      }
      statement.where.push_back(condition);
      if (!IsWord(u"and")) break;
      ++at_;
    }
  }
  void Transaction(Statement& statement) {
    statement.kind = IsWord(u"commit") ? Statement::Kind::Commit : Statement::Kind::Rollback;
    ++at_;
    if (IsWord(u"tran") || IsWord(u"transaction") || IsWord(u"work")) ++at_;
  }

  void One(Statement& statement) {
    if (IsWord(u"select")) {
      ++at_;
      statement.kind = Statement::Kind::Select;
      statement.column = Identifier().toLower();
      if (IsPunct(u",")) {
        ++at_;
        statement.also = Expression();
      }
      Expect(u"from");
      statement.table = Identifier().toLower();
      Where(statement);
    } else if (IsWord(u"update")) {
      ++at_;
      statement.kind = Statement::Kind::Update;
      statement.table = Identifier().toLower();
      Expect(u"set");
      statement.column = Identifier().toLower();
      ExpectPunct(u"=");
      statement.value = Expression();
      Where(statement);
    } else if (IsWord(u"set")) {
      ++at_;
      statement.kind = Statement::Kind::SetOption;
      statement.option = Peek().text.toLower();
      ++at_;
      statement.optionValue = Peek().text.toLower();
      if (Peek().kind == Token::Kind::End) Fail();
      ++at_;
    } else if (IsWord(u"begin") && (IsWord(u"tran", 1) || IsWord(u"transaction", 1))) {
      at_ += 2;
      statement.kind = Statement::Kind::Begin;
    } else if (IsWord(u"commit") || IsWord(u"rollback")) {
      Transaction(statement);
    } else if (IsWord(u"if") && Peek(1).text == u"@@trancount"_s) {
      at_ += 2;
      ExpectPunct(u">");
      if (Peek().text != u"0"_s) Fail();
      ++at_;
      if (!IsWord(u"commit") && !IsWord(u"rollback")) {
        Fail();
        return;
      }
      Transaction(statement);
      statement.ifTransaction = true;
    } else {
      Fail();
      return;
    }
    if (Peek().kind != Token::Kind::End && !IsPunct(u";")) Fail();
  }

  const QString& sql_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  bool failed_ = false;
  QString near_;
};

}  // namespace

std::vector<Statement> ParseBatch(const QString& sql) {
  return Parser(sql).Batch();
}

std::vector<std::pair<QString, QString>> ParseDeclarations(const QString& declarations) {
  std::vector<std::pair<QString, QString>> result;
  int depth = 0;
  QString part;
  const auto flush = [&] {
    const QString text = part.trimmed();
    part.clear();
    if (text.isEmpty()) return;
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) return;
    QString type = text.mid(blank + 1).trimmed().toLower();
    for (const QString& output : {u" output"_s, u" out"_s}) {
      if (type.endsWith(output)) type.chop(output.size());
    }
    type.remove(u' ');
    result.emplace_back(text.left(blank).toLower(), type);
  };
  for (const QChar c : declarations) {
    if (c == u'(') ++depth;
    if (c == u')') --depth;
    if (c == u',' && depth == 0) {
      flush();
      continue;
    }
    part += c;
  }
  flush();
  return result;
}

}  // namespace kestrune::testing::tds
