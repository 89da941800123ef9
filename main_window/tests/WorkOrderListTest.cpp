// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <ostream>

#include "WorkOrderList.h"

namespace kestrune {

using namespace Qt::StringLiterals;

// Found by argument-dependent lookup, so beside ListState rather than in the
// anonymous namespace.
inline bool operator==(const ListState& a, const ListState& b) {
  // A test that compares a state with a copy taken earlier checks list, box, district and header
  // word in one step, so a refused add cannot slip a change into one of them unnoticed.
  return a.list == b.list && a.box == b.box && a.gongb == b.gongb && a.gdtxt == b.gdtxt;
}

// GoogleTest calls this when a comparison of two states fails. Without it the report would show
// raw bytes instead of the texts.
inline void PrintTo(const ListState& s, std::ostream* os) {
  *os << "{list \"" << s.list.toStdString() << "\", box \"" << s.box.toStdString() << "\", gongb \""
      << s.gongb.toStdString() << "\", gdtxt \"" << s.gdtxt.toStdString() << "\"}";
}

namespace {

// Each number has 20 digits: the 14 of kPrefix and then six of its own, here 000001, 000002 and
// 000015. The shortened forms expected below are those last six digits.
const QString kFirst = u"03080010000320000001"_s;
const QString kSecond = u"03080010000320000002"_s;
const QString kThird = u"03080010000320000015"_s;
const QString kPrefix = u"03080010000320"_s;

// The break goes between lines only, so the result has no trailing CRLF. A case that needs one
// passes an empty last string, as EmptyLinesDropped does.
QString Lines(const QStringList& lines) {
  return lines.join(u"\r\n"_s);
}

// Answers queued in order; a question nobody scripted fails the test.
class ScriptedPrompts : public ListPrompts {
 public:
  std::deque<bool> duplicateAnswers;
  std::deque<QString> districtAnswers;
  // Records the suggestion that came with each question, in order, so a test can check which
  // district was offered.
  QStringList districtDefaults;
  int duplicateQuestions = 0;

