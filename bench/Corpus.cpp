// SPDX-License-Identifier: GPL-3.0-or-later
#include "Corpus.h"

#include <random>
#include <string>

namespace {

// "工作单号" in code page 936, the ANSI code page the export is copied in.
const std::string kHeaderCp936 = "\xB9\xA4\xD7\xF7\xB5\xA5\xBA\xC5";

// The single-line dash layout of 30 work orders added one after another: the
// first keeps its whole number, the others only what follows the shared
// 14-digit prefix.
std::string DashExport() {
  std::string s = kHeaderCp936 + "-03080010000320000001";
  for (int k = 2; k <= 30; ++k) {
    const std::string tail = std::to_string(k);
    s += '-';
    s.append(6 - tail.size(), '0');
    s += tail;
  }
  return s;
}

// 300 Chinese characters in UTF-8 (a work instruction, repeated).
std::string ChineseUtf8() {
  const std::u32string text =
      U"请在装表工作完成后扫描工单上的二维码，核对台区名称、工单号和表计编号，"
      U"确认无误后再提交到系统中，如有疑问请及时联系班组长处理。";
  std::string s;
  for (int count = 0; count < 300; ++count) {
    const char32_t c = text[count % text.size()];
    // Every character here lies in U+0800..U+FFFF: three UTF-8 bytes.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// About 2,200 bytes of a work-order list as people paste it: district tags,
// numbers, upper- and lower-case words, CRLF line breaks.
std::string MixedText() {
  const char* const districts[] = {"[后坛]", "[东街]", "[北关]"};
  const char* const states[] = {"METER READY", "SEAL OK", "CT 200/5A", "RECHECK"};
  const char* const notes[] = {"checked by Wang", "photo taken", "customer absent, call back",
                               "replaced old meter"};
  std::mt19937 rng(2200);
  std::string s;
  for (int line = 1; s.size() < 2200; ++line) {
    s += districts[rng() % 3];
    s += "030800100003200" + std::to_string(10000 + line);
    s += " ";
    s += states[rng() % 4];
    s += ", ";
    s += notes[rng() % 4];
    s += "\r\n";
  }
  return s;
}

std::string RandomDigits(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  return s;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Exactly `n` bytes of English prose, a field report made of sentences drawn
// in a fixed order: lower-case words, capitals, commas and a few numbers, the
// text a byte segment carries whole.
std::string Prose(std::size_t n, unsigned seed) {
  const char* const openers[] = {"The crew",     "Our team",        "The inspector",
                                 "A technician", "The night shift", "Each worker"};
  const char* const verbs[] = {"checked", "replaced", "sealed",  "photographed",
                               "tested",  "cleaned",  "reported"};
  const char* const objects[] = {
      "the meter box at the corner of the street", "every cable in the old substation",
      "the transformer behind the school",         "a broken seal on the second floor",
      "the readings of the last quarter",          "both breakers in the pump house"};
  const char* const endings[] = {
      "before noon",           "in the rain",         "after the customer called",
      "as the schedule asked", "without any trouble", "and wrote it down"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    if (!s.empty()) s += ' ';
    s += openers[rng() % 6];
    s += ' ';
    s += verbs[rng() % 7];
    s += ' ';
    s += objects[rng() % 6];
    s += rng() % 3 == 0 ? ", then left at " + std::to_string(7 + rng() % 12) + " o'clock" : "";
    s += ' ';
    s += endings[rng() % 6];
    s += '.';
  }
  s.resize(n);
  return s;
}

// Part numbers in code page 932 (Shift JIS) after a two-byte unit: each
// unit's second byte is a capital letter, the number goes on in capitals and
// digits, so every unit is a place where the segmentation's Kanji tie can
// cost a bit.
std::string KanjiTies(std::size_t n, unsigned seed) {
  const std::string alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += static_cast<char>(0x88 + rng() % 8);
    s += static_cast<char>('A' + rng() % 26);
    for (unsigned k = 4 + rng() % 6; k > 0; --k) s += alnum[rng() % alnum.size()];
    s += rng() % 2 == 0 ? "\r\n" : " ";
  }
  s.resize(n);
  return s;
}

}  // namespace

std::vector<BenchCase> BenchCorpus() {
  return {
      {"digits-13", "0308001000032"},
      {"export-30-cp936", DashExport()},
      {"chinese-300-utf8", ChineseUtf8()},
      {"mixed-2200", MixedText()},
      {"digits-5596", RandomDigits(5596, 5596)},
      {"bytes-2300", RandomBytes(2300, 2300)},
      {"prose-2320", Prose(2320, 2320)},
      // Where the tie costs a version: the cheapest stream (an alphanumeric
      // segment, the pair in Kanji mode, another alphanumeric one) fills
      // 1-M exactly, ours is a bit longer and takes version 2.
      {"kanji-tie-16", "Z0270J\x94ZCC:L8FK-"},
      {"kanji-ties-1500", KanjiTies(1500, 1500)},
  };
}
