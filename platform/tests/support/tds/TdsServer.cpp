// SPDX-License-Identifier: GPL-3.0-or-later
#include "TdsServer.h"

#include <arpa/inet.h>
#include <iconv.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <chrono>
#include <map>
#include <string_view>

#include "TdsSql.h"
#include "TdsWire.h"

namespace kestrune::testing {

using namespace Qt::StringLiterals;
using namespace tds;

namespace {

const QString kServerName = u"KESTRUNE-TEST"_s;
const QString kTable = u"config"_s;
const QString kColumn = u"gbook"_s;

bool ReadExactly(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(fd, data, size, 0);
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

struct Message {
  std::uint8_t type = 0;
  QByteArray body;
};

// One message, however many packets it spans.
bool ReadMessage(int fd, Message& message) {
  message.body.clear();
  for (;;) {
    char header[8];
    if (!ReadExactly(fd, header, sizeof(header))) return false;
    const int length = (std::uint8_t(header[2]) << 8) | std::uint8_t(header[3]);
    if (length < 8) return false;
    const qsizetype at = message.body.size();
    message.body.resize(at + length - 8);
    if (!ReadExactly(fd, message.body.data() + at, std::size_t(length - 8))) return false;
    message.type = std::uint8_t(header[0]);
    if (header[1] & 0x01) return true;  // end of message
  }
}

bool SendAll(int fd, const QByteArray& data) {
  qsizetype at = 0;
  while (at < data.size()) {
    const ssize_t sent =
        send(fd, data.constData() + at, std::size_t(data.size() - at), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    at += sent;
  }
  return true;
}

// The UCS-2 string of LOGIN7 whose offset and length stand at `at`.
QString LoginField(const QByteArray& body, int at, bool password = false) {
  Reader reader(body, at);
  const int offset = reader.U16();
  const int units = reader.U16();
  if (reader.Failed() || offset + units * 2 > body.size()) return {};
  QByteArray raw = body.mid(offset, units * 2);
  if (password) {
    // Undoes the obfuscation: each byte XOR 0xA5, its nibbles swapped.
    for (char& c : raw) {
      const std::uint8_t x = std::uint8_t(c) ^ 0xA5;
      c = char(((x << 4) & 0xF0) | (x >> 4));
    }
  }
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

// The database's code page for text columns, GBK under its Chinese
// collation.  A character it lacks becomes "?", one for each UTF-16 code
// unit, as SQL Server converts Unicode text for a text column.
QByteArray ToCodePage(const QString& text, const char* codePage = "GBK") {
  QByteArray out;
  iconv_t convert = iconv_open(codePage, "UTF-16LE");
  if (convert == iconv_t(-1)) return text.toLatin1();
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    char16_t in[2] = {text[i].unicode(), u'\0'};
    if (units == 2) in[1] = text[i + 1].unicode();
    char bytes[8];
    char* from = reinterpret_cast<char*>(in);
    std::size_t fromLeft = std::size_t(units) * 2;
    char* to = bytes;
    std::size_t toLeft = sizeof(bytes);
    if (iconv(convert, &from, &fromLeft, &to, &toLeft) == std::size_t(-1)) {
      out.append(QByteArray(units, '?'));
    } else {
      out.append(bytes, qsizetype(sizeof(bytes) - toLeft));
    }
    i += units;
  }
  iconv_close(convert);
  return out;
}

QString FromCodePage(QByteArray bytes, const char* codePage = "GBK") {
  iconv_t convert = iconv_open("UTF-16LE", codePage);
  if (convert == iconv_t(-1)) return QString::fromLatin1(bytes);
  QByteArray out(bytes.size() * 2 + 2, '\0');
  char* from = bytes.data();
  std::size_t fromLeft = std::size_t(bytes.size());
  char* to = out.data();
  std::size_t toLeft = std::size_t(out.size());
  iconv(convert, &from, &fromLeft, &to, &toLeft);
  iconv_close(convert);
  const qsizetype written = out.size() - qsizetype(toLeft);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), written / 2);
}

qint64 Physloc(std::size_t index) {
  return TdsServer::RowLocator(index);
}

// Latin1_General_CI_AS: LCID 0x0409, code page 1252.
constexpr char kWesternCollation[5] = {0x09, 0x04, char(0xD0), 0x00, 0x00};

bool IsLob(const QString& type) {
  return type == u"ntext"_s || type == u"text"_s || type == u"image"_s;
}

bool IsCharacter(const QString& type) {
  return type.startsWith(u"nvarchar"_s) || type.startsWith(u"varchar"_s) ||
         type.startsWith(u"nchar"_s) || type.startsWith(u"char"_s) || type == u"ntext"_s ||
         type == u"text"_s;
}

// The name SQL Server's messages give a type: without its length.
QString BaseType(const QString& type) {
  const qsizetype paren = type.indexOf(u'(');
  return paren < 0 ? type : type.left(paren);
}

// A parameter's value as a character string, after `type`'s rules.
QString ReadCharacters(Reader& reader, std::uint8_t type, int units) {
  if (type == kBigVarChar || type == kBigChar || type == kText) {
    // Single-byte text: this server keeps only its ASCII exactly.
    return QString::fromLatin1(reader.Bytes(units));
  }
  return reader.Utf16(units / 2);
}

// Reads one parameter's TYPE_INFO and value; false when the type is one
// this server does not know.
bool ReadParam(Reader& reader, TdsServer::Param& param) {
  const std::uint8_t type = reader.U8();
  const auto fixed = [&](const char* name, int size) {
    param.type = QString::fromLatin1(name);
    param.isNull = false;
    qint64 value = 0;
    for (int i = 0; i < size; ++i) value |= qint64(reader.U8()) << (8 * i);
    if (size < 8 && (value >> (8 * size - 1)) & 1) value -= qint64(1) << (8 * size);
    param.number = value;
  };
  switch (type) {
    case kInt1:
      fixed("tinyint", 1);
      return true;
    case kBit:
      fixed("bit", 1);
      return true;
    case kInt2:
      fixed("smallint", 2);
      return true;
    case kInt4:
      fixed("int", 4);
      return true;
    case kInt8:
      fixed("bigint", 8);
      return true;
    case kIntN:
    case kBitN: {
      const int size = reader.U8();
      param.type = type == kBitN ? u"bit"_s
                   : size == 1   ? u"tinyint"_s
                   : size == 2   ? u"smallint"_s
                   : size == 8   ? u"bigint"_s
                                 : u"int"_s;
      const int length = reader.U8();
      param.isNull = length == 0;
      qint64 value = 0;
      for (int i = 0; i < length; ++i) value |= qint64(reader.U8()) << (8 * i);
      if (length > 0 && length < 8 && (value >> (8 * length - 1)) & 1) {
        value -= qint64(1) << (8 * length);
      }
      param.number = value;
      return true;
    }
    case kNVarChar:
    case kNChar:
    case kBigVarChar:
    case kBigChar:
    case kBigVarBinary: {
      const int maxLength = reader.U16();
      if (type != kBigVarBinary) reader.Skip(5);  // collation
      const bool wide = type == kNVarChar || type == kNChar;
      const QString base = type == kNVarChar     ? u"nvarchar"_s
                           : type == kNChar      ? u"nchar"_s
                           : type == kBigVarChar ? u"varchar"_s
                           : type == kBigChar    ? u"char"_s
                                                 : u"varbinary"_s;
      if (maxLength == 0xFFFF) {
        param.type = base + u"(max)"_s;
        const std::uint64_t total = reader.U64();
        if (total == ~std::uint64_t(0)) return !reader.Failed();
        param.isNull = false;
        QByteArray bytes;
        for (;;) {
          const std::uint32_t chunk = reader.U32();
          if (chunk == 0 || reader.Failed()) break;
          bytes += reader.Bytes(int(chunk));
        }
        Reader whole(bytes);
        param.text = ReadCharacters(whole, type, int(bytes.size()));
        return !reader.Failed();
      }
      param.type = base + u"("_s + QString::number(wide ? maxLength / 2 : maxLength) + u")"_s;
      const int length = reader.U16();
      if (length == 0xFFFF) return !reader.Failed();
      param.isNull = false;
      param.text = ReadCharacters(reader, type, length);
      return !reader.Failed();
    }
    case kNText:
    case kText: {
      reader.U32();
      reader.Skip(5);  // collation
      param.type = type == kNText ? u"ntext"_s : u"text"_s;
      const std::uint32_t length = reader.U32();
      if (length == 0xFFFFFFFF) return !reader.Failed();
      param.isNull = false;
      param.text = ReadCharacters(reader, type, int(length));
      return !reader.Failed();
    }
    default:
      return false;
  }
}

// A value while a statement runs.
struct Value {
  QString type;
  bool isNull = true;
  QString text;
  qint64 number = 0;
  QString collation;
};

// "=" as the database's collation, Chinese_PRC_CI_AS, has it: case does not
// count, nor do blanks at the end; under a binary collation only the blanks
// at the end are ignored.
bool Equal(const Value& a, const Value& b) {
  if (!IsCharacter(a.type) || !IsCharacter(b.type)) return a.number == b.number;
  const auto trimmed = [](QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
  };
  const bool binary = a.collation.endsWith(u"_bin2"_s) || b.collation.endsWith(u"_bin2"_s) ||
                      a.collation.endsWith(u"_bin"_s) || b.collation.endsWith(u"_bin"_s);
  return trimmed(a.text).compare(trimmed(b.text),
                                 binary ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

class TdsServer::Client {
 public:
  Client(TdsServer& server, int fd, int id) : server_(server), fd_(fd), id_(id) {}

  void Run() {
    Message message;
    if (!ReadMessage(fd_, message) || message.type != kPrelogin) return;
    SendPrelogin();
    if (!ReadMessage(fd_, message) || message.type != kLogin7) return;
    if (!Login(message.body)) return;
    while (ReadMessage(fd_, message)) {
      bool silent = false;
      {
        const std::lock_guard lock(server_.mutex_);
        silent = server_.silent_;
      }
      if (silent) {
        Log({id_, message.type == kAttention ? u"attention"_s : u"unanswered"_s, {}, {}, {}});
        continue;
      }
      switch (message.type) {
        case kSqlBatch:
          Batch(message.body);
          break;
        case kRpc:
          Rpc(message.body);
          break;
        case kTransaction:
          TransactionRequest(message.body);
          break;
        case kAttention:
          Log({id_, u"attention"_s, {}, {}, {}});
          Send(Writer().Done(0xFD, kDoneAttention, 0, 0).Data());
          break;
        default:
          return;
      }
    }
  }

  // The connection is gone: what it held is rolled back.
  void End() {
    const std::lock_guard lock(server_.mutex_);
    Store& store = server_.store_;
    if (store.lockOwner == id_) {
      store.rows = store.beforeLock;
      store.lockOwner = 0;
      server_.unlocked_.notify_all();
    }
  }

 private:
  struct Prepared {
    std::vector<std::pair<QString, QString>> declarations;
    QString statement;
  };
  struct Cursor {
    std::vector<std::size_t> keys;  // the rows it holds
    std::size_t position = 0;       // the next row a NEXT fetch gives
    std::optional<Expr> also;       // the select's second column
  };
  using Params = std::map<QString, Param>;
  // What one statement did.
  struct Outcome {
    std::optional<Error> error;
    bool attention = false;
    bool resultSet = false;
    std::vector<std::optional<QString>> rows;
    std::vector<std::size_t> keys;
    bool also = false;  // a second column, whole numbers in `alsoValues`
    std::vector<qint64> alsoValues;
    std::uint64_t count = 0;
    std::uint16_t command = 0;
  };

  void Log(Request request) {
    std::function<void(const Request&)> hook;
    {
      const std::lock_guard lock(server_.mutex_);
      server_.requests_.push_back(request);
      hook = server_.hook_;
    }
    if (hook) hook(request);
  }

  void Send(const QByteArray& tokens) { SendAll(fd_, Packets(kReply, tokens, packetSize_)); }

  void SendPrelogin() {
    // VERSION (6 bytes), ENCRYPTION (1 byte: not supported), terminator;
    // data after the 11-byte option table.
    const char options[] = {0x00, 0x00,       0x0B, 0x00, 0x06, 0x01,       0x00, 0x11, 0x00,
                            0x01, char(0xFF), 0x10, 0x00, 0x07, char(0xD0), 0x00, 0x00, 0x02};
    SendAll(fd_, Packets(kReply, QByteArray(options, sizeof(options)), 4096));
  }

  bool Login(const QByteArray& body) {
    Reader reader(body, 4);
    TdsServer::Login login{LoginField(body, 36),
                           LoginField(body, 40),
                           LoginField(body, 44, true),
                           LoginField(body, 48),
                           LoginField(body, 52),
                           LoginField(body, 68),
                           server_.Port(),
                           0,
                           0};
    login.tdsVersion = reader.U32();
    login.packetSize = int(reader.U32());
    bool refuse = false;
    {
      const std::lock_guard lock(server_.mutex_);
      server_.logins_.push_back(login);
      refuse =
          server_.refuse_ || (server_.password_ && (login.user != server_.password_->first ||
                                                    login.password != server_.password_->second));
    }
    Writer out;
    if (refuse) {
      out.Message(true, 18456, 1, 14, u"Login failed for user '"_s + login.user + u"'."_s,
                  kServerName);
      out.Done(0xFD, kDoneError, 0, 0);
      Send(out.Data());
      return false;
    }
    if (login.packetSize >= 512 && login.packetSize <= 32767) packetSize_ = login.packetSize;
    const QString database = login.database.isEmpty() ? u"master"_s : login.database;
    out.EnvChange(1, database, u"master"_s);
    out.Message(false, 5701, 2, 0, u"Changed database context to '"_s + database + u"'."_s,
                kServerName);
    out.EnvChangeBytes(7, QByteArray(kCollation, 5), {});
    out.EnvChange(2, u"us_english"_s, {});
    out.Message(false, 5703, 1, 0, u"Changed language setting to us_english."_s, kServerName);
    out.LoginAck(u"Microsoft SQL Server"_s);
    out.EnvChange(4, QString::number(packetSize_), QString::number(packetSize_));
    out.Done(0xFD, 0, 0, 0);
    Send(out.Data());
    return true;
  }

  static void SkipAllHeaders(Reader& reader) {
    const std::uint32_t total = reader.U32();
    if (total >= 4) reader.Skip(int(total) - 4);
  }

  // --- statements -------------------------------------------------------

  std::optional<Error> Injected(const QString& text) {
    const std::lock_guard lock(server_.mutex_);
    auto& failures = server_.failures_;
    for (auto it = failures.begin(); it != failures.end(); ++it) {
      if (text.contains(it->first, Qt::CaseInsensitive)) {
        const Error error = it->second;
        failures.erase(it);
        return error;
      }
    }
    return std::nullopt;
  }

  static Error Syntax(const QString& near) {
    return {102, 1, 15, u"Incorrect syntax near '"_s + near + u"'."_s};
  }

  // The type of `expr`, or the error SQL Server gives compiling it.
  std::optional<Error> TypeOf(const Expr& expr, const Params& params, QString& type,
                              const QString& column) {
    switch (expr.kind) {
      case Expr::Kind::Column:
        if (expr.name == u"%%physloc%%"_s) {
          type = u"binary(8)"_s;
          return std::nullopt;
        }
        if (expr.name != kColumn) {
          return Error{207, 1, 16, u"Invalid column name '"_s + expr.name + u"'."_s};
        }
        type = column;
        return std::nullopt;
      case Expr::Kind::Param: {
        const auto it = params.find(expr.name);
        if (it == params.end()) {
          return Error{137, 2, 15, u"Must declare the scalar variable \""_s + expr.name + u"\"."_s};
        }
        type = it->second.type;
        return std::nullopt;
      }
      case Expr::Kind::Cast: {
        QString from;
        if (auto error = TypeOf(*expr.inner, params, from, column)) return error;
        if (IsCharacter(from) != IsCharacter(expr.name) && !from.isEmpty()) {
          return Error{529, 2, 16,
                       u"Explicit conversion from data type "_s + BaseType(from) + u" to "_s +
                           BaseType(expr.name) + u" is not allowed."_s};
        }
        type = expr.name;
        return std::nullopt;
      }
      case Expr::Kind::DataLength: {
        QString inner;
        if (auto error = TypeOf(*expr.inner, params, inner, column)) return error;
        type = u"int"_s;
        return std::nullopt;
      }
      case Expr::Kind::Collate: {
        if (auto error = TypeOf(*expr.inner, params, type, column)) return error;
        if (!IsCharacter(type)) {
          return Error{
              447, 0, 16,
              u"Expression type "_s + BaseType(type) + u" is invalid for COLLATE clause."_s};
        }
        return std::nullopt;
      }
      case Expr::Kind::Literal:
        type =
            u"nvarchar("_s + QString::number(std::max<qsizetype>(1, expr.literal.size())) + u")"_s;
        return std::nullopt;
      case Expr::Kind::Number:
        type = u"int"_s;
        return std::nullopt;
      case Expr::Kind::Null:
        type.clear();
        return std::nullopt;
    }
    return std::nullopt;
  }

  Value Evaluate(const Expr& expr, const Params& params, const std::optional<QString>& row,
                 const QString& column, std::size_t index = 0) {
    Value value;
    switch (expr.kind) {
      case Expr::Kind::Column:
        if (expr.name == u"%%physloc%%"_s) {
          value.type = u"binary(8)"_s;
          value.isNull = false;
          value.number = Physloc(index);
          break;
        }
        value.type = column;
        value.isNull = !row.has_value();
        if (row) value.text = *row;
        break;
      case Expr::Kind::Param: {
        const Param& param = params.at(expr.name);
        value.type = param.type;
        value.isNull = param.isNull;
        value.text = param.text;
        value.number = param.number;
        break;
      }
      case Expr::Kind::Cast:
        value = Evaluate(*expr.inner, params, row, column, index);
        value.type = expr.name;
        break;
      case Expr::Kind::DataLength: {
        const Value inner = Evaluate(*expr.inner, params, row, column, index);
        value.type = u"int"_s;
        value.isNull = inner.isNull;
        const bool wide = inner.type.startsWith(u'n');
        value.number = IsCharacter(inner.type) ? inner.text.size() * (wide ? 2 : 1) : 4;
        break;
      }
      case Expr::Kind::Collate:
        value = Evaluate(*expr.inner, params, row, column, index);
        value.collation = expr.name;
        break;
      case Expr::Kind::Literal:
        value.type = u"nvarchar"_s;
        value.isNull = false;
        value.text = expr.literal;
        break;
      case Expr::Kind::Number:
        value.type = u"int"_s;
        value.isNull = false;
        value.number = expr.number;
        break;
      case Expr::Kind::Null:
        break;
    }
    return value;
  }

  // Waits while another connection holds the table's write lock; false
  // when an attention came meanwhile.
  bool WaitForTable(std::unique_lock<std::mutex>& lock) {
    using namespace std::chrono_literals;
    while (server_.store_.lockOwner != 0 && server_.store_.lockOwner != id_) {
      server_.unlocked_.wait_for(lock, 20ms);
      lock.unlock();
      pollfd poller{fd_, POLLIN, 0};
      bool attention = false;
      if (poll(&poller, 1, 0) > 0) {
        Message message;
        attention = !ReadMessage(fd_, message) || message.type == kAttention;
        if (attention) Log({id_, u"attention"_s, {}, {}, {}});
      }
      lock.lock();
      if (attention) return false;
    }
    return true;
  }

  void BeginTransaction(Writer& out) {
    if (tranCount_++ > 0) return;
    ++server_transactions_;
    out.EnvChangeBytes(8, Descriptor(), {});
  }

  void EndTransaction(Writer& out, bool commit) {
    {
      const std::lock_guard lock(server_.mutex_);
      Store& store = server_.store_;
      if (store.lockOwner == id_) {
        if (!commit) store.rows = store.beforeLock;
        store.lockOwner = 0;
        server_.unlocked_.notify_all();
      }
    }
    tranCount_ = 0;
    out.EnvChangeBytes(commit ? 9 : 10, {}, Descriptor());
  }

  QByteArray Descriptor() const {
    Writer descriptor;
    descriptor.U32(std::uint32_t(id_)).U32(std::uint32_t(server_transactions_));
    return descriptor.Data();
  }

  Outcome Execute(const Statement& statement, const Params& params, Writer& out) {
    Outcome outcome;
    {
      const std::lock_guard lock(server_.mutex_);
      server_.statements_ << statement.text;
    }
    if (auto error = Injected(statement.text)) {
      outcome.error = error;
      return outcome;
    }
    switch (statement.kind) {
      case Statement::Kind::Unknown: {
        const std::lock_guard lock(server_.mutex_);
        server_.unknown_ << statement.text;
        outcome.error = Syntax(statement.near);
        return outcome;
      }
      case Statement::Kind::SetOption:
        if (statement.option == u"implicit_transactions"_s) {
          implicit_ = statement.optionValue == u"on"_s;
        } else if (statement.option == u"textsize"_s) {
          const qint64 size = statement.optionValue.toLongLong();
          textSize_ = size <= 0 ? kDefaultTextSize : std::min<qint64>(size, 2147483647);
        }
        return outcome;
      case Statement::Kind::Begin:
        BeginTransaction(out);
        return outcome;
      case Statement::Kind::Commit:
      case Statement::Kind::Rollback: {
        const bool commit = statement.kind == Statement::Kind::Commit;
        if (tranCount_ == 0) {
          if (!statement.ifTransaction) {
            outcome.error =
                Error{commit ? 3902 : 3903, 1, 16,
                      (commit ? u"The COMMIT TRANSACTION"_s : u"The ROLLBACK TRANSACTION"_s) +
                          u" request has no corresponding BEGIN TRANSACTION."_s};
          }
          return outcome;
        }
        EndTransaction(out, commit);
        return outcome;
      }
      case Statement::Kind::Select:
      case Statement::Kind::Update:
        break;
    }
    return Query(statement, params, out);
  }

  Outcome Query(const Statement& statement, const Params& params, Writer& out) {
    Outcome outcome;
    if (statement.table != kTable) {
      outcome.error = Error{208, 1, 16, u"Invalid object name '"_s + statement.table + u"'."_s};
      return outcome;
    }
    const QString column = ColumnType();
    const char* const codePage = CodePage();
    const bool update = statement.kind == Statement::Kind::Update;
    if (statement.column != kColumn) {
      outcome.error = Error{207, 1, 16, u"Invalid column name '"_s + statement.column + u"'."_s};
      return outcome;
    }
    // Compiled first: a statement SQL Server refuses changes nothing.
    if (update) {
      QString type;
      if (auto error = TypeOf(statement.value, params, type, column)) {
        outcome.error = error;
        return outcome;
      }
      if (!type.isEmpty() && !IsCharacter(type)) {
        outcome.error = Error{206, 2, 16,
                              u"Operand type clash: "_s + BaseType(type) +
                                  u" is incompatible with "_s + BaseType(column)};
        return outcome;
      }
    }
    if (statement.also) {
      QString type;
      if (auto error = TypeOf(*statement.also, params, type, column)) {
        outcome.error = error;
        return outcome;
      }
      if (IsCharacter(type) || type.isEmpty()) {
        outcome.error = Syntax(u","_s);
        return outcome;
      }
    }
    for (const Condition& condition : statement.where) {
      QString left;
      QString right;
      if (auto error = TypeOf(condition.left, params, left, column)) {
        outcome.error = error;
        return outcome;
      }
      if (condition.kind != Condition::Kind::Equal) continue;
      if (auto error = TypeOf(condition.right, params, right, column)) {
        outcome.error = error;
        return outcome;
      }
      if (IsLob(left) || IsLob(right)) {
        outcome.error = Error{402, 1, 16,
                              u"The data types "_s + BaseType(left) + u" and "_s +
                                  BaseType(right.isEmpty() ? left : right) +
                                  u" are incompatible in the equal to operator."_s};
        return outcome;
      }
    }
    if (implicit_) BeginTransaction(out);

    std::unique_lock lock(server_.mutex_);
    if (!WaitForTable(lock)) {
      outcome.attention = true;
      return outcome;
    }
    Store& store = server_.store_;
    if (update && tranCount_ > 0 && store.lockOwner != id_) {
      store.lockOwner = id_;
      store.beforeLock = store.rows;
    }
    outcome.command = update ? kCommandUpdate : kCommandSelect;
    for (std::size_t r = 0; r < store.rows.size(); ++r) {
      bool match = true;
      for (const Condition& condition : statement.where) {
        const Value left = Evaluate(condition.left, params, store.rows[r], column, r);
        if (condition.kind == Condition::Kind::IsNull) {
          match = match && left.isNull;
        } else if (condition.kind == Condition::Kind::IsNotNull) {
          match = match && !left.isNull;
        } else {
          const Value right = Evaluate(condition.right, params, store.rows[r], column, r);
          match = match && !left.isNull && !right.isNull && Equal(left, right);
        }
      }
      if (!match) continue;
      ++outcome.count;
      if (update) {
        const Value value = Evaluate(statement.value, params, store.rows[r], column);
        std::optional<QString> stored;
        if (!value.isNull) {
          stored = column == u"text"_s ? FromCodePage(ToCodePage(value.text, codePage), codePage)
                                       : value.text;
        }
        store.rows[r] = stored;
      } else {
        outcome.rows.push_back(store.rows[r]);
        outcome.keys.push_back(r);
        if (statement.also) {
          outcome.alsoValues.push_back(
              Evaluate(*statement.also, params, store.rows[r], column, r).number);
        }
      }
    }
    outcome.resultSet = !update;
    outcome.also = statement.also.has_value();
    return outcome;
  }

  QString ColumnType() const {
    const std::lock_guard lock(server_.mutex_);
    switch (server_.store_.column) {
      case Column::NText:
        return u"ntext"_s;
      case Column::Text:
      case Column::Text1252:
        return u"text"_s;
      case Column::NVarCharMax:
        break;
    }
    return u"nvarchar(max)"_s;
  }

  // The code page of a text column, as iconv names it.
  const char* CodePage() const {
    const std::lock_guard lock(server_.mutex_);
    return server_.store_.column == Column::Text1252 ? "CP1252" : "GBK";
  }

  // --- replies ----------------------------------------------------------

  // The result's columns: gbook, and with `also` a bigint without a name.
  void ColumnMetadata(Writer& out, bool also = false) {
    const QString type = ColumnType();
    const QByteArray collation = CodePage() == std::string_view("CP1252")
                                     ? QByteArray(kWesternCollation, 5)
                                     : QByteArray(kCollation, 5);
    out.U8(0x81).U16(also ? 2 : 1);
    // No user type; nullable, updatable.
    out.U32(0).U16(0x0009);
    if (type != u"nvarchar(max)"_s) {
      out.U8(type == u"text"_s ? kText : kNText).U32(0x7FFFFFFF).Raw(collation);
      out.U8(2).UsVarChar(u"dbo"_s).UsVarChar(kTable);
    } else {
      out.U8(kNVarChar).U16(0xFFFF).Raw(collation);
    }
    out.BVarChar(kColumn);
    if (also) {
      // Nullable, read-only: INTN of 8 bytes.
      out.U32(0).U16(0x0001).U8(kIntN).U8(8).BVarChar(QString());
    }
  }

  // A bigint of a second column, after the row's first.
  static void AlsoValue(Writer& out, qint64 value) { out.U8(8).U64(std::uint64_t(value)); }

  void Row(Writer& out, std::optional<QString> value) {
    const QString type = ColumnType();
    const bool ntext = type == u"ntext"_s;
    out.U8(0xD1);
    if (type == u"text"_s) {
      if (!value) {
        out.U8(0);
        return;
      }
      const QByteArray bytes = ToCodePage(*value, CodePage()).left(qsizetype(textSize_));
      out.U8(16).Raw(QByteArray(16, char(0x5A))).Raw(QByteArray(8, char(0x01)));
      out.U32(std::uint32_t(bytes.size())).Raw(bytes);
      return;
    }
    // A large value comes back cut to the connection's TEXTSIZE, in bytes.
    if (value && value->size() * 2 > textSize_) value = value->left(qsizetype(textSize_ / 2));
    if (ntext) {
      if (!value) {
        out.U8(0);
        return;
      }
      // A text pointer and timestamp of the server's own; the client
      // gives them back only to update through them.
      out.U8(16).Raw(QByteArray(16, char(0x5A))).Raw(QByteArray(8, char(0x01)));
      out.U32(std::uint32_t(value->size() * 2)).Utf16(*value);
      return;
    }
    if (!value) {
      out.U64(~std::uint64_t(0));
      return;
    }
    // Partly-length-prefixed: the total, then chunks, then a zero chunk.
    const qsizetype bytes = value->size() * 2;
    out.U64(std::uint64_t(bytes));
    constexpr qsizetype kChunkUnits = 4000;
    for (qsizetype at = 0; at < value->size(); at += kChunkUnits) {
      const QString chunk = value->mid(at, kChunkUnits);
      out.U32(std::uint32_t(chunk.size() * 2)).Utf16(chunk);
    }
    out.U32(0);
  }

  // Writes what a statement gave; false when it failed.
  bool Reply(Writer& out, const Outcome& outcome, std::uint8_t done, bool more) {
    const std::uint16_t moreBit = more ? kDoneMore : 0;
    const std::uint16_t inTransaction = tranCount_ > 0 ? kDoneInTransaction : 0;
    if (outcome.attention) {
      out.Done(0xFD, kDoneAttention, 0, 0);
      return false;
    }
    if (outcome.error) {
      const Error& error = *outcome.error;
      out.Message(true, error.number, error.state, error.severity, error.message, kServerName);
      out.Done(done, std::uint16_t(kDoneError | moreBit | inTransaction), outcome.command, 0);
      return false;
    }
    if (outcome.resultSet) {
      ColumnMetadata(out, outcome.also);
      for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        Row(out, outcome.rows[r]);
        if (outcome.also) AlsoValue(out, outcome.alsoValues[r]);
      }
    }
    const std::uint16_t count = outcome.command != 0 ? kDoneCount : 0;
    out.Done(done, std::uint16_t(count | moreBit | inTransaction), outcome.command, outcome.count);
    return true;
  }

  void Batch(const QByteArray& body) {
    Reader reader(body);
    SkipAllHeaders(reader);
    const QString sql = reader.Utf16(reader.Left() / 2);
    Log({id_, u"batch"_s, {}, sql, {}});
    const std::vector<Statement> statements = ParseBatch(sql);
    Writer out;
    if (statements.empty()) out.Done(0xFD, 0, 0, 0);
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const Outcome outcome = Execute(statements[i], {}, out);
      const bool last = i + 1 == statements.size();
      if (!Reply(out, outcome, 0xFD, !last)) {
        if (!last && !outcome.attention) {
          // A batch ends at its first error here; SQL Server goes on after
          // most run-time errors, which the board never makes.
          out.Done(0xFD, 0, 0, 0);
        }
        break;
      }
    }
    Send(out.Data());
  }

  void TransactionRequest(const QByteArray& body) {
    Reader reader(body);
    SkipAllHeaders(reader);
    const int type = reader.U16();
    Writer out;
    QString what = u"request "_s + QString::number(type);
    if (type == 5) {
      what = u"begin"_s;
      BeginTransaction(out);
    } else if (type == 7 || type == 8) {
      what = type == 7 ? u"commit"_s : u"rollback"_s;
      reader.BVarChar();
      const int flags = reader.U8();
      if (tranCount_ > 0) EndTransaction(out, type == 7);
      if (flags & 0x01) BeginTransaction(out);  // and begin a new one
    }
    Log({id_, u"transaction"_s, what, {}, {}});
    out.Done(0xFD, tranCount_ > 0 ? kDoneInTransaction : 0, 0, 0);
    Send(out.Data());
  }

  // --- RPC --------------------------------------------------------------

  static QString ProcedureName(int id) {
    static const char* const names[] = {"",
                                        "sp_cursor",
                                        "sp_cursoropen",
                                        "sp_cursorprepare",
                                        "sp_cursorexecute",
                                        "sp_cursorprepexec",
                                        "sp_cursorunprepare",
                                        "sp_cursorfetch",
                                        "sp_cursoroption",
                                        "sp_cursorclose",
                                        "sp_executesql",
                                        "sp_prepare",
                                        "sp_execute",
                                        "sp_prepexec",
                                        "sp_prepexecrpc",
                                        "sp_unprepare"};
    return id > 0 && id < 16 ? QString::fromLatin1(names[id]) : QString::number(id);
  }

  // The values after the fixed parameters, by the names `declarations` give.
  static Params Bind(const std::vector<std::pair<QString, QString>>& declarations,
                     const std::vector<Param>& values) {
    Params params;
    for (std::size_t i = 0; i < values.size(); ++i) {
      Param param = values[i];
      QString name = param.name.toLower();
      if (i < declarations.size()) {
        name = declarations[i].first;
        // The declared type is the one the statement sees.
        param.type = declarations[i].second;
      }
      params[name] = param;
    }
    return params;
  }

  void Rpc(const QByteArray& body) {
    Reader reader(body);
    SkipAllHeaders(reader);
    Writer out;
    while (reader.Left() > 0 && !reader.Failed()) {
      QString procedure;
      const int nameLength = reader.U16();
      procedure =
          nameLength == 0xFFFF ? ProcedureName(reader.U16()) : reader.Utf16(nameLength).toLower();
      reader.U16();  // option flags
      std::vector<Param> params;
      while (reader.Left() > 0) {
        const std::uint8_t next = std::uint8_t(body[reader.At()]);
        if (next == 0x80 || next == 0xFF) {
          reader.U8();  // the next call of the batch
          break;
        }
        Param param;
        param.name = reader.BVarChar();
        param.output = reader.U8() & 0x01;
        if (!ReadParam(reader, param)) {
          Log({id_, u"rpc"_s, procedure, u"(a parameter of an unknown type)"_s, params});
          return;
        }
        params.push_back(param);
      }
      Call(out, procedure, params, reader.Left() > 0);
    }
    Send(out.Data());
  }

  // A statement run inside a procedure: its reply, then the procedure's end.
  void CallStatement(Writer& out, const QString& procedure, const QString& sql,
                     const Params& params, const std::vector<Param>& logged,
                     const std::function<void(Writer&)>& outputs, bool more) {
    Log({id_, u"rpc"_s, procedure, sql, logged});
    const std::vector<Statement> statements = ParseBatch(sql);
    bool ok = true;
    for (std::size_t i = 0; i < statements.size() && ok; ++i) {
      const Outcome outcome = Execute(statements[i], params, out);
      ok = Reply(out, outcome, 0xFF, true);
      if (outcome.attention) return;
    }
    out.ReturnStatus(ok ? 0 : 1);
    if (outputs) outputs(out);
    out.Done(0xFE, std::uint16_t((ok ? 0 : kDoneError) | (more ? kDoneMore : 0)), 0, 0);
  }

  void EndProcedure(Writer& out, bool more, std::int32_t status = 0) {
    out.ReturnStatus(status);
    out.Done(0xFE, more ? kDoneMore : 0, 0, 0);
  }

  void Call(Writer& out, const QString& procedure, const std::vector<Param>& params, bool more) {
    const auto text = [&](std::size_t i) { return i < params.size() ? params[i].text : QString(); };
    const auto number = [&](std::size_t i) {
      return i < params.size() ? params[i].number : qint64(0);
    };
    const auto rest = [&](std::size_t from) {
      return from < params.size() ? std::vector<Param>(params.begin() + from, params.end())
                                  : std::vector<Param>();
    };
    if (procedure == u"sp_executesql"_s) {
      const auto declarations = ParseDeclarations(text(1));
      CallStatement(out, procedure, text(0), Bind(declarations, rest(2)), rest(2), {}, more);
    } else if (procedure == u"sp_prepexec"_s || procedure == u"sp_prepare"_s) {
      const int handle = nextHandle_++;
      prepared_[handle] = {ParseDeclarations(text(1)), text(2)};
      const auto outputs = [&](Writer& w) { w.ReturnInt(0, params[0].name, handle); };
      if (procedure == u"sp_prepare"_s) {
        Log({id_, u"rpc"_s, procedure, text(2), {}});
        out.ReturnStatus(0);
        outputs(out);
        out.Done(0xFE, more ? kDoneMore : 0, 0, 0);
      } else {
        CallStatement(out, procedure, text(2), Bind(prepared_[handle].declarations, rest(3)),
                      rest(3), outputs, more);
      }
    } else if (procedure == u"sp_execute"_s) {
      const auto it = prepared_.find(int(number(0)));
      if (it == prepared_.end()) {
        Log({id_, u"rpc"_s, procedure, {}, rest(1)});
        out.Message(true, 8179, 4, 16,
                    u"Could not find prepared statement with handle "_s +
                        QString::number(number(0)) + u"."_s,
                    kServerName);
        out.Done(0xFE, kDoneError | (more ? kDoneMore : 0), 0, 0);
        return;
      }
      CallStatement(out, procedure, it->second.statement, Bind(it->second.declarations, rest(1)),
                    rest(1), {}, more);
    } else if (procedure == u"sp_unprepare"_s) {
      Log({id_, u"rpc"_s, procedure, {}, params});
      prepared_.erase(int(number(0)));
      EndProcedure(out, more);
    } else if (procedure == u"sp_cursoropen"_s) {
      CursorOpen(out, params, more);
    } else if (procedure == u"sp_cursorfetch"_s) {
      CursorFetch(out, params, more);
    } else if (procedure == u"sp_cursorclose"_s || procedure == u"sp_cursoroption"_s) {
      Log({id_, u"rpc"_s, procedure, {}, params});
      if (procedure == u"sp_cursorclose"_s) cursors_.erase(int(number(0)));
      EndProcedure(out, more);
    } else {
      Log({id_, u"rpc"_s, procedure, {}, params});
      {
        const std::lock_guard lock(server_.mutex_);
        server_.unknown_ << procedure;
      }
      out.Message(true, 2812, 62, 16, u"Could not find stored procedure '"_s + procedure + u"'."_s,
                  kServerName);
      out.Done(0xFE, kDoneError | (more ? kDoneMore : 0), 0, 0);
    }
  }

  void CursorOpen(Writer& out, const std::vector<Param>& params, bool more) {
    const QString sql = params.size() > 1 ? params[1].text : QString();
    const std::vector<Param> values = params.size() > 7
                                          ? std::vector<Param>(params.begin() + 6, params.end())
                                          : std::vector<Param>();
    Log({id_, u"rpc"_s, u"sp_cursoropen"_s, sql, params});
    const Params bound =
        Bind(ParseDeclarations(params.size() > 5 ? params[5].text : QString()), values);
    const std::vector<Statement> statements = ParseBatch(sql);
    Outcome outcome;
    if (statements.size() != 1 || statements[0].kind != Statement::Kind::Select) {
      // A cursor is made only over one SELECT.
      outcome.error = Error{16937, 1, 16,
                            u"A server cursor is not allowed on a remote stored procedure or "
                            u"stored procedure with more than one SELECT statement. Use a "
                            u"default result set or client cursor."_s};
      if (statements.size() == 1 && statements[0].kind == Statement::Kind::Unknown) {
        const std::lock_guard lock(server_.mutex_);
        server_.unknown_ << statements[0].text;
        outcome.error = Syntax(statements[0].near);
      }
    } else {
      outcome = Execute(statements[0], bound, out);
    }
    if (outcome.attention) {
      out.Done(0xFD, kDoneAttention, 0, 0);
      return;
    }
    if (outcome.error) {
      const Error& error = *outcome.error;
      out.Message(true, error.number, error.state, error.severity, error.message, kServerName);
      out.ReturnStatus(1);
      out.Done(0xFE, kDoneError | (more ? kDoneMore : 0), 0, 0);
      return;
    }
    const int handle = nextCursor_++;
    cursors_[handle] = {outcome.keys, 0, statements[0].also};
    // The result's description, then the cursor and the options granted.
    ColumnMetadata(out, outcome.also);
    out.Done(0xFF, kDoneMore, 0, 0);
    out.ReturnStatus(0);
    const auto name = [&](std::size_t i) { return i < params.size() ? params[i].name : QString(); };
    const std::int32_t scroll = params.size() > 2 ? std::int32_t(params[2].number & 0xFFF) : 1;
    const std::int32_t concurrency = params.size() > 3 ? std::int32_t(params[3].number & 0xFFF) : 1;
    out.ReturnInt(0, name(0), handle);
    if (params.size() > 2 && params[2].output) out.ReturnInt(2, name(2), scroll == 0 ? 1 : scroll);
    if (params.size() > 3 && params[3].output) {
      out.ReturnInt(3, name(3), concurrency == 0 ? 1 : concurrency);
    }
    if (params.size() > 4 && params[4].output) {
      out.ReturnInt(4, name(4), std::int32_t(outcome.keys.size()));
    }
    out.Done(0xFE, more ? kDoneMore : 0, 0, 0);
  }

  void CursorFetch(Writer& out, const std::vector<Param>& params, bool more) {
    Log({id_, u"rpc"_s, u"sp_cursorfetch"_s, {}, params});
    const int handle = params.empty() ? 0 : int(params[0].number);
    const auto it = cursors_.find(handle);
    if (it == cursors_.end()) {
      out.Message(true, 16950, 2, 16,
                  u"The variable '@cursor' does not currently have a cursor allocated to it."_s,
                  kServerName);
      out.ReturnStatus(1);
      out.Done(0xFE, kDoneError | (more ? kDoneMore : 0), 0, 0);
      return;
    }
    Cursor& cursor = it->second;
    const qint64 type = params.size() > 1 && !params[1].isNull ? params[1].number : 2;
    const qint64 number = params.size() > 2 && !params[2].isNull ? params[2].number : 0;
    const qint64 count = params.size() > 3 && !params[3].isNull ? params[3].number : 1;
    std::size_t from = cursor.position;
    if (type == 0x01) from = 0;                                      // FIRST
    if (type == 0x10 && number > 0) from = std::size_t(number - 1);  // ABSOLUTE
    if (type == 0x20) from = std::size_t(std::max<qint64>(0, qint64(from) + number - 1));
    std::vector<std::optional<QString>> rows;
    std::vector<qint64> alsoValues;
    const QString column = ColumnType();
    {
      std::unique_lock lock(server_.mutex_);
      if (!WaitForTable(lock)) {
        out.Done(0xFD, kDoneAttention, 0, 0);
        return;
      }
      for (std::size_t r = from; r < cursor.keys.size() && qint64(rows.size()) < count; ++r) {
        const std::size_t key = cursor.keys[r];
        rows.push_back(key < server_.store_.rows.size() ? server_.store_.rows[key]
                                                        : std::optional<QString>());
        if (cursor.also)
          alsoValues.push_back(Evaluate(*cursor.also, {}, rows.back(), column, key).number);
      }
    }
    cursor.position = from + rows.size();
    ColumnMetadata(out, cursor.also.has_value());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      Row(out, rows[r]);
      if (cursor.also) AlsoValue(out, alsoValues[r]);
    }
    out.Done(0xFF, kDoneCount | kDoneMore, kCommandSelect, rows.size());
    EndProcedure(out, more);
  }