  bool ConfirmDuplicate() override {
    ++duplicateQuestions;
    if (duplicateAnswers.empty()) {
      // ADD_FAILURE marks the test as failed but does not leave the function, so an answer still
      // has to be returned. False declines the duplicate.
      ADD_FAILURE() << "unexpected duplicate question";
      return false;
    }
    const bool answer = duplicateAnswers.front();
    duplicateAnswers.pop_front();
    return answer;
  }
  QString AskDistrict(const QString& suggested) override {
    // Recorded before the queue is checked, so the suggestion is kept even when no answer was
    // scripted.
    districtDefaults << suggested;
    if (districtAnswers.empty()) {
      ADD_FAILURE() << "unexpected district question";
      return {};
    }
    // Copied out first, because pop_front destroys the element that front refers to.
    const QString answer = districtAnswers.front();
    districtAnswers.pop_front();
    return answer;
  }
};

// The box holds 13 digits here, one short of kPrefix. The add tests put their own number in the
// box before they call AddToList.
ListState Loaded() {
  ListState state;
  state.box = u"0308001000032"_s;
  state.gongb = u"后坛"_s;
  state.gdtxt = u"工作单号"_s;
  return state;
}

// --- copy layouts ---

struct ExportCase {
  // Becomes part of the GoogleTest test name, so it must be unique in the table and consist of
  // letters, digits and underscores.
  const char* name;
  QString list;
  QString box;
  bool dash;
  bool singleLine;
  QString gdtxt;
  QString expected;
};

// Keeps the report of a failing case to its name instead of a byte dump of the whole struct.
void PrintTo(const ExportCase& c, std::ostream* os) {
  *os << c.name;
}

class ExportListTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportListTest, GivesClipboardText) {
  const ExportCase& c = GetParam();
  // Both sides are turned into UTF-8 std::string so that a mismatch prints as readable text.
  EXPECT_EQ(ExportList(c.list, c.box, c.dash, c.singleLine, c.gdtxt).toStdString(),
            c.expected.toStdString());
}

// Objects at namespace scope in one source file are initialised from top to bottom. This must
// therefore stay below kFirst, kSecond and kThird, and above the table that copies it.
const QString kThree = Lines({kFirst, kSecond, kThird});
const QString kHeader = u"工作单号"_s;

const ExportCase kExportCases[] = {
    // The four layouts of three plain entries with the prefix in the box.
    {"DashAndSingleLine", kThree, kPrefix, true, true, kHeader,
     u"工作单号-03080010000320000001-000002-000015"_s},
    {"DashOnly", kThree, kPrefix, true, false, kHeader,
     Lines({u"-03080010000320000001"_s, u"-000002"_s, u"-000015"_s})},
    {"SingleLineOnly", kThree, kPrefix, false, true, kHeader,
     u"工作单号030800100003200000010308001000032000000203080010000320000015"_s},
    {"Neither", kThree, kPrefix, false, false, kHeader, kThree},
    // District tags: the prefix goes back after the "]" of the first entry.
    {"DistrictTags", Lines({u"[后坛]03080010000320000001"_s, u"[后坛]03080010000320000002"_s}),
     kPrefix, true, true, kHeader, u"工作单号-[后坛]03080010000320000001-[后坛]000002"_s},
    {"PrefixAfterEveryBracketOfFirstLine",
     Lines({u"[a]x]03080010000320000001"_s, u"[a]03080010000320000002"_s}), kPrefix, true, false,
     kHeader, Lines({u"-[a]03080010000320x]03080010000320000001"_s, u"-[a]000002"_s})},
    // Skipped layouts.
    {"DashSkippedForListWithDash", Lines({u"-03080010000320000001"_s, u"-000002"_s}), kPrefix, true,
     false, kHeader, Lines({u"-03080010000320000001"_s, u"-000002"_s})},
    {"DashSkippedSingleLineStillApplies", Lines({u"-03080010000320000001"_s, u"-000002"_s}),
     kPrefix, true, true, kHeader, u"工作单号-03080010000320000001-000002"_s},
    {"SingleLineSkippedForListWithHeaderWord", u"工作单号-03080010000320000001-000002"_s, kPrefix,
     true, true, u"装表工作单号"_s, u"工作单号-03080010000320000001-000002"_s},
    {"SingleLineTestsDefaultWordNotGdtxt", Lines({kFirst, kSecond}), kPrefix, false, true,
     u"装表单"_s, u"装表单0308001000032000000103080010000320000002"_s},
    {"CustomHeaderContainingDefaultWord", Lines({kFirst, kSecond}), kPrefix, true, true,
     u"装表工作单号"_s, u"装表工作单号-03080010000320000001-000002"_s},
    // Box emptied (DEL) before copying: entries whole, only the dashes added.
    {"EmptyBoxKeepsEntriesWhole", kThree, QString(), true, false, kHeader,
     Lines({u"-03080010000320000001"_s, u"-03080010000320000002"_s, u"-03080010000320000015"_s})},
    // Empty first line: nobody gets the prefix back.
    {"EmptyFirstLine", u"\r\n"_s + Lines({kFirst, kSecond}), kPrefix, true, false, kHeader,
     Lines({u"-000001"_s, u"-000002"_s})},
    {"EmptyLinesDropped", Lines({kFirst, QString(), kSecond, QString()}), kPrefix, true, false,
     kHeader, Lines({u"-03080010000320000001"_s, u"-000002"_s})},
    // gdtxt emptied: the text starts with the first entry and has no breaks.
    {"EmptyHeaderWord", kThree, kPrefix, true, true, QString(),
     u"-03080010000320000001-000002-000015"_s},
    {"EmptyHeaderWordNoDash", Lines({kFirst, kSecond}), kPrefix, false, true, QString(),
     u"0308001000032000000103080010000320000002"_s},
    // An empty list.
    {"EmptyListBothLayouts", QString(), kPrefix, true, true, kHeader, kHeader},
    {"EmptyListDash", QString(), kPrefix, true, false, kHeader, QString()},
    {"EmptyListNeither", QString(), kPrefix, false, false, kHeader, QString()},
    // A box that is no shared prefix keeps every entry's full number: a whole
    // number typed and not added, or the duplicate kept after "否".
    {"TypedNumberNotAdded", Lines({kFirst, kSecond}), u"03080010000320000003"_s, true, true,
     kHeader, u"工作单号-03080010000320000001-03080010000320000002"_s},
    {"TypedNumberNotAddedWithTags",
     Lines({u"[A1]03080010000320000001"_s, u"[A1]03080010000320000002"_s}),
     u"03080010000320000003"_s, true, true, kHeader,
     u"工作单号-[A1]03080010000320000001-[A1]03080010000320000002"_s},
    {"KeptDuplicate", Lines({kFirst, kSecond}), kSecond, true, false, kHeader,
     Lines({u"-03080010000320000001"_s, u"-03080010000320000002"_s})},
    {"KeptDuplicateWithTags", Lines({u"[A1]03080010000320000001"_s, u"[A1]03080010000320000002"_s}),
     kSecond, true, true, kHeader, u"工作单号-[A1]03080010000320000001-[A1]03080010000320000002"_s},
    {"KeptDuplicateOfFirstEntry", Lines({kFirst, kSecond}), kFirst, true, true, kHeader,
     u"工作单号-03080010000320000001-03080010000320000002"_s},
    // Typed text is taken as it is: the box is removed wherever it occurs.
    {"BoxRemovedInsideTags", u"[03080010000320]03080010000320000001"_s, kPrefix, true, false,
     kHeader, u"-[]03080010000320000001"_s},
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
    // The whole number is set again on each pass because the previous add cut the box back to the
    // prefix.
    state.box = number;
    ASSERT_TRUE(AddToList(state, false, prompts));
    EXPECT_EQ(state.box, kPrefix);
  }
  EXPECT_EQ(state.list, kThree);
  EXPECT_EQ(EntryCount(state.list), 3);
  // Uses the box as the last add left it. It holds kPrefix, which is what lets the second and
  // third entries be shortened.
  EXPECT_EQ(ExportList(state.list, state.box, true, true, state.gdtxt),
            u"工作单号-03080010000320000001-000002-000015"_s);
}

