#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <ostream>

#include "WorkOrderList.h"

namespace kestrune {

// Found by argument-dependent lookup, so beside ListState rather than in the
// anonymous namespace.
inline bool operator==(const ListState& a, const ListState& b) {
  return a.list == b.list && a.box == b.box && a.gongb == b.gongb && a.gdtxt == b.gdtxt;
}

inline void PrintTo(const ListState& s, std::ostream* os) {
  *os << "{list \"" << s.list.toStdString() << "\", box \"" << s.box.toStdString() << "\", gongb \""
      << s.gongb.toStdString() << "\", gdtxt \"" << s.gdtxt.toStdString() << "\"}";
}

namespace {

const QString kFirst = QStringLiteral("03080010000320000001");
const QString kSecond = QStringLiteral("03080010000320000002");
const QString kThird = QStringLiteral("03080010000320000015");
const QString kPrefix = QStringLiteral("03080010000320");

QString Lines(const QStringList& lines) {
  return lines.join(QStringLiteral("\r\n"));
}

// Answers queued in order; a question nobody scripted fails the test.
class ScriptedPrompts : public ListPrompts {
 public:
  std::deque<bool> duplicateAnswers;
  std::deque<QString> districtAnswers;
  QStringList districtDefaults;
  int duplicateQuestions = 0;

