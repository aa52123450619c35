#include <gtest/gtest.h>

#include "common/TextFunctions.h"

namespace zev::common {
namespace {

TEST(TextFunctions, StrzeroPadsWithZerosAfterTheSign) {
  struct Case {
    const char* value;
    int len, dec;
    const char* expected;
  } cases[] = {
      {"-5", 5, 0, "-0005"},  {"42", 5, 0, "00042"}, {"3.5", 6, 2, "003.50"}, {"0", 3, 0, "000"},
      {"7", 10, 0, "0000000007"}, {"123456", 5, 0, "*****"}, {"-1234", 5, 0, "-1234"}, {"-12345", 5, 0, "*****"},
  };
  for (const auto& c : cases) EXPECT_EQ(zeroPadded(*Decimal::parse(c.value), c.len, c.dec), c.expected) << c.value;
  EXPECT_EQ(zeroPadded(int64_t{17}, 3), "017");
}

TEST(TextFunctions, CharonlyAndCharrem) {
  EXPECT_EQ(keepChars("0123456789", "  0221-12 34 56  "), "0221123456");
  EXPECT_EQ(keepChars("äöü", "Müller-Lüdenscheidt"), "üü");
  EXPECT_EQ(keepChars("0123456789", "   "), "");
  EXPECT_EQ(removeChars("-/ ", "12-34/5 6"), "123456");
  EXPECT_EQ(removeChars("ä", "Bär Äpfel"), "Br Äpfel");
  EXPECT_EQ(removeChars("", "unverändert"), "unverändert");
}

TEST(TextFunctions, LetterToLowWritesStoredNamesInMixedCase) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"MÜLLER-LÜDENSCHEIDT VON DER HEIDE", "Müller-Lüdenscheidt von der Heide"},
      {"DER SPD GMBH", "Der SPD GmbH"},             // the leading "Der " stays
      {"IN DER AU", "In der Au"},
      {"ZUR LINDE", "Zur Linde"},
      {"DER MANN DER FRAU", "Der Mann Der Frau"},   // only the first "Der " is looked at
      {"MIETERVEREIN E.V.", "Mieterverein e.V."},
      {"HBV-BEZIRK NRW", "HBV-Bezirk NRW"},
      {"C/O MEIER", "c/o Meier"},
      {"STRAßE", "Straße"},                         // no new word after "ß"
      {"O'NEIL", "O'Neil"},
      {"JOSÉ ÉCLAIR", "José Éclair"},
      {"VAN DEN BERG", "van den Berg"},
      {"WEG 12A", "Weg 12A"},
      {"DGB-HAUS", "DGB-Haus"},
      {"Bereits Gemischt", "Bereits Gemischt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mixedCaseName(c.stored), c.shown) << c.stored;
}

TEST(TextFunctions, UpperletterSpellsOutGermanLetters) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Müller & Söhne", "MUELLER u SOEHNE"}, {"Straße", "STRASSE"}, {"Ärger über Öl", "AERGER UEBER OEL"},
      {"José", "JOSE"},                      {"à la carte", "A LA CARTE"}, {"François", "FRANÇOIS"},
      {"Crème", "CREME"},                    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(upperSpelledOut(c.text), c.expected) << c.text;
}

TEST(TextFunctions, Utf8ToAnsiRepairsUmlautsOfTextReadTwice) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"MÃ¼ller", "Müller"},
      {"KÃ¤the", "Käthe"},
      {"MÃ¶nch", "Mönch"},
      {"StraÃŸe", "Straße"},
      {"Ã„rger", "Ärger"},             // "Ä" read as Windows text
      {"Ã\u0084rger", "Ärger"},        // ... and as Latin-1
      {"Ã–l", "Öl"},
      {"Ã\u0096l", "Öl"},
      {"Ãœbung", "Übung"},
      {"Ã\u009Cbung", "Übung"},
      {"Ã\u009F", "ß"},
      {"Müller", "Müller"},            // proper text stays as it is
      {"Ã la carte", "Ã la carte"},
      {"Ã", "Ã"},
  };
  for (const auto& c : cases) EXPECT_EQ(repairUmlauts(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zev::common
