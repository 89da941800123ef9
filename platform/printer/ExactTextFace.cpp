// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExactTextFace.h"

#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// The tables a face is made of (OpenType 1.9, "Font tables"), those with
// outlines of either kind among them.  'DSIG' is left out: a changed face
// no longer matches its signature.
constexpr const char* kTables[] = {
    "BASE", "CFF ", "CFF2", "COLR", "CPAL", "GDEF", "GPOS", "GSUB", "JSTF", "MATH", "OS/2",
    "STAT", "VORG", "avar", "cvar", "cvt ", "fpgm", "fvar", "gasp", "glyf", "gvar", "hdmx",
    "head", "hhea", "hmtx", "kern", "loca", "maxp", "meta", "post", "prep", "vhea", "vmtx"};

// CJK Unified Ideographs Extension A and the unified block: the code points
// a shared glyph should be read back as.
bool IsIdeograph(std::uint32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

std::uint32_t U16(const QByteArray& data, qsizetype at) {
  if (at < 0 || at + 2 > data.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
  return (std::uint32_t{p[0]} << 8) | p[1];
}

std::uint32_t U32(const QByteArray& data, qsizetype at) {
  return (U16(data, at) << 16) | U16(data, at + 2);
}

void Put16(QByteArray& out, std::uint32_t v) {
  out.append(static_cast<char>((v >> 8) & 0xFF));
  out.append(static_cast<char>(v & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}

using Mapping = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // code point, glyph

// A format 12 subtable at `at`: its groups of consecutive code points.
bool ReadFormat12(const QByteArray& cmap, qsizetype at, Mapping& mapping) {
  const std::uint32_t groups = U32(cmap, at + 12);
  if (at + 16 + qsizetype(groups) * 12 > cmap.size()) return false;
  for (std::uint32_t g = 0; g < groups; ++g) {
    const qsizetype record = at + 16 + qsizetype(g) * 12;
    const std::uint32_t start = U32(cmap, record), end = U32(cmap, record + 4);
    const std::uint32_t glyph = U32(cmap, record + 8);
    if (end < start || end > 0x10FFFF) return false;
    for (std::uint32_t c = start; c <= end; ++c) mapping.emplace_back(c, glyph + (c - start));
  }
  return true;
}

// A format 4 subtable at `at`: segments of the Basic Multilingual Plane.
bool ReadFormat4(const QByteArray& cmap, qsizetype at, Mapping& mapping) {
  const qsizetype segments = U16(cmap, at + 6) / 2;
  const qsizetype ends = at + 14, starts = ends + 2 * segments + 2;
  const qsizetype deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
  if (ranges + 2 * segments > cmap.size()) return false;
  for (qsizetype s = 0; s < segments; ++s) {
    const std::uint32_t end = U16(cmap, ends + 2 * s), start = U16(cmap, starts + 2 * s);
    const std::uint32_t delta = U16(cmap, deltas + 2 * s);
    const std::uint32_t rangeOffset = U16(cmap, ranges + 2 * s);
    for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
      std::uint32_t glyph;
      if (rangeOffset == 0) {
        glyph = (c + delta) & 0xFFFF;
      } else {
        const qsizetype where = ranges + 2 * s + rangeOffset + 2 * (c - start);
        glyph = U16(cmap, where);
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph != 0) mapping.emplace_back(c, glyph);
    }
  }
  return true;
}

// The face's Unicode map, from its best subtable; and its variation
// sequences (format 14), kept as they are.
bool ReadCmap(const QByteArray& cmap, Mapping& mapping, QByteArray& variations) {
  const std::uint32_t count = U16(cmap, 2);
  qsizetype full = -1, bmp = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const qsizetype record = 4 + qsizetype(i) * 8;
    const std::uint32_t platform = U16(cmap, record), encoding = U16(cmap, record + 2);
    const qsizetype at = U32(cmap, record + 4);
    const std::uint32_t format = U16(cmap, at);
    if (format == 12 && ((platform == 3 && encoding == 10) || platform == 0)) full = at;
    if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0)) bmp = at;
    if (format == 14 && platform == 0 && encoding == 5) {
      variations = cmap.mid(at, U32(cmap, at + 2));
    }
  }
  if (full >= 0) return ReadFormat12(cmap, full, mapping);
  if (bmp >= 0) return ReadFormat4(cmap, bmp, mapping);
  return false;
}

// A cmap of one format 12 subtable (Windows, full Unicode), and the
// variation sequences if the face had them.
QByteArray WriteCmap(const Mapping& mapping, const QByteArray& variations) {
  std::vector<std::array<std::uint32_t, 3>> groups;
  for (const auto& [c, glyph] : mapping) {
    if (!groups.empty() && groups.back()[1] + 1 == c &&
        groups.back()[2] + (c - groups.back()[0]) == glyph) {
      groups.back()[1] = c;
    } else {
      groups.push_back({c, c, glyph});
    }
  }
  const std::uint32_t tables = variations.isEmpty() ? 1 : 2;
  const std::uint32_t header = 4 + 8 * tables;
  const std::uint32_t length12 = 16 + 12 * static_cast<std::uint32_t>(groups.size());
  QByteArray out;
  Put16(out, 0);
  Put16(out, tables);
  // Records sorted by platform, then encoding: (0, 5) before (3, 10).
  if (!variations.isEmpty()) {
    Put16(out, 0);
    Put16(out, 5);
    Put32(out, header + length12);
  }
  Put16(out, 3);
  Put16(out, 10);
  Put32(out, header);
  Put16(out, 12);
  Put16(out, 0);
  Put32(out, length12);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(groups.size()));
  for (const auto& group : groups) {
    for (std::uint32_t v : group) Put32(out, v);
  }
  out.append(variations);
  return out;
}