TEST(AddToListTest, DistrictAcceptedAsOffered) {
  ListState state = Loaded();
  state.box = kFirst;
  ScriptedPrompts prompts;
  prompts.districtAnswers = {u"后坛"_s};
  ASSERT_TRUE(AddToList(state, true, prompts));
  EXPECT_EQ(state.list, u"[后坛]03080010000320000001"_s);
  EXPECT_EQ(state.box, kPrefix);
  EXPECT_EQ(NumberBoxColour(state.box), 0x000000FFu);  // red, as Windows writes it (BGR)
  EXPECT_EQ(EntryCount(state.list), 1);
  EXPECT_EQ(prompts.districtDefaults, QStringList{u"后坛"_s});
  EXPECT_EQ(prompts.duplicateQuestions, 0);
}

TEST(AddToListTest, NewDistrictBecomesNextDefaultAndCancelKeepsIt) {
  ListState state = Loaded();
  ScriptedPrompts prompts;
  // The null string stands for a cancelled question. The add still goes through, the entry gets
  // the empty tag [], and gongb keeps the district from the first answer.
  prompts.districtAnswers = {u"城东"_s, QString()};
  state.box = kFirst;
  ASSERT_TRUE(AddToList(state, true, prompts));
  state.box = kSecond;
  ASSERT_TRUE(AddToList(state, true, prompts));
  EXPECT_EQ(state.list, Lines({u"[城东]03080010000320000001"_s, u"[]03080010000320000002"_s}));
  EXPECT_EQ(state.gongb, u"城东"_s);
  // The second suggestion is the first answer, which shows that the new district was stored
  // between the two adds.
  EXPECT_EQ(prompts.districtDefaults, (QStringList{u"后坛"_s, u"城东"_s}));
}

TEST(AddToListTest, DuplicateAnsweredYesAddsAgain) {
  ListState state = Loaded();
  state.list = kFirst;
  state.box = kFirst;
  ScriptedPrompts prompts;
  prompts.duplicateAnswers = {true};
  prompts.districtAnswers = {u"后坛"_s};
  ASSERT_TRUE(AddToList(state, true, prompts));
  // The old entry stays untagged and the repeated number is appended with its tag. Neither
  // replaces the other.
  EXPECT_EQ(state.list, Lines({kFirst, u"[后坛]03080010000320000001"_s}));
  EXPECT_EQ(prompts.duplicateQuestions, 1);
}

TEST(AddToListTest, DuplicateAnsweredNoChangesNothing) {
  ListState state = Loaded();
  // The stored entry carries a tag while the box holds the bare number, so the duplicate must be
  // found inside the entry and not by comparing whole lines.
  state.list = u"[后坛]03080010000320000001"_s;
  state.box = kFirst;
  const ListState before = state;
  ScriptedPrompts prompts;
  // No district answer is queued although districts are switched on. The test passes only if the
  // duplicate question comes first and a refusal ends the add.
  prompts.duplicateAnswers = {false};
  EXPECT_FALSE(AddToList(state, true, prompts));  // and no district question
  EXPECT_EQ(state, before);
  EXPECT_EQ(prompts.duplicateQuestions, 1);
}

