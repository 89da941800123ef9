// SPDX-License-Identifier: GPL-3.0-or-later
// Typical clipboard texts.  The code page 936 texts are converted as the
// window's ANSI conversion converts them.

#include <cstdint>
#include <random>
#include <string>

#include "Corpus.h"
#include "TextCodec.h"

namespace {

// UTF-8 -> code page 936 with the program's own conversion; characters it
// cannot hold become "?".
std::string ToCp936(const std::string& utf8) {
  return kestrune::ToAnsi936(kestrune::FromUtf8(utf8));
}

// `count` lines of the list as the dash layout copies it (district tags on,
// single-line layout off): the first entry whole, the others only the part
// after the shared 14-digit prefix, each line "-[district]number", CRLF
// between lines.
std::string WorkOrderLines(int count) {
  const char* const districts[] = {"后坛", "东街", "北关", "南湖新村", "西城"};
  std::mt19937 rng(static_cast<unsigned>(count));
  std::string s;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) s += "\r\n";
    s += "-[";
    s += districts[rng() % 5];
    s += "]";
    if (k == 1) s += "03080010000320";
    const std::string serial = std::to_string(k * 7);
    s.append(6 - serial.size(), '0');
    s += serial;
  }
  return ToCp936(s);
}

// A work instruction of exactly 600 Chinese characters and punctuation marks.
std::string ChineseParagraph() {
  const std::u32string text =
      U"装表接电工作开始前，工作负责人应核对工单上的户号、户名、地址和表计资产编号，"
      U"确认现场表箱位置与系统记录一致。拆除旧表时先断开进线开关，验明无电后再拆线，"
      U"并拍照留存旧表的示数和封印。新表安装完毕，检查接线相序正确、螺丝紧固、封印完好，"
      U"送电后观察表计运行正常，再请客户在工单上签字确认。";
  std::u32string paragraph;
  while (paragraph.size() < 600) paragraph += text;
  paragraph.resize(600);
  std::string utf8;
  for (const char32_t c : paragraph) {
    // Every character here lies in U+0800..U+FFFF: three UTF-8 bytes.
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

std::string Base64(std::size_t rawBytes, unsigned seed) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 rng(seed);
  std::string s;
  for (std::size_t i = 0; i + 3 <= rawBytes; i += 3) {
    const std::uint32_t v = rng() & 0xFFFFFF;
    for (int k = 3; k >= 0; --k) s += kAlphabet[(v >> (6 * k)) & 0x3F];
  }
  return s;
}

}  // namespace

std::vector<BenchCase> ClipboardCorpus() {
  return {
      {"digits-20", "03080010000320000001"},
      {"url-intranet", "http://10.160.12.8:8080/pms/workorder/view?id=03080010000320000001&type=2"},
      {"url-map",
       "https://map.example.com/place/search?query=%E5%90%8E%E5%9D%9B%E5%8F%B0%E5%8C%BA&"
       "center=113.625368,34.746599&zoom=17&coord_type=wgs84&output=html&src=kestrune"},
      {"vcard",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:王;小明;;;\r\nFN:王小明\r\nORG:供电公司;营销部\r\n"
       "TITLE:装表接电班\r\nTEL;TYPE=CELL:13812345678\r\nTEL;TYPE=WORK:0371-68881234\r\n"
       "EMAIL:wangxm@example.com\r\nADR;TYPE=WORK:;;建设路100号;郑州;河南;450000;中国\r\n"
       "END:VCARD"},
      {"wifi", "WIFI:T:WPA;S:GDJ-Office-5G;P:Kx7#pQ2!mZ9v;H:false;;"},
      {"orders-5-cp936", WorkOrderLines(5)},
      {"orders-20-cp936", WorkOrderLines(20)},
      {"orders-60-cp936", WorkOrderLines(60)},
      {"orders-116-cp936", WorkOrderLines(116)},
      {"chinese-600-gbk", ToCp936(ChineseParagraph())},
      {"chinese-600-utf8", ChineseParagraph()},
      {"json",
       "{\"orderId\":\"03080010000320000001\",\"district\":\"后坛\",\"type\":\"装表\","
       "\"meter\":{\"assetNo\":\"3310001234567890\",\"model\":\"DDZY71-Z\",\"ct\":\"200/5\"},"
       "\"readings\":[{\"time\":\"2026-03-02 09:15\",\"kwh\":12345.67},"
       "{\"time\":\"2026-03-02 "
       "09:40\",\"kwh\":0.00}],\"photo\":true,\"remark\":\"客户不在，已电话联系\"}"},
      {"base64", Base64(1500, 64)},
  };
}

std::vector<BenchCase> AllCases() {
  std::vector<BenchCase> all = BenchCorpus();
  for (BenchCase& c : ClipboardCorpus()) all.push_back(std::move(c));
  return all;
}