// A name table of the Windows names (UTF-16BE, US English) the font
// databases read: family, style, unique name, full name, PostScript name.
QByteArray WriteName(const QString& family) {
  QString postscript;
  for (QChar ch : family) {
    if (ch.unicode() > 0x20 && ch.unicode() < 0x7F && !QStringLiteral("[](){}<>/%").contains(ch))
      postscript += ch;
  }
  const std::pair<std::uint32_t, QString> names[] = {
      {1, family}, {2, u"Regular"_s}, {3, family}, {4, family}, {6, postscript}};
  QByteArray strings;
  QByteArray out;
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(std::size(names)));
  Put16(out, static_cast<std::uint32_t>(6 + 12 * std::size(names)));
  for (const auto& [id, text] : names) {
    QByteArray utf16;
    for (QChar ch : text) Put16(utf16, ch.unicode());
    Put16(out, 3);
    Put16(out, 1);
    Put16(out, 0x409);
    Put16(out, id);
    Put16(out, static_cast<std::uint32_t>(utf16.size()));
    Put16(out, static_cast<std::uint32_t>(strings.size()));
    strings.append(utf16);
  }
  return out + strings;
}

std::uint32_t Checksum(const QByteArray& data) {
  std::uint32_t sum = 0;
  for (qsizetype at = 0; at < data.size(); at += 4) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word <<= 8;
      if (at + i < data.size()) word |= static_cast<unsigned char>(data[at + i]);
    }
    sum += word;
  }
  return sum;
}

// An OpenType file of `tables` (tag, data), sorted by tag.
QByteArray WriteFont(std::vector<std::pair<QByteArray, QByteArray>> tables) {
  std::sort(tables.begin(), tables.end());
  const bool cff = std::any_of(tables.begin(), tables.end(), [](const auto& t) {
    return t.first == "CFF " || t.first == "CFF2";
  });
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log2;
  }
  QByteArray out;
  Put32(out, cff ? 0x4F54544F : 0x00010000);  // 'OTTO' or TrueType 1.0
  Put16(out, count);
  Put16(out, power * 16);
  Put16(out, log2);
  Put16(out, count * 16 - power * 16);
  std::uint32_t offset = 12 + 16 * count;
  qsizetype headAt = -1;
  for (auto& [tag, data] : tables) {
    if (tag == "head" && data.size() >= 12) {
      headAt = offset;
      for (int i = 8; i < 12; ++i) data[i] = 0;  // checkSumAdjustment, set below
    }
    out.append(tag);
    Put32(out, Checksum(data));
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    offset += (static_cast<std::uint32_t>(data.size()) + 3) & ~3u;
  }
  out.reserve(offset);
  for (const auto& [tag, data] : tables) {
    out.append(data);
    while (out.size() % 4 != 0) out.append('\0');
  }
  if (headAt >= 0) {
    const std::uint32_t adjustment = 0xB1B0AFBA - Checksum(out);
    for (int i = 0; i < 4; ++i) {
      out[headAt + 8 + i] = static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
    }
  }
  return out;
}

}  // namespace

QByteArray ExactTextFace(const std::function<QByteArray(const char* tag)>& table,
                         const QString& family) {
  Mapping mapping;
  QByteArray variations;
  if (!ReadCmap(table("cmap"), mapping, variations)) return {};
  std::sort(mapping.begin(), mapping.end());
  std::set<std::uint32_t> ideographGlyphs;
  for (const auto& [c, glyph] : mapping) {
    if (IsIdeograph(c)) ideographGlyphs.insert(glyph);
  }
  // Only code points below the ideographs win the PDF writer's reverse
  // lookup; the compatibility ideographs above them do not.
  const auto before = mapping.size();
  std::erase_if(mapping, [&](const auto& entry) {
    return entry.first < 0x3400 && ideographGlyphs.count(entry.second) > 0;
  });
  if (mapping.size() == before) return {};

  std::vector<std::pair<QByteArray, QByteArray>> tables;
  for (const char* tag : kTables) {
    QByteArray data = table(tag);
    if (!data.isEmpty()) tables.emplace_back(QByteArray(tag), std::move(data));
  }
  const auto has = [&](const char* tag) {
    return std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == tag; });
  };
  for (const char* required : {"head", "hhea", "hmtx", "maxp", "OS/2", "post"}) {
    if (!has(required)) return {};
  }
  if (!has("CFF ") && !has("CFF2") && !(has("glyf") && has("loca"))) return {};
  tables.emplace_back(QByteArray("cmap"), WriteCmap(mapping, variations));
  tables.emplace_back(QByteArray("name"), WriteName(family));
  return WriteFont(std::move(tables));
}

QString ExactTextFamily(const QFont& font) {
  const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
  if (!raw.isValid()) return {};
  const QString key = raw.familyName() + u'\t' + raw.styleName();
  // Made once per face for the whole run: every label after the first
  // takes the registered copy.
  static QHash<QString, QString> made;
  if (const auto found = made.constFind(key); found != made.constEnd()) return *found;
  const QString family = u"Kestrune Text "_s + raw.familyName() + u' ' + raw.styleName();
  const QByteArray face =
      ExactTextFace([&raw](const char* tag) { return raw.fontTable(tag); }, family);
  QString registered;
  if (!face.isEmpty()) {
    const int id = QFontDatabase::addApplicationFontFromData(face);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) registered = families.first();
  }
  made.insert(key, registered);
  return registered;
}

}  // namespace kestrune