  bool ConfirmDuplicate() override {
    ++duplicateQuestions;
    if (duplicateAnswers.empty()) {
      ADD_FAILURE() << "unexpected duplicate question";
      return false;
    }
    const bool answer = duplicateAnswers.front();
    duplicateAnswers.pop_front();
    return answer;
  }
  QString AskDistrict(const QString& suggested) override {
    districtDefaults << suggested;
    if (districtAnswers.empty()) {
      ADD_FAILURE() << "unexpected district question";
      return {};
    }
    const QString answer = districtAnswers.front();
    districtAnswers.pop_front();
    return answer;
  }
};

ListState Loaded() {
  ListState state;
  state.box = QStringLiteral("0308001000032");
  state.gongb = QStringLiteral("后坛");
  state.gdtxt = QStringLiteral("工作单号");
  return state;
}

// --- copy layouts ---

struct ExportCase {
  const char* name;
  QString list;
  QString box;
  bool dash;
  bool singleLine;
  QString gdtxt;
  QString expected;
};

void PrintTo(const ExportCase& c, std::ostream* os) {
  *os << c.name;
}

class ExportListTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportListTest, GivesClipboardText) {
  const ExportCase& c = GetParam();
  EXPECT_EQ(ExportList(c.list, c.box, c.dash, c.singleLine, c.gdtxt).toStdString(),
            c.expected.toStdString());
}

const QString kThree = Lines({kFirst, kSecond, kThird});
const QString kHeader = QStringLiteral("工作单号");

const ExportCase kExportCases[] = {
    // The four layouts of three plain entries with the prefix in the box.
    {"DashAndSingleLine", kThree, kPrefix, true, true, kHeader,
     QStringLiteral("工作单号-03080010000320000001-000002-000015")},
    {"DashOnly", kThree, kPrefix, true, false, kHeader,
     Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-000002"),
            QStringLiteral("-000015")})},
    {"SingleLineOnly", kThree, kPrefix, false, true, kHeader,
     QStringLiteral("工作单号030800100003200000010308001000032000000203080010000320000015")},
    {"Neither", kThree, kPrefix, false, false, kHeader, kThree},
    // District tags: the prefix goes back after the "]" of the first entry.
    {"DistrictTags",
     Lines({QStringLiteral("[后坛]03080010000320000001"),
            QStringLiteral("[后坛]03080010000320000002")}),
     kPrefix, true, true, kHeader,
     QStringLiteral("工作单号-[后坛]03080010000320000001-[后坛]000002")},
    {"PrefixAfterEveryBracketOfFirstLine",
     Lines(
         {QStringLiteral("[a]x]03080010000320000001"), QStringLiteral("[a]03080010000320000002")}),
     kPrefix, true, false, kHeader,
     Lines({QStringLiteral("-[a]03080010000320x]03080010000320000001"),
            QStringLiteral("-[a]000002")})},
    // Skipped layouts.
    {"DashSkippedForListWithDash",
     Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-000002")}), kPrefix, true,
     false, kHeader, Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-000002")})},
    {"DashSkippedSingleLineStillApplies",
     Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-000002")}), kPrefix, true,
     true, kHeader, QStringLiteral("工作单号-03080010000320000001-000002")},
    {"SingleLineSkippedForListWithHeaderWord",
     QStringLiteral("工作单号-03080010000320000001-000002"), kPrefix, true, true,
     QStringLiteral("装表工作单号"), QStringLiteral("工作单号-03080010000320000001-000002")},
    {"SingleLineTestsDefaultWordNotGdtxt", Lines({kFirst, kSecond}), kPrefix, false, true,
     QStringLiteral("装表单"), QStringLiteral("装表单0308001000032000000103080010000320000002")},
    {"CustomHeaderContainingDefaultWord", Lines({kFirst, kSecond}), kPrefix, true, true,
     QStringLiteral("装表工作单号"), QStringLiteral("装表工作单号-03080010000320000001-000002")},
    // Box emptied (DEL) before copying: entries whole, only the dashes added.
    {"EmptyBoxKeepsEntriesWhole", kThree, QString(), true, false, kHeader,
     Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-03080010000320000002"),
            QStringLiteral("-03080010000320000015")})},
    // Empty first line: nobody gets the prefix back.
    {"EmptyFirstLine", QStringLiteral("\r\n") + Lines({kFirst, kSecond}), kPrefix, true, false,
     kHeader, Lines({QStringLiteral("-000001"), QStringLiteral("-000002")})},
    {"EmptyLinesDropped", Lines({kFirst, QString(), kSecond, QString()}), kPrefix, true, false,
     kHeader, Lines({QStringLiteral("-03080010000320000001"), QStringLiteral("-000002")})},
    // gdtxt emptied: the text starts with the first entry and has no breaks.
    {"EmptyHeaderWord", kThree, kPrefix, true, true, QString(),
     QStringLiteral("-03080010000320000001-000002-000015")},
    {"EmptyHeaderWordNoDash", Lines({kFirst, kSecond}), kPrefix, false, true, QString(),
     QStringLiteral("0308001000032000000103080010000320000002")},
    // An empty list.
    {"EmptyListBothLayouts", QString(), kPrefix, true, true, kHeader, kHeader},
    {"EmptyListDash", QString(), kPrefix, true, false, kHeader, QString()},
    {"EmptyListNeither", QString(), kPrefix, false, false, kHeader, QString()},
    // Typed text is taken as it is: the box is removed wherever it occurs.
    {"BoxRemovedInsideTags", QStringLiteral("[03080010000320]03080010000320000001"), kPrefix, true,
     false, kHeader, QStringLiteral("-[]03080010000320000001")},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ExportListTest, testing::ValuesIn(kExportCases),
                         [](const testing::TestParamInfo<ExportCase>& info) {
                           return info.param.name;
                         });

// --- add to list ---

TEST(AddToListTest, ThreeAddsThenEachLayout) {
  ListState state = Loaded();
  ScriptedPrompts prompts;
  for (const QString& number : {kFirst, kSecond, kThird}) {
    state.box = number;
    ASSERT_TRUE(AddToList(state, false, prompts));
    EXPECT_EQ(state.box, kPrefix);
  }
  EXPECT_EQ(state.list, kThree);
  EXPECT_EQ(EntryCount(state.list), 3);
  EXPECT_EQ(ExportList(state.list, state.box, true, true, state.gdtxt),
            QStringLiteral("工作单号-03080010000320000001-000002-000015"));
}

TEST(AddToListTest, DistrictAcceptedAsOffered) {
  ListState state = Loaded();
  state.box = kFirst;
  ScriptedPrompts prompts;
  prompts.districtAnswers = {QStringLiteral("后坛")};
  ASSERT_TRUE(AddToList(state, true, prompts));
  EXPECT_EQ(state.list, QStringLiteral("[后坛]03080010000320000001"));
  EXPECT_EQ(state.box, kPrefix);
  EXPECT_EQ(NumberBoxColour(state.box), kIncompleteColour);
  EXPECT_EQ(EntryCount(state.list), 1);
  EXPECT_EQ(prompts.districtDefaults, QStringList{QStringLiteral("后坛")});
  EXPECT_EQ(prompts.duplicateQuestions, 0);
}

