// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniText.h"

#include <QList>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Splits the settings text into lines tagged with section, key and raw value; reading and
// rewriting both work from that list. IniValue decodes the value of the matching line, and
// WithIniValue puts a line encoded by IniEncodedValue among the others. `text` holds a line's
// bytes as they came, carriage return included, which lets the other lines be written back
// unchanged. Encoding and decoding have to stay in step, or a saved value would read back
// differently.
struct Line {
  QByteArray text;
  QString section;  // the section the line lies in ("" before any)
  QString key;      // the key it sets, "" for any other line
  QString rawValue;
};

bool InGeneral(const QString& section) {
  return section.isEmpty() || section == u"General"_s;
}

QList<Line> Lines(const QByteArray& fileText) {
  QList<Line> lines;
  QString section;
  for (const QByteArray& raw : fileText.split('\n')) {
    Line line{raw, {}, {}, {}};
    QByteArray text = raw;
    if (text.endsWith('\r')) text.chop(1);
    const QString trimmed = QString::fromUtf8(text).trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
      section = trimmed.mid(1, trimmed.size() - 2).trimmed();
    } else if (!trimmed.isEmpty() && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
      const qsizetype equals = trimmed.indexOf(u'=');
      // A line such as "=x" sets no key, and only the first sign splits: "a=b=c" gives key a and
      // value b=c.
      if (equals > 0) {
        line.key = trimmed.left(equals).trimmed();
        line.rawValue = trimmed.mid(equals + 1).trimmed();
      }
    }
    line.section = section;
    lines.append(line);
  }
  // A closing newline leaves an empty last piece after the split; without this, "a=1\n" would
  // count as two lines and gain a blank one on rewriting.
  if (!lines.isEmpty() && lines.back().text.isEmpty()) lines.removeLast();
  return lines;
}

int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

QString Unquoted(const QString& inner) {
  QString value;
  for (qsizetype i = 0; i < inner.size(); ++i) {
    const QChar c = inner[i];
    if (c != u'\\' || i + 1 == inner.size()) {
      value += c;
      continue;
    }
    const QChar next = inner[++i];
    switch (next.unicode()) {
      case u'n':
        value += u'\n';
        break;
      case u'r':
        value += u'\r';
        break;
      case u't':
        value += u'\t';
        break;
      case u'a':
        value += u'\a';
        break;
      case u'b':
        value += u'\b';
        break;
      case u'f':
        value += u'\f';
        break;
      case u'v':
        value += u'\v';
        break;
      case u'0':
        value += QChar(u'\0');
        break;
      case u'x': {
        int code = 0;
        int digits = 0;
        // Takes four digits at most: "\x00412" is the character 0x41 followed by "2".
        while (digits < 4 && i + 1 < inner.size() && HexDigit(inner[i + 1]) >= 0) {
          code = code * 16 + HexDigit(inner[++i]);
          ++digits;
        }
        value += digits > 0 ? QChar(char16_t(code)) : u'x';
        break;
      }
      default:
        value += next;  // \\ \" \' \? and anything else: the character itself
    }
  }
  return value;
}

QString Decoded(const QString& raw) {
  // A lone quote mark both starts and ends the text, so the size test keeps it as a plain value.
  if (raw.size() >= 2 && raw.startsWith(u'"') && raw.endsWith(u'"')) {
    return Unquoted(raw.mid(1, raw.size() - 2));
  }
  return raw;
}

}  // namespace

std::optional<QString> IniValue(const QByteArray& fileText, const QString& key) {
  std::optional<QString> value;
  for (const Line& line : Lines(fileText)) {
    if (InGeneral(line.section) && line.key == key) value = Decoded(line.rawValue);
  }
  return value;
}

QByteArray IniEncodedValue(const QString& value) {
  // host\instance stays as it is, because a backslash is an escape only inside quotes. A leading
  // quote, a blank at either end or a control character forces the quoted form.
  bool plain = !value.startsWith(u'"') &&
               (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
  for (const QChar c : value) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) plain = false;
  }
  if (plain) return value.toUtf8();
  QString quoted = u"\""_s;
  for (const QChar c : value) {
    switch (c.unicode()) {
      case u'\\':
        quoted += u"\\\\"_s;
        break;
      case u'"':
        quoted += u"\\\""_s;
        break;
      case u'\n':
        quoted += u"\\n"_s;
        break;
      case u'\r':
        quoted += u"\\r"_s;
        break;
      case u'\t':
        quoted += u"\\t"_s;
        break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
          // Padded to four digits because Unquoted reads up to four: 0x01 followed by "2" becomes
          // "\x00012", while "\x12" would read back as one character.
          quoted += u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        } else {
          quoted += c;
        }
    }
  }
  return (quoted + u"\""_s).toUtf8();
}

QByteArray WithIniValue(const QByteArray& fileText, const QString& key, const QString& value) {
  const QByteArray line = key.toUtf8() + "=" + IniEncodedValue(value);
  QList<Line> lines = Lines(fileText);
  qsizetype lastGeneral = -1;
  bool replaced = false;
  bool hasGeneralHeader = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!InGeneral(lines[i].section)) continue;
    if (lines[i].section == u"General"_s) hasGeneralHeader = true;
    const QString trimmed = QString::fromUtf8(lines[i].text).trimmed();
    // Blank lines are passed over so that a new key lands right after the section's last entry,
    // ahead of the gap before the next header.
    if (!trimmed.isEmpty()) lastGeneral = i;
    if (lines[i].key == key) {
      // Every line of the key would still be read; the first takes the
      // value, the others go.
      if (replaced) {
        // Stepping back makes the loop look at the line that moved into this place.
        lines.removeAt(i--);
        continue;
      }
      lines[i].text = line;
      replaced = true;
    }
  }
  QList<QByteArray> out;
  for (const Line& l : lines) out.append(l.text);
  if (!replaced) {
    if (lastGeneral >= 0 && (hasGeneralHeader || lines[lastGeneral].section.isEmpty())) {
      out.insert(lastGeneral + 1, line);
    } else {
      // With nothing but "[Other]" in the file, the result is "[General]", the key's line, then
      // "[Other]". The key goes in first so that the header ends up above it.
      out.prepend(line);
      out.prepend("[General]");
    }
  }
  QByteArray text = out.join('\n');
  if (!text.isEmpty()) text += '\n';
  return text;
}

}  // namespace kestrune
