#include <gtest/gtest.h>

#include "base/CodePage.h"

namespace zev {
namespace {

TEST(CodePage, Cp850CarriesUmlautsAndTheEuro) {
  const std::string utf8 = "Müller-Lüdenscheidt Straße Ä Ö Ü ä ö ü 5 €";
  std::string oem = utf8ToCp850(utf8);
  EXPECT_EQ(static_cast<unsigned char>(oem[1]), 0x81);  // ü
  EXPECT_EQ(static_cast<unsigned char>(oem.back()), 0xD5);  // € as in CP858
  EXPECT_EQ(cp850ToUtf8(oem), utf8);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp850("ß")[0]), 0xE1);
  // The euro's byte is not also the dotless i of plain CP850.
  EXPECT_EQ(cp850ToUtf8(utf8ToCp850("Yılmaz")), "Yilmaz");
}

TEST(CodePage, Cp1252RoundTripAndUnmappableCharacters) {
  const std::string utf8 = "Grüße – „Zitat“ €";
  std::string ansi = utf8ToCodePage(utf8, CodePage::Cp1252);
  EXPECT_EQ(ansi.size(), utf8Length(utf8));
  EXPECT_EQ(codePageToUtf8(ansi, CodePage::Cp1252), utf8);
  EXPECT_EQ(utf8ToCp850("日本"), "??");
  EXPECT_EQ(utf8ToCp850("\xff" "a"), "?a");  // broken UTF-8 never crashes
}

}  // namespace
}  // namespace zev

#include "base/Cp850Collation.h"

namespace zev {
namespace {

TEST(Cp850Collation, GermanOrderOfUmlautsAndCase) {
  auto oem = [](const char* s) { return utf8ToCp850(s); };
  EXPECT_LT(Cp850Collation::compare(oem("A"), oem("Ä")), 0);
  EXPECT_LT(Cp850Collation::compare(oem("Ä"), oem("B")), 0);
  EXPECT_LT(Cp850Collation::compare(oem("Z"), oem("a")), 0);
  EXPECT_LT(Cp850Collation::compare(oem("s"), oem("ß")), 0);
  EXPECT_LT(Cp850Collation::compare(oem("ß"), oem("t")), 0);
  EXPECT_LT(Cp850Collation::compare(oem("z"), oem("é")), 0);  // other accents after z
  EXPECT_LT(Cp850Collation::compare(oem("AB"), oem("ABC")), 0);
  EXPECT_EQ(cp850ToUtf8(Cp850Collation::toUpper(oem("Groß Müller Núñez"))), "GROß MÜLLER NúñEZ");
}

}  // namespace
}  // namespace zev