TEST(AddToListTest, NewDistrictBecomesNextDefaultAndCancelKeepsIt) {
  ListState state = Loaded();
  ScriptedPrompts prompts;
  prompts.districtAnswers = {QStringLiteral("城东"), QString()};
  state.box = kFirst;
  ASSERT_TRUE(AddToList(state, true, prompts));
  state.box = kSecond;
  ASSERT_TRUE(AddToList(state, true, prompts));
  EXPECT_EQ(state.list, Lines({QStringLiteral("[城东]03080010000320000001"),
                               QStringLiteral("[]03080010000320000002")}));
  EXPECT_EQ(state.gongb, QStringLiteral("城东"));
  EXPECT_EQ(prompts.districtDefaults,
            (QStringList{QStringLiteral("后坛"), QStringLiteral("城东")}));
}

TEST(AddToListTest, DuplicateAnsweredYesAddsAgain) {
  ListState state = Loaded();
  state.list = kFirst;
  state.box = kFirst;
  ScriptedPrompts prompts;
  prompts.duplicateAnswers = {true};
  prompts.districtAnswers = {QStringLiteral("后坛")};
  ASSERT_TRUE(AddToList(state, true, prompts));
  EXPECT_EQ(state.list, Lines({kFirst, QStringLiteral("[后坛]03080010000320000001")}));
  EXPECT_EQ(prompts.duplicateQuestions, 1);
}

TEST(AddToListTest, DuplicateAnsweredNoChangesNothing) {
  ListState state = Loaded();
  state.list = QStringLiteral("[后坛]03080010000320000001");
  state.box = kFirst;
  const ListState before = state;
  ScriptedPrompts prompts;
  prompts.duplicateAnswers = {false};
  EXPECT_FALSE(AddToList(state, true, prompts));  // and no district question
  EXPECT_EQ(state, before);
  EXPECT_EQ(prompts.duplicateQuestions, 1);
}

TEST(AddToListTest, PartOfALongerEntryCountsAsDuplicate) {
  ListState state = Loaded();
  state.list = kFirst;
  state.box = kPrefix;
  ScriptedPrompts prompts;
  prompts.duplicateAnswers = {true};
  ASSERT_TRUE(AddToList(state, false, prompts));
  EXPECT_EQ(prompts.duplicateQuestions, 1);
  EXPECT_EQ(state.list, Lines({kFirst, kPrefix}));
  EXPECT_EQ(state.box, QString());  // 14 characters are not kept
}

TEST(AddToListTest, BoxKeepsPrefixOnlyWhenLongerThanFourteen) {
  struct Row {
    const char* box;
    const char* after;
  } rows[] = {{"1", ""},
              {"0308001000032", ""},
              {"03080010000320", ""},
              {"030800100003201", "03080010000320"},
              {"030800100003200000012345", "03080010000320"}};
  for (const Row& row : rows) {
    ListState state = Loaded();
    state.box = QString::fromUtf8(row.box);
    ScriptedPrompts prompts;
    ASSERT_TRUE(AddToList(state, false, prompts)) << row.box;
    EXPECT_EQ(state.list, QString::fromUtf8(row.box));
    EXPECT_EQ(state.box, QString::fromUtf8(row.after)) << row.box;
  }
}

TEST(AddToListTest, EmptyOrNonNumericBoxIsRefusedSilently) {
  for (const char* box : {"", "abc", "0308a", " 0308", "0308 ", "１２", "1e5"}) {
    ListState state = Loaded();
    state.list = kFirst;
    state.box = QString::fromUtf8(box);
    const ListState before = state;
    ScriptedPrompts prompts;  // any question fails the test
    EXPECT_FALSE(AddToList(state, true, prompts)) << box;
    EXPECT_EQ(state, before) << box;
  }
}

