// Names from across Europe on their way into the tables' code page: the
// letters it lacks are replaced by their closest Latin letters and named;
// what has no replacement is named so that it can be refused.
#include <gtest/gtest.h>

#include "base/CodePageFit.h"

namespace zev {
namespace {

TEST(CodePageFit, LettersTheCodePageLacksAreReplacedAndNamed) {
  struct Case {
    const char* typed;
    const char* stored;
    std::vector<std::string> replaced;
  } cases[] = {
      {"Wróbel-Łukasiewicz", "Wróbel-Lukasiewicz", {"Ł → L"}},
      {"Gdańsk", "Gdansk", {"ń → n"}},
      {"Şahin", "Sahin", {"Ş → S"}},
      {"Štěpán", "Stepán", {"Š → S", "ě → e"}},
      {"Œuvre – „Zitat“", "OEuvre - \"Zitat\"", {"Œ → OE", "– → -", "„ → \"", "“ → \""}},
      {"Müller-Lüdenscheidt, Straße 5 €", "Müller-Lüdenscheidt, Straße 5 €", {}},
      {"Łódź Łąka", "Lódz Laka", {"Ł → L", "ź → z", "ą → a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CodePageFit f = fitToCodePage(c.typed, CodePage::Cp850);
    EXPECT_EQ(f.text, c.stored);
    EXPECT_EQ(f.replaced, c.replaced);
    EXPECT_TRUE(f.refused.empty());
    // What the table receives reads back as the replaced text, with no "?".
    EXPECT_EQ(cp850ToUtf8(utf8ToCp850(c.typed)), c.stored);
  }
}

TEST(CodePageFit, WhatHasNoReplacementIsNamedForRefusal) {
  CodePageFit f = fitToCodePage("Anna 😀 日本 😀", CodePage::Cp850);
  EXPECT_EQ(f.refused, (std::vector<std::string>{"😀", "日", "本"}));
  EXPECT_TRUE(f.replaced.empty());
  EXPECT_EQ(utf8ToCodePageStrict("Łódź", CodePage::Cp850), "?\xA2" "d?");
}

}  // namespace
}  // namespace zev
