// The operators of the expression language on the member Hans Müller
// (BEITRAG 120.50, EINTRITT 01.04.2019, ENDEM empty, AKTIV .T.).
#include "MemberFixture.h"

namespace zev::xbase::expr::test {
namespace {

using OperatorTest = MemberFixture;

TEST_F(OperatorTest, TextComparisonsFollowDbaseWithExactOff) {
  const Case cases[] = {
      {R"("ABC" = "AB")", "L:.T."},       // the left side is compared on the right side's length
      {R"("AB" = "ABC")", "L:.F."},
      {R"("X" = "")", "L:.T."},           // an empty right side matches everything
      {R"("" = "X")", "L:.F."},
      {R"("" = "")", "L:.T."},
      {R"("AB " = "AB")", "L:.T."},
      {R"("AB" = "AB ")", "L:.F."},
      {R"("ABC" == "AB")", "L:.F."},      // == compares exactly
      {R"("AB" == "AB")", "L:.T."},
      {R"("AB" == "AB ")", "L:.F."},
      {R"("ABC" != "AB")", "L:.F."},      // != <> # are the negation of =
      {R"("AB" <> "ABC")", "L:.T."},
      {R"("AB" # "AC")", "L:.T."},
      {R"(NAME = "Mül")", "L:.T."},       // a field is compared with its trailing blanks
      {R"(NAME == "Müller")", "L:.F."},
      {R"(TRIM(NAME) == "Müller")", "L:.T."},
      {R"(name = "Müller" .and. ort = "Berlin")", "L:.T."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, TextOrderIsTheGermanCollation) {
  const Case cases[] = {
      {R"("Mu" < "Mü")", "L:.T."},    // umlauts after their base letter
      {R"("Mü" < "Mv")", "L:.T."},
      {R"("Z" < "a")", "L:.T."},      // upper case before lower case
      {R"("s" < "ß" .AND. "ß" < "t")", "L:.T."},
      {R"("z" < "é")", "L:.T."},      // other accented letters after z
      {R"("ABC" > "AB")", "L:.F."},   // equal on the right side's length
      {R"("ABC" >= "AB")", "L:.T."},
      {R"("AB" < "ABC")", "L:.T."},
      {R"(NAME > "M")", "L:.F."},      // "Müller" equals "M" on one character
      {R"(NAME >= "M" .AND. NAME < "N")", "L:.T."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, TextConcatenationAndSearch) {
  const Case cases[] = {
      {R"("AB" + "CD")", "C:ABCD"},
      {R"("ABC  " - "DEF")", "C:ABCDEF  "},   // - moves trailing blanks to the end
      {R"(TRIM(VORNAME) + " " + TRIM(NAME))", "C:Hans Müller"},
      {R"(TRIM(NAME) - ", " + VORNAME - "!")", "C:Müller, Hans!                "},
      {R"("MÜ" $ UPPER(NAME))", "L:.T."},
      {R"("mü" $ NAME)", "L:.F."},
      {R"("@" $ EMAILADR)", "L:.T."},
      {R"("Büro" $ NOTIZ)", "L:.T."},
      {R"("" $ "abc")", "L:.F."},      // an empty text is in no text, as in dBASE
      {R"("" $ "")", "L:.F."},
      {R"("" $ NAME)", "L:.F."},
      {R"("" $ UPPER(NAME))", "L:.F."},  // the search in the field's own bytes
      {R"("abcd" $ "abc")", "L:.F."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, ArithmeticWithDbasePrecedence) {
  const Case cases[] = {
      {"2 + 3 * 4", "N:14"},
      {"(2 + 3) * 4", "N:20"},
      {"2 ** 10", "N:1024"},
      {"2 ^ 3 ^ 2", "N:64"},          // left to right
      {"-2 ** 2", "N:4"},             // the sign binds first
      {"- - 3", "N:3"},
      {"10 / 4", "N:2.50"},
      {"10 / 3 * 3 = 10", "L:.T."},
      {"7 / 0", "N:0"},               // division by zero gives 0
      {"7 % 0", "N:0"},
      {"7 % 3", "N:1"},
      {"-7 % 3", "N:-1"},
      {"0.1 + 0.2 = 0.3", "L:.T."},   // decimals stay exact
      {"1.10 - 1.00 = 0.10", "L:.T."},
      {"BEITRAG * 12", "N:1446.00"},
      {"BEITRAG - 120.5 = 0", "L:.T."},
      {"BEITRAG + RECHTSCH->OPRM1 + RECHTSCH->OPRM2", "N:132.80"},
      {"ANZAHL * 1.5", "N:4.5"},
      {".5 + 1.", "N:1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, DateArithmeticAndComparison) {
  const Case cases[] = {
      {R"(CTOD("01.03.2024") - 1)", "D:29.02.2024"},
      {R"(CTOD("01.03.2024") - CTOD("01.01.2024"))", "N:60"},
      {"EINTRITT + 30", "D:01.05.2019"},
      {"30 + EINTRITT", "D:01.05.2019"},
      {"ENDEM + 30", "D:  .  .    "},       // the empty date stays empty
      {"EINTRITT < DATE()", "L:.T."},
      {"ENDEM < EINTRITT", "L:.T."},        // empty dates sort first
      {R"(ENDEM = CTOD("  .  .  "))", "L:.T."},
      {R"(EINTRITT >= CTOD("01.04.19"))", "L:.T."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, LogicalOperatorsAndKeywordCase) {
  const Case cases[] = {
      {".T. .OR. .F. .AND. .F.", "L:.T."},   // .AND. binds tighter than .OR.
      {".NOT. .T. .OR. .T.", "L:.T."},       // .NOT. tighter than .OR.
      {".NOT. 1 = 2", "L:.T."},              // comparisons tighter than .NOT.
      {"!AKTIV", "L:.F."},
      {".y. .and. .N.", "L:.F."},
      {"AKTIV .Or. ENDEM > DATE()", "L:.T."},
      {".F. < .T.", "L:.T."},
      {"EMPTY(ENDEM) .AND. BEITRAG > 100 .AND. AKTIV", "L:.T."},
      {"mitglied->aktiv .and. field->anzahl = 3", "L:.T."},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

TEST_F(OperatorTest, TheSecondMemberGivesOtherAnswers) {
  mitglied.goTo(2);
  EXPECT_EQ(show("EMPTY(ENDEM) .AND. BEITRAG > 100"), "L:.F.");
  EXPECT_EQ(show("TRIM(NAME) + \", \" + VORNAME"), "C:Özdemir, Ayse                ");  // ş has no place in CP850: the nearest letter
  EXPECT_EQ(show("\"Ö\" $ NAME .AND. .NOT. AKTIV"), "L:.T.");
  mitglied.goTo(3);  // end of file: a blank record
  EXPECT_EQ(show("EMPTY(NAME) .AND. BEITRAG = 0 .AND. EOF()"), "L:.T.");
}

}  // namespace
}  // namespace zev::xbase::expr::test
