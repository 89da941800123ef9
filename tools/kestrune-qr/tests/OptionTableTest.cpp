// SPDX-License-Identifier: GPL-3.0-or-later
// The option table is the one list of options: the parser takes every name
// in it, and --help, the manual page (help2man's reading of --help) and the
// bash completion name every one of them.

#include <gtest/gtest.h>

#include <string>

#include "CommandLine.h"
#include "ToolProcess.h"

namespace kestrune {
namespace {

// Every name an option is known by: "-x", "--long", "--alias".
std::vector<std::string> NamesOf(const OptionEntry& o) {
  std::vector<std::string> names;
  if (o.shortName != '\0') names.push_back(std::string("-") + o.shortName);
  names.push_back("--" + std::string(o.longName));
  if (!o.alias.empty()) names.push_back("--" + std::string(o.alias));
  return names;
}

// A value the option takes, for the parser test.
std::string ValueFor(const OptionEntry& o) {
  if (o.words == "FILE") return "a.png";
  if (!o.words.empty()) return std::string(o.words.substr(0, o.words.find(' ')));
  if (o.value == "RRGGBB[AA]") return "102030";
  return "2";
}

TEST(OptionTableTest, TheParserTakesEveryName) {
  for (const OptionEntry& o : Options()) {
    for (const std::string& name : NamesOf(o)) {
      std::vector<std::string> args = {name};
      if (!o.value.empty()) args.push_back(ValueFor(o));
      const ParsedCommandLine parsed = ParseCommandLine(args);
      EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos)
          << name << ": " << parsed.error;
    }
  }
}

TEST(OptionTableTest, HelpNamesEveryOptionWithItsValue) {
  const std::string help = UsageText();
  for (const OptionEntry& o : Options()) {
    const std::string value = o.value.empty() ? "" : "=" + std::string(o.value);
    if (o.shortName != '\0') {
      EXPECT_NE(
          help.find(std::string("  -") + o.shortName + ", --" + std::string(o.longName) + value),
          std::string::npos)
          << o.longName;
    } else {
      EXPECT_NE(help.find("      --" + std::string(o.longName) + value), std::string::npos)
          << o.longName;
    }
    if (!o.alias.empty()) {
      EXPECT_NE(help.find("      --" + std::string(o.alias) + value), std::string::npos) << o.alias;
    }
  }
}

TEST(OptionTableTest, ManualPageNamesEveryOption) {
  const std::string page = KESTRUNE_QR_MAN_PAGE;
  if (page.empty()) GTEST_SKIP() << "help2man is not installed: no manual page";
  std::string text = testing::ReadWholeFile(page);
  ASSERT_FALSE(text.empty()) << page;
  // roff writes a minus sign as "\-".
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
    text.erase(at, 1);
  }
  for (const OptionEntry& o : Options()) {
    for (const std::string& name : NamesOf(o)) {
      EXPECT_NE(text.find(name), std::string::npos) << name;
    }
  }
}

TEST(OptionTableTest, CompletionOffersEveryOptionAndItsValues) {
  const std::string script = testing::ReadWholeFile(KESTRUNE_QR_COMPLETION);
  ASSERT_FALSE(script.empty());
  const auto words = script.find("compgen -W '--");
  ASSERT_NE(words, std::string::npos);
  const std::string offered =
      " " + script.substr(words + 12, script.find('\'', words + 12) - words - 12) + " ";
  for (const OptionEntry& o : Options()) {
    for (const std::string& name : NamesOf(o)) {
      const bool isLong = name.size() > 2;
      const std::string word = name + (isLong && !o.value.empty() ? "=" : "");
      EXPECT_NE(offered.find(" " + word + " "), std::string::npos) << word;
    }
    if (!o.words.empty() && o.words != "FILE") {
      EXPECT_NE(script.find("compgen -W '" + std::string(o.words) + "'"), std::string::npos)
          << o.longName;
    }
  }
  EXPECT_EQ(script, BashCompletion());
}

}  // namespace
}  // namespace kestrune