TEST(AddToListTest, PartOfALongerEntryCountsAsDuplicate) {
  ListState state = Loaded();
  state.list = kFirst;
  // The 14-digit prefix is contained in the 20-digit entry already listed, which is enough to
  // raise the question.
  state.box = kPrefix;
  ScriptedPrompts prompts;
  prompts.duplicateAnswers = {true};
  ASSERT_TRUE(AddToList(state, false, prompts));
  EXPECT_EQ(prompts.duplicateQuestions, 1);
  EXPECT_EQ(state.list, Lines({kFirst, kPrefix}));
  EXPECT_EQ(state.box, QString());  // 14 characters are not kept
}

// With 15 characters, 030800100003201 leaves its first 14 in the box. With exactly 14 or fewer,
// the box ends up empty.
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
    // The list starts with an entry so that a refusal that cleared or extended it would show up in
    // the comparison with the earlier copy.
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
    // The arg call applies to "%1" alone and pads to six digits, so n = 12 gives 000012. All the
    // numbers are 20 digits long and different, so none is contained in another and no duplicate
    // question arises.
    state.box = kPrefix + u"%1"_s.arg(n, 6, 10, QLatin1Char('0'));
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
  // 40000 is above 32767, the largest signed 16-bit value, so a counter of that width could not
  // hold the result.
  for (int i = 0; i < 40000; ++i) lines << u"1"_s;
  EXPECT_EQ(EntryCount(Lines(lines)), 40000);
}

// --- keypad, numeric test, 20-character rule ---

TEST(KeypadTest, DigitsBackspaceAndPrefix) {
  QString box;
  for (int digit : {0, 3, 0, 8, 9}) box = KeypadDigit(box, digit);
  EXPECT_EQ(box, u"03089"_s);
  // Values outside 0 to 9 leave the box as it was.
  EXPECT_EQ(KeypadDigit(box, 10), box);
  EXPECT_EQ(KeypadDigit(box, -1), box);

  EXPECT_EQ(KeypadBackspace(u"12"_s), u"1"_s);
  EXPECT_EQ(KeypadBackspace(u"1"_s), QString());
  EXPECT_EQ(KeypadBackspace(QString()), QString());

  EXPECT_EQ(KeepPrefix(kFirst), kPrefix);
  // KeepPrefix alone returns a text of 14 characters unchanged, whereas AddToList empties a box of
  // that length. The two must not be taken for the same rule.
  EXPECT_EQ(KeepPrefix(kPrefix), kPrefix);
  EXPECT_EQ(KeepPrefix(u"0308"_s), u"0308"_s);
  EXPECT_EQ(KeepPrefix(QString()), QString());
}

TEST(NumberBoxTest, GreenOnlyAtTwentyCharacters) {
  QString box = u"0308001000032"_s;
  for (int length = 14; length <= 22; ++length) {
    // The box starts with 13 characters and grows by one per pass, so the first pass checks 14 and
    // only the seventh reaches 20.
    box = KeypadDigit(box, 1);
    ASSERT_EQ(box.size(), length);
    EXPECT_EQ(IsCompleteNumber(box), length == 20) << length;
    EXPECT_EQ(NumberBoxColour(box), length == 20 ? 0x00008000u : 0x000000FFu) << length;
  }
  EXPECT_EQ(NumberBoxColour(QString()), 0x000000FFu);
  // Length in UTF-16 units: 19 digits and an emoji are 21 units.
  EXPECT_FALSE(IsCompleteNumber(u"0308001000032000000😀"_s));
}

TEST(NumberTextTest, AcceptsDigitsWithOptionalSignAndPoint) {
  // 200 digits fit no built-in integer type, and 99999999999999999999 already exceeds the unsigned
  // 64-bit maximum of 18446744073709551615. Acceptance therefore must not depend on an integer
  // conversion.
  const QString longNumber(200, QLatin1Char('9'));
  for (const QString& text :
       {u"0"_s, u"0308001000032"_s, u"03080010000320000001"_s, u"99999999999999999999"_s,
        longNumber, u"+12"_s, u"-12"_s, u"1.5"_s, u".5"_s, u"5."_s}) {
    EXPECT_TRUE(IsNumberText(text)) << text.toStdString();
  }
  // A sign or point needs at least one digit beside it, and blanks or line breaks are not trimmed
  // away. Full-width digits count as digits for QChar::isDigit, yet must be refused here.
  for (const QString& text :
       {QString(), u"+"_s, u"-"_s, u"."_s, u"+."_s, u"1.2.3"_s, u"1e5"_s, u"1,000"_s, u" 12"_s,
        u"12 "_s, u"&H10"_s, u"１２"_s, u"--1"_s, u"1-"_s, u"12\r\n"_s, u"[后坛]12"_s}) {
    EXPECT_FALSE(IsNumberText(text)) << text.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
