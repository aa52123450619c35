// What a clerk sees when an expression is wrong: a short description fit
// for a message title, never a crash.
#include "MemberFixture.h"

namespace zev::xbase::expr::test {
namespace {

using ErrorTest = MemberFixture;

TEST_F(ErrorTest, CompileErrorsNameTheFault) {
  const Case cases[] = {
      {"ENDEMX = CTOD('')", "Unbekanntes Feld: ENDEMX bei Position 1"},
      {"RECHTSCH->OPRMX > 0", "Unbekanntes Feld: RECHTSCH->OPRMX bei Position 1"},
      {"MITGBANK->IBAN = 'DE'", "Unbekannter Alias: MITGBANK bei Position 1"},
      {"AKTIV .AND. BEITRAG", "Typkonflikt bei .AND."},
      {"NAME + 1", "Typkonflikt bei +"},
      {"NAME = 1", "Typkonflikt bei ="},
      {"BEITRAG $ NAME", "Typkonflikt bei $"},
      {".NOT. NAME", "Typkonflikt bei .NOT."},
      {"-NAME", "Typkonflikt bei -"},
      {"EINTRITT * 2", "Typkonflikt bei *"},
      {"SUBSTR(NAME)", "Falsche Anzahl von Argumenten bei SUBSTR"},
      {"DATE(1)", "Falsche Anzahl von Argumenten bei DATE"},
      {"UPPER(BEITRAG)", "Typkonflikt bei UPPER"},
      {"IIF(AKTIV, 1, 'a')", "Typkonflikt bei IIF"},
      {"MIN(1, EINTRITT)", "Typkonflikt bei MIN"},
      {"SUMMEOBG() > 0", "Unbekannte Funktion: SUMMEOBG bei Position 1"},
      {"(1 + 2", "Klammer nicht geschlossen"},
      {"LEFT(NAME, 2", "Klammer nicht geschlossen"},
      {"1 + 2)", "Klammer zu viel"},
      {"1 +", "Unerwartetes Ende des Ausdrucks"},
      {"'abc", "Zeichenkette nicht abgeschlossen"},
      {"[abc", "Zeichenkette nicht abgeschlossen"},
      {"1 2", "Syntaxfehler bei Position 3"},
      {"NAME = 'Ä' .UND. AKTIV", "Syntaxfehler bei Position 12"},
      {"BEITRAG := 5", "Syntaxfehler bei Position 9"},
      {"M->NAME", "Unbekannter Alias: M bei Position 1"},
      // A town without quotes is a name, umlaut and all; the position counts letters.
      {"ORT = Köln", "Unbekanntes Feld: Köln bei Position 7"},
      {"NAME = 'Köln' .AND. Größe > 1", "Unbekanntes Feld: Größe bei Position 21"},
      {"NAME = 'Ä' .AND. Straße(NAME)", "Unbekannte Funktion: Straße bei Position 18"},
      {"", "Leerer Ausdruck"},
      {"   \r\n ", "Leerer Ausdruck"},
      {"REPLICATE('x', 2000000)", "Zeichenkette zu lang bei REPLICATE"},
      {"SPACE(10000000) = ''", "Zeichenkette zu lang bei SPACE"},
      {"STR(1, 5000000)", "Zeichenkette zu lang bei STR"},
  };
  for (const auto& c : cases) {
    auto e = compile(c.expr);
    ASSERT_FALSE(e.isOk()) << c.expr;
    EXPECT_EQ(e.status().message(), c.expected) << c.expr;
  }
}

TEST_F(ErrorTest, AStoredConditionInCp850NamesTheUnknownWordInReadableLetters) {
  CompileOptions o = options;
  o.sourceIsCp850 = true;
  auto e = Expression::compile(utf8ToCp850("ORT = 'Köln' .OR. ORT = Düren"), o);
  ASSERT_FALSE(e.isOk());
  EXPECT_EQ(e.status().message(), "Unbekanntes Feld: Düren bei Position 25");
}

TEST_F(ErrorTest, DeepOrHugeExpressionsAreRefusedNotCrashed) {
  std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
  EXPECT_EQ(compile(deep).status().message(), "Ausdruck zu tief verschachtelt");
  std::string nots;
  for (int i = 0; i < 200; ++i) nots += ".NOT. ";
  EXPECT_EQ(compile(nots + "AKTIV").status().message(), "Ausdruck zu tief verschachtelt");
  std::string chain = "ANZAHL";
  for (int i = 0; i < 2000; ++i) chain += " + ANZAHL";
  EXPECT_EQ(compile(chain).status().message(), "Ausdruck zu tief verschachtelt");
  EXPECT_EQ(compile(std::string(70000, ' ') + "1").status().message(), "Ausdruck zu lang");
  // A long but flat condition is fine.
  std::string flat = "ANZAHL";
  for (int i = 0; i < 400; ++i) flat += " + ANZAHL";
  auto e = compile(flat);
  ASSERT_TRUE(e.isOk()) << e.status().message();
  EXPECT_EQ(e->evaluate()->number, 401 * 3);
}

TEST_F(ErrorTest, ManyLargeTextsInOneExpressionAreRefused) {
  std::string constants = "LEN(REPLICATE('x', 1000000))";
  for (int i = 0; i < 12; ++i) constants += " + LEN(REPLICATE('x', 1000000))";
  EXPECT_EQ(compile(constants).status().message(), "Ausdruck zu lang");

  std::string perRecord = "LEN(REPLICATE(LEFT(NAME, 1), ANZAHL * 300000))";  // 900,000 bytes each
  for (int i = 0; i < 80; ++i) perRecord += " + LEN(REPLICATE(LEFT(NAME, 1), ANZAHL * 300000))";
  auto e = compile(perRecord);
  ASSERT_TRUE(e.isOk()) << e.status().message();
  EXPECT_EQ(e->evaluate().status().message(), "Ausdruck zu aufwendig");
}

TEST_F(ErrorTest, RecordDependentTextLimitsAreCheckedWhenEvaluating) {
  auto e = compile("REPLICATE(NAME, ANZAHL * 100000)");
  ASSERT_TRUE(e.isOk());
  EXPECT_EQ(e->evaluate().status().message(), "Zeichenkette zu lang bei REPLICATE");
  mitglied.goTo(2);
  EXPECT_TRUE(e->evaluate().isOk());  // ANZAHL 0 there
}

TEST_F(ErrorTest, AnAreaClosedAfterCompilingIsReportedByItsAlias) {
  auto e = compile("RECHTSCH->OPRM1 > 0");
  ASSERT_TRUE(e.isOk());
  AreaList onlyMembers;
  onlyMembers.add(mitglied);
  EvalContext ctx;
  ctx.resolver = &onlyMembers;
  EXPECT_EQ(e->evaluate(ctx).status().message(), "Arbeitsbereich nicht geöffnet: RECHTSCH");
}

TEST_F(ErrorTest, AFailingMemoReadEndsTheEvaluationWithItsMessage) {
  auto e = compile("'Büro' $ NOTIZ");
  ASSERT_TRUE(e.isOk());
  mitglied.failMemoReads("Memodatei MITGLIED.FPT nicht lesbar");
  EXPECT_EQ(e->evaluate().status().message(), "Memodatei MITGLIED.FPT nicht lesbar");
}

TEST_F(ErrorTest, ARecordOfAnotherLayoutIsRefused) {
  auto e = compile("EMAILADR = 'x'");
  ASSERT_TRUE(e.isOk());
  MemoryArea small("KLEIN", {fd("NAME", 'C', 10)});
  small.append();
  EXPECT_EQ(e->evaluate(small).status().message(), "Datensatz passt nicht zum Feld EMAILADR");
}

TEST_F(ErrorTest, ANumberTooLargeForAnIntegerArgumentIsClamped) {
  const Case cases[] = {
      {"SUBSTR(NAME, 10 ** 300, 2)", "C:"},
      {"LEFT(NAME, -(10 ** 300))", "C:"},
      {"STR(10 ** 400, 5)", "C:*****"},
      {"STR(-1 ** 0.5, 5)", "C:*****"},
      {"ROUND(10 ** 300, 2) > 0", "L:.T."},
      {"EINTRITT + 10 ** 20", "D:  .  .    "},
      {"CHR(-1)", "C:\xC2\xA0"},  // byte 255, the CP850 no-break space
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
}

}  // namespace
}  // namespace zev::xbase::expr::test
