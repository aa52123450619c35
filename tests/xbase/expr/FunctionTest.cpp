// The built-in functions on the member Hans Müller, with the clock on Sunday
// 15.03.2026.
#include "MemberFixture.h"

namespace zev::xbase::expr::test {
namespace {

using FunctionTest = MemberFixture;

TEST_F(FunctionTest, DatesInTheGermanFormat) {
  const Case cases[] = {
      {R"(DTOS(CTOD("01.02.2024")))", "C:20240201"},
      {"DTOS(ENDEM)", "C:        "},                  // the empty date gives eight blanks
      {"DTOC(EINTRITT)", "C:01.04.2019"},
      {"DTOC(ENDEM)", "C:  .  .    "},
      {R"(EMPTY(CTOD("29.02.2023")))", "L:.T."},       // no such day
      {R"(DTOS(CTOD("29.02.2024")))", "C:20240229"},
      {R"(EMPTY(CTOD("  .  .  ")) .AND. EMPTY(CTOD("")))", "L:.T."},
      {R"(DTOS(CTOD("01.01.45")))", "C:20450101"},      // two-digit years: 1946..2045 in 2026
      {R"(DTOS(CTOD("01.01.46")))", "C:19460101"},
      {R"(DTOS(CTOD("1.2.03")))", "C:20030201"},
      {R"(EMPTY(CTOD("Montag")))", "L:.T."},
      {"DATE()", "D:15.03.2026"},
      {"YEAR(DATE())", "N:2026"},
      {"MONTH(DATE())", "N:3"},
      {"DAY(DATE())", "N:15"},
      {"DOW(DATE())", "N:1"},
      {"CDOW(DATE())", "C:Sonntag"},
      {"CMONTH(DATE())", "C:März"},
      {"CDOW(EINTRITT) + \" \" + CMONTH(EINTRITT)", "C:Montag April"},
      {"YEAR(ENDEM)", "N:0"},
      {"CMONTH(ENDEM)", "C:"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(FunctionTest, NumbersAsText) {
  const Case cases[] = {
      {"STR(-5.5, 6, 1)", "C:  -5.5"},
      {"STR(123.456, 6, 2)", "C:123.46"},       // rounded half away from zero
      {"STR(1.005, 5, 2)", "C: 1.01"},          // 1.005 is 1.00499999... as a double
      {"STR(2.5, 1)", "C:3"},
      {"STR(-2.5, 2)", "C:-3"},
      {"STR(-0.4, 2)", "C: 0"},                 // no negative zero
      {"STR(12345, 3)", "C:***"},               // does not fit
      {"STR(5)", "C:         5"},               // constants: ten digits
      {"STR(123.456)", "C:       123.456"},
      {"STR(BEITRAG)", "C:   120.50"},          // fields: their own width
      {"STR(ANZAHL)", "C:    3"},
      {"STR(BEITRAG, 9, 2) + STR(ANZAHL, 3)", "C:   120.50  3"},
      {"STR(YEAR(EINTRITT))", "C: 2019"},
      {"STR(RECNO())", "C:      1"},
      {"STRZERO(-5, 5)", "C:-0005"},
      {"STRZERO(42, 5)", "C:00042"},
      {"STRZERO(3.14159, 6, 2)", "C:003.14"},
      {"STRZERO(ANZAHL, 3)", "C:003"},
      {R"(VAL("12.50"))", "N:12.50"},
      {R"(VAL("  -3"))", "N:-3"},
      {R"(VAL("1,5"))", "N:1"},
      {R"(VAL("abc"))", "N:0"},
      {R"(VAL(PLZ) > 10000)", "L:.T."},
      {R"(VAL(".000000000000000000000012") = 0)", "L:.T."},   // decimals beyond 18 digits are cut off
      {".0000000000000010351056521774304368 > 0", "L:.T."},
      {R"(VAL("123456789012345678901234") > 1.2E23)", "Fehler: Syntaxfehler bei Position 38"},
      {R"(VAL("123456789012345678901234") > 10 ** 23)", "L:.T."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(FunctionTest, TextFunctions) {
  const Case cases[] = {
      {R"(UPPER("Müller Groß Núñez"))", "C:MÜLLER GROß NúñEZ"},   // only a-z and ä ö ü change
      {R"(LOWER("ÄÖÜ ABC"))", "C:äöü abc"},
      {R"(SUBSTR("Hamburg", 3, 3))", "C:mbu"},
      {R"(SUBSTR("Hamburg", 5))", "C:urg"},
      {R"(SUBSTR("Hamburg", -3, 2))", "C:ur"},
      {R"(SUBSTR("Hamburg", 10))", "C:"},
      {R"(SUBSTR("Hamburg", 0, 2))", "C:Ha"},
      {R"(SUBSTR("Hamburg", 2, -1))", "C:"},
      {R"(LEFT("Hamburg", 3) + RIGHT("Hamburg", 3))", "C:Hamurg"},
      {R"(LEFT("ab", 5) + RIGHT("ab", 0))", "C:ab"},
      {R"(TRIM("ab  ") + "|")", "C:ab|"},
      {R"(RTRIM("ab  ") + LTRIM("  cd ") + "|")", "C:abcd |"},
      {R"(ALLTRIM("  ab  ") + "|")", "C:ab|"},
      {"LEN(NAME)", "N:30"},
      {"LEN(TRIM(NAME))", "N:6"},
      {"LEN(NOTIZ)", "N:18"},
      {R"(AT("b", "abcb"))", "N:2"},
      {R"(RAT("b", "abcb"))", "N:4"},
      {R"(AT("x", "abc") + AT("", "abc"))", "N:0"},
      {R"(AT("@", EMAILADR))", "N:5"},
      {R"(SPACE(3) + "|")", "C:   |"},
      {R"(REPLICATE("ab", 3))", "C:ababab"},
      {R"(PADR("ab", 4) + "|")", "C:ab  |"},
      {R"(PADL("ab", 4, "*"))", "C:**ab"},
      {R"(PADC("ab", 5, "."))", "C:.ab.."},
      {R"(PADL("abcdef", 3))", "C:abc"},
      {R"(PADR(12, 5) + PADL(EINTRITT, 11))", "C:12    01.04.2019"},
      {R"(STUFF("Hamburg", 4, 4, "elm"))", "C:Hamelm"},
      {R"(STUFF("Hamburg", 1, 0, "Alt-"))", "C:Alt-Hamburg"},
      {R"(STRTRAN("a-b-c", "-", "+"))", "C:a+b+c"},
      {R"(STRTRAN("a-b-c", "-"))", "C:abc"},
      {R"(STRTRAN("a-b-c-d", "-", "+", 2, 1))", "C:a-b+c-d"},
      {"CHR(65) + CHR(129)", "C:Aü"},
      {R"(ASC("A"))", "N:65"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(FunctionTest, TransformWithGermanAmounts) {
  const Case cases[] = {
      {R"(TRANSFORM(1234.5, "@E 9,999.99"))", "C:1.234,50"},
      {R"(TRANSFORM(BEITRAG, "@E 9999.99"))", "C: 120,50"},
      {R"(TRANSFORM(BEITRAG, "9,999.99"))", "C:  120.50"},
      {R"(TRANSFORM(-5, "999"))", "C: -5"},
      {R"(TRANSFORM(12345, "999"))", "C:***"},
      {R"(TRANSFORM(0, "@Z 999"))", "C:   "},
      {R"(TRANSFORM(7, "@L 999"))", "C:007"},
      {R"(TRANSFORM(BEITRAG, "@E"))", "C:   120,50"},
      {R"(TRANSFORM("abc", "@!"))", "C:ABC"},
      {R"(TRANSFORM("12345", "@R 99-999"))", "C:12-345"},
      {R"(TRANSFORM("müller", "!XXXXX"))", "C:Müller"},
      {R"(TRANSFORM(EINTRITT, ""))", "C:01.04.2019"},
      {R"(TRANSFORM(AKTIV, "Y"))", "C:Y"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(FunctionTest, NumbersLogicAndTheWorkArea) {
  const Case cases[] = {
      {R"(EMPTY("   ") .AND. EMPTY(0) .AND. EMPTY(ENDEM) .AND. EMPTY(.F.))", "L:.T."},
      {"EMPTY(NAME) .OR. EMPTY(BEITRAG) .OR. EMPTY(EINTRITT) .OR. EMPTY(AKTIV)", "L:.F."},
      {"EMPTY(NOTIZ)", "L:.F."},
      {R"(IIF(AKTIV, "ja", "nein"))", "C:ja"},
      {"IIF(BEITRAG > 200, 1, 2)", "N:2"},
      {"INT(-3.7)", "N:-3"},
      {"ABS(-3.5)", "N:3.5"},
      {"ROUND(2.345, 2)", "N:2.35"},
      {"ROUND(1.005, 2)", "N:1.01"},
      {"ROUND(1250, -2)", "N:1300"},
      {"ROUND(-2.5, 0)", "N:-3"},
      {"MIN(3, 5) + MAX(3, 5)", "N:8"},
      {R"(MAX(CTOD("01.01.2020"), EINTRITT))", "D:01.01.2020"},
      {R"(MIN(ENDEM, EINTRITT))", "D:  .  .    "},
      {"MOD(-1, 3)", "N:2"},         // the sign of the divisor
      {"MOD(7, 0)", "N:0"},
      {"MOD(7.5, 2)", "N:1.5"},
      {"DESCEND(5)", "N:-5"},
      {R"(DESCEND("B") < DESCEND("A") .AND. DESCEND("Ä") < DESCEND("A"))", "L:.T."},
      {"DESCEND(.T.)", "L:.F."},
      {"DELETED() .OR. FOUND() .OR. EOF() .OR. BOF()", "L:.F."},
      {"RECNO() + RECCOUNT() + LASTREC()", "N:5"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(FunctionTest, TheTimeComesFromTheInjectedClock) {
  clock.setNow(DateTime{zev::Date::fromYmd(2026, 3, 15), 13 * 3600 + 5 * 60 + 9, 0});
  EXPECT_EQ(show("TIME()"), "C:13:05:09");
  clock.setToday(zev::Date::fromYmd(2099, 1, 1));
  EXPECT_EQ(show(R"(DTOS(CTOD("01.01.10")) + " " + DTOS(DATE()))"), "C:21100101 20990101");
}

}  // namespace
}  // namespace zev::xbase::expr::test