  TdsServer& server_;
  int fd_;
  int id_;
  int packetSize_ = 4096;
  // SQL Server's TEXTSIZE for a connection that never sets it.
  static constexpr qint64 kDefaultTextSize = 4096;
  qint64 textSize_ = kDefaultTextSize;
  bool implicit_ = false;
  int tranCount_ = 0;
  int server_transactions_ = 0;
  std::map<int, Prepared> prepared_;
  int nextHandle_ = 1;
  std::map<int, Cursor> cursors_;
  int nextCursor_ = 180150003;
};

TdsServer::TdsServer(Column column) {
  store_.column = column;
  if (listener_.Port() != 0) acceptor_ = std::thread([this] { Serve(); });
}

TdsServer::~TdsServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const int client : clients_) shutdown(client, SHUT_RDWR);
  }
  if (listener_.Fd() >= 0) shutdown(listener_.Fd(), SHUT_RDWR);  // wakes accept()
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& thread : threads_) thread.join();
}

void TdsServer::Serve() {
  for (int id = 51;; ++id) {
    const int client = accept(listener_.Fd(), nullptr, nullptr);
    if (client < 0) return;
    const std::lock_guard lock(mutex_);
    if (stopping_) {
      close(client);
      return;
    }
    ++connections_;
    clients_.push_back(client);
    threads_.emplace_back([this, client, id] {
      Client served(*this, client, id);
      served.Run();
      served.End();
      const std::lock_guard lock(mutex_);
      std::erase(clients_, client);
      close(client);
    });
  }
}

