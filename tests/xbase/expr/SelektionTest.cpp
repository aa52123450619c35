// Testing a selection condition on the "Selektion" page before a run, with
// the pseudo-fields of the open amounts.
#include "MemberFixture.h"

#include "xbase/expr/NumberFormat.h"
#include "xbase/expr/Selektion.h"

namespace zev::xbase::expr::test {
namespace {

class SelektionTest : public MemberFixture {
 protected:
  SelektionTest() {
    // openAmounts(): the member's open amounts plus the open premiums of its
    // insurance record (here only BEITRAG and OPRM1/OPRM2 stand for them).
    UserFunction summe;
    summe.name = "SummeOBG";
    summe.result = ValueType::Number;
    summe.width = 12;
    summe.dec = 2;
    summe.fn = [](UserCall& call) {
      auto* rs = call.resolver()->areaByAlias("RECHTSCH");
      auto* m = call.area();
      double sum = 0;
      for (const char* f : {"OPRM1", "OPRM2"}) {
        const FieldDef& d = rs->fieldDefs()[static_cast<size_t>(rs->fieldIndex(f))];
        sum += parseFieldNumber(rs->recordBytes() + d.offset, d.len);
      }
      const FieldDef& b = m->fieldDefs()[static_cast<size_t>(m->fieldIndex("BEITRAG"))];
      sum += parseFieldNumber(m->recordBytes() + b.offset, b.len);
      call.returnNumber(sum, 12, 2);
      return Status::ok();
    };
    EXPECT_TRUE(functions.addFunction(summe));
    ersetzeSummen(functions);
  }