TEST(AddToListTest, CountFollowsAdds) {
  ListState state = Loaded();
  ScriptedPrompts prompts;
  for (int n = 1; n <= 12; ++n) {
    state.box = kPrefix + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    ASSERT_TRUE(AddToList(state, false, prompts));
    EXPECT_EQ(EntryCount(state.list), n);
  }
}

// --- entry count ---

TEST(EntryCountTest, LastNonEmptyLine) {
  struct Row {
    const char* text;
    int count;
  } rows[] = {
      {"", 0},
      {"a", 1},
      {"a\r\nb", 2},
      {"a\r\n\r\nb", 3},  // empty line in the middle counts
      {"a\r\nb\r\n", 2},  // trailing empty line does not
      {"a\r\n\r\n\r\n", 1},
      {"\r\n", 0},
      {"\r\n\r\n", 0},
      {"\r\na", 2},
      {"a\nb", 1},  // only CRLF separates entries
      {"a\r\n\r\nb\r\n\r\n", 3},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EntryCount(QString::fromUtf8(row.text)), row.count) << '"' << row.text << '"';
  }
}

TEST(EntryCountTest, BeyondSixteenBits) {
  QStringList lines;
  for (int i = 0; i < 40000; ++i) lines << QStringLiteral("1");
  EXPECT_EQ(EntryCount(Lines(lines)), 40000);
}

// --- keypad, numeric test, 20-character rule ---

TEST(KeypadTest, DigitsBackspaceAndPrefix) {
  QString box;
  for (int digit : {0, 3, 0, 8, 9}) box = KeypadDigit(box, digit);
  EXPECT_EQ(box, QStringLiteral("03089"));
  EXPECT_EQ(KeypadDigit(box, 10), box);
  EXPECT_EQ(KeypadDigit(box, -1), box);

  EXPECT_EQ(KeypadBackspace(QStringLiteral("12")), QStringLiteral("1"));
  EXPECT_EQ(KeypadBackspace(QStringLiteral("1")), QString());
  EXPECT_EQ(KeypadBackspace(QString()), QString());

  EXPECT_EQ(KeepPrefix(kFirst), kPrefix);
  EXPECT_EQ(KeepPrefix(kPrefix), kPrefix);
  EXPECT_EQ(KeepPrefix(QStringLiteral("0308")), QStringLiteral("0308"));
  EXPECT_EQ(KeepPrefix(QString()), QString());
}

TEST(NumberBoxTest, GreenOnlyAtTwentyCharacters) {
  QString box = QStringLiteral("0308001000032");
  for (int length = 14; length <= 22; ++length) {
    box = KeypadDigit(box, 1);
    ASSERT_EQ(box.size(), length);
    EXPECT_EQ(IsCompleteNumber(box), length == 20) << length;
    EXPECT_EQ(NumberBoxColour(box), length == 20 ? 0x00008000u : 0x000000FFu) << length;
  }
  EXPECT_EQ(NumberBoxColour(QString()), 0x000000FFu);
  // Length in UTF-16 units: 19 digits and an emoji are 21 units.
  EXPECT_FALSE(IsCompleteNumber(QStringLiteral("0308001000032000000😀")));
}

TEST(NumberTextTest, AcceptsDigitsWithOptionalSignAndPoint) {
  const QString longNumber(200, QLatin1Char('9'));
  for (const QString& text :
       {QStringLiteral("0"), QStringLiteral("0308001000032"),
        QStringLiteral("03080010000320000001"), QStringLiteral("99999999999999999999"), longNumber,
        QStringLiteral("+12"), QStringLiteral("-12"), QStringLiteral("1.5"), QStringLiteral(".5"),
        QStringLiteral("5.")}) {
    EXPECT_TRUE(IsNumberText(text)) << text.toStdString();
  }
  for (const QString& text :
       {QString(), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("."),
        QStringLiteral("+."), QStringLiteral("1.2.3"), QStringLiteral("1e5"),
        QStringLiteral("1,000"), QStringLiteral(" 12"), QStringLiteral("12 "),
        QStringLiteral("&H10"), QStringLiteral("１２"), QStringLiteral("--1"), QStringLiteral("1-"),
        QStringLiteral("12\r\n"), QStringLiteral("[后坛]12")}) {
    EXPECT_FALSE(IsNumberText(text)) << text.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