// As SQL Server's binary(8) locator reads as a bigint: page, file, slot.
qint64 TdsServer::RowLocator(std::size_t index) {
  return (qint64(0x0120) << 32) | (qint64(1) << 16) | qint64(index);
}

QString TdsServer::DataSource() const {
  return u"127.0.0.1,"_s + QString::number(listener_.Port());
}

void TdsServer::SetColumn(Column column) {
  const std::lock_guard lock(mutex_);
  store_.column = column;
}

void TdsServer::SetRows(std::vector<std::optional<QString>> rows) {
  const std::lock_guard lock(mutex_);
  store_.rows = std::move(rows);
}

std::vector<std::optional<QString>> TdsServer::Rows() const {
  const std::lock_guard lock(mutex_);
  return store_.rows;
}

void TdsServer::FailNext(const QString& fragment, const Error& error) {
  const std::lock_guard lock(mutex_);
  failures_.emplace_back(fragment, error);
}

void TdsServer::StopAnsweringAfterLogin(bool stop) {
  const std::lock_guard lock(mutex_);
  silent_ = stop;
}

void TdsServer::RefuseLogins(bool refuse) {
  const std::lock_guard lock(mutex_);
  refuse_ = refuse;
}

void TdsServer::AcceptOnly(const QString& user, const QString& password) {
  const std::lock_guard lock(mutex_);
  password_ = std::make_pair(user, password);
}

void TdsServer::OnRequest(std::function<void(const Request&)> hook) {
  const std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

int TdsServer::Connections() const {
  const std::lock_guard lock(mutex_);
  return connections_;
}

std::vector<TdsServer::Login> TdsServer::Logins() const {
  const std::lock_guard lock(mutex_);
  return logins_;
}

std::vector<TdsServer::Request> TdsServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

QStringList TdsServer::Statements() const {
  const std::lock_guard lock(mutex_);
  return statements_;
}

QStringList TdsServer::Unknown() const {
  const std::lock_guard lock(mutex_);
  return unknown_;
}

void TdsServer::ClearLog() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
  statements_.clear();
  unknown_.clear();
  logins_.clear();
}

}  // namespace kestrune::testing