  SelektionCheck check(std::string_view condition, bool show = false) {
    return checkSelektion(condition, options, show);
  }
};

TEST_F(SelektionTest, AValidConditionIsConfirmedWhenTheClerkPressesPruefen) {
  auto r = check("EMPTY(ENDEM) .AND.\r\nBEITRAG > 0", true);
  EXPECT_TRUE(r.valid);
  ASSERT_TRUE(r.message.has_value());
  EXPECT_EQ(r.message->title, "Hinweis");
  EXPECT_EQ(r.message->text, "Aktive Bedingung: \r\nEMPTY(ENDEM) .AND.  BEITRAG > 0");
  ASSERT_TRUE(r.expression.has_value());
  EXPECT_TRUE(r.expression->test().value());

  auto silent = check("EMPTY(ENDEM)");
  EXPECT_TRUE(silent.valid);
  EXPECT_FALSE(silent.message.has_value());
}

TEST_F(SelektionTest, AnEmptyConditionSelectsEveryMember) {
  for (const char* c : {"", "  ", "\r\n"}) {
    auto r = check(c, true);
    EXPECT_TRUE(r.valid);
    EXPECT_FALSE(r.message.has_value());
    EXPECT_FALSE(r.expression.has_value());
  }
}

TEST_F(SelektionTest, AMissingFieldBehindAFalseAndIsStillRejected) {
  // AKTIV is true for Hans Müller; on the second member the left side is false.
  mitglied.goTo(2);
  auto r = check("AKTIV .AND. ENDEMX = CTOD('')");
  EXPECT_FALSE(r.valid);
  ASSERT_TRUE(r.message.has_value());
  EXPECT_EQ(r.message->title, "Unbekanntes Feld: ENDEMX bei Position 13");
  EXPECT_EQ(r.message->text,
            "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\nUnbekanntes Feld: ENDEMX bei Position 13");
  EXPECT_FALSE(r.expression.has_value());
}

TEST_F(SelektionTest, ConditionsThatDoNotYieldALogicalValueAreRejected) {
  const Case cases[] = {
      {"NAME", "Ergebnis ist kein logischer Wert"},
      {"BEITRAG * 2", "Ergebnis ist kein logischer Wert"},
      {"EINTRITT", "Ergebnis ist kein logischer Wert"},
      {"1", "Ergebnis ist kein logischer Wert"},
      {"NAME = 'A' .AND. BEITRAG", "Typkonflikt bei .AND."},
      {"NAME = 'A' .OR.", "Unerwartetes Ende des Ausdrucks"},
  };
  for (const auto& c : cases) {
    auto r = check(c.expr);
    EXPECT_FALSE(r.valid) << c.expr;
    ASSERT_TRUE(r.message.has_value()) << c.expr;
    EXPECT_EQ(r.message->title, c.expected) << c.expr;
    EXPECT_EQ(r.message->text, std::string(kFehlerhafteSelektion) + "\r\n" + c.expected);
  }
  // Where any value will do (e.g. a replacement value), the types C N D L pass.
  for (const char* c : {"NAME", "BEITRAG * 2", "EINTRITT", "AKTIV"})
    EXPECT_TRUE(checkSelektion(c, options, false, false).valid) << c;
}

TEST_F(SelektionTest, FailuresHiddenBehindShortCutsAreFoundByTheVariants) {
  // The area of RECHTSCH is open while compiling but closed for the test.
  AreaList onlyMembers;
  onlyMembers.add(mitglied);
  auto compiled = compile("(AKTIV .OR. RECHTSCH->OPRM1 > 0) .AND. BEITRAG > 0");
  ASSERT_TRUE(compiled.isOk());
  EvalContext ctx;
  ctx.resolver = &onlyMembers;
  EXPECT_TRUE(compiled->test(ctx).isOk());  // short-circuit: RECHTSCH is never read
  for (LogicMode mode : {LogicMode::AllAnd, LogicMode::EveryPart})
    EXPECT_EQ(compiled->evaluateWith(ctx, mode).status().message(), "Arbeitsbereich nicht geöffnet: RECHTSCH");

  // A part that neither variant reaches: .OR. inside .AND. inside .OR.
  auto nested = compile("(.F. .AND. (.T. .OR. RECHTSCH->OPRM1 > 0)) .OR. .T.");
  ASSERT_TRUE(nested.isOk());
  EXPECT_TRUE(nested->evaluateWith(ctx, LogicMode::AllOr).isOk());
  EXPECT_FALSE(nested->evaluateWith(ctx, LogicMode::EveryPart).isOk());
}

TEST_F(SelektionTest, BothBranchesOfIifAreTriedAndNamedTablesMustBeOpen) {
  AreaList onlyMembers;
  onlyMembers.add(mitglied);
  auto compiled = compile("IIF(AKTIV, BEITRAG, RECHTSCH->OPRM1) > 0");
  ASSERT_TRUE(compiled.isOk());
  EvalContext ctx;
  ctx.resolver = &onlyMembers;
  EXPECT_TRUE(compiled->test(ctx).isOk());
  EXPECT_FALSE(compiled->evaluateWith(ctx, LogicMode::EveryPart).isOk());

  CompileOptions o = options;
  o.resolver = &onlyMembers;
  auto r = checkSelektion("IIF(AKTIV, BEITRAG, RECHTSCH->OPRM1) > 0", o, false);
  EXPECT_FALSE(r.valid);
  EXPECT_EQ(r.message->title, "Unbekannter Alias: RECHTSCH bei Position 21");
}

TEST_F(SelektionTest, PseudoFieldsStandForTheRegisteredSums) {
  const Case cases[] = {
      {"SUMOBG", "N:132.80"},
      {"MITGLIED->SUMOBG > 100", "L:.T."},
      {"SumOBG = SummeOBG()", "L:.T."},
      {"STR(SUMOBG)", "C:      132.80"},
      {"SUM1OBG > 0", "Fehler: Unbekannte Funktion: SUMME1OBG"},  // the program did not register it
      {"RECHTSCH->SUMOPRM > 0", "Fehler: Unbekannte Funktion: SUMMEOPRM"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
  auto r = check("SUMOBG > 100");
  ASSERT_TRUE(r.valid);
  EXPECT_TRUE(r.expression->test().value());
  mitglied.goTo(2);
  EXPECT_FALSE(r.expression->test().value());  // only the 12.30 open premiums
}

TEST_F(SelektionTest, RegisteredFunctionsAreCheckedLikeBuiltIns) {
  UserFunction f;
  f.name = "ANREDE";
  f.result = ValueType::Text;
  f.params = {ValueType::Text, ValueType::Logical};
  f.minArgs = 1;
  f.width = 20;
  f.fn = [](UserCall& c) {
    bool formal = c.args().size() > 1 && c.args()[1].logical;
    c.returnText(std::string(formal ? "Sehr geehrte(r) " : "Hallo ") + std::string(c.args()[0].text));
    return Status::ok();
  };
  ASSERT_TRUE(functions.addFunction(f));
  UserFunction broken;
  broken.name = "KAPUTT";
  broken.result = ValueType::Logical;
  broken.fn = [](UserCall&) { return Status::invalid("Tabelle RECHTSCH nicht geöffnet"); };
  ASSERT_TRUE(functions.addFunction(broken));
  UserFunction liar;
  liar.name = "LUEGT";
  liar.result = ValueType::Logical;
  liar.fn = [](UserCall& c) { c.returnNumber(1); return Status::ok(); };
  ASSERT_TRUE(functions.addFunction(liar));

  const Case cases[] = {
      {"anrede(TRIM(VORNAME))", "C:Hallo Hans"},
      {"ANREDE(TRIM(NAME), .T.)", "C:Sehr geehrte(r) Müller"},
      {"ANREDE(NOTIZ)", "C:Hallo Zahlt bar im Büro."},
      {"ANREDE()", "Fehler: Falsche Anzahl von Argumenten bei ANREDE"},
      {"ANREDE(1)", "Fehler: Typkonflikt bei ANREDE"},
      {"KAPUTT()", "Fehler: Tabelle RECHTSCH nicht geöffnet"},
      {"LUEGT()", "Fehler: Typkonflikt bei LUEGT"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.expr), c.expected) << c.expr;
  EXPECT_EQ(compile("ANREDE(VORNAME)")->width(), 20);
  EXPECT_FALSE(functions.addFunction({.name = "UPPER"}).isOk());
  EXPECT_FALSE(functions.addFunction({.name = "9X"}).isOk());
}

}  // namespace
}  // namespace zev::xbase::expr::test
