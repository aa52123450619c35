// A small member register in memory for the expression tests: MITGLIED with
// two members and RECHTSCH with the insurance of the first, the clock fixed
// on Sunday 15.03.2026.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/CodePage.h"
#include "support/StatusAssert.h"
#include "support/TestPlatform.h"
#include "xbase/expr/AreaList.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/expr/MemoryArea.h"

namespace zev::xbase::expr::test {

inline FieldDef fd(const char* name, char type, uint16_t len, uint8_t dec = 0) {
  FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

class MemberFixture : public ::testing::Test {
 protected:
  MemberFixture()
      : mitglied("MITGLIED", {fd("MITGNR", 'C', 12), fd("NAME", 'C', 30), fd("VORNAME", 'C', 20),
                              fd("PLZ", 'C', 5), fd("ORT", 'C', 25), fd("GEBDAT", 'D', 8),
                              fd("EINTRITT", 'D', 8), fd("ENDEM", 'D', 8), fd("BEITRAG", 'N', 9, 2),
                              fd("ANZAHL", 'N', 5), fd("AKTIV", 'L', 1), fd("EMAILADR", 'C', 40),
                              fd("NOTIZ", 'M', 10)}),
        rechtsch("RECHTSCH", {fd("MITGNR", 'C', 12), fd("OPRM1", 'N', 8, 2), fd("OPRM2", 'N', 8, 2)}) {
    clock.setToday(zev::Date::fromYmd(2026, 3, 15));
    mitglied.append();
    set("MITGNR", "100001");
    set("NAME", "Müller");
    set("VORNAME", "Hans");
    set("PLZ", "10115");
    set("ORT", "Berlin");
    ZEV_EXPECT_OK(mitglied.setDate("GEBDAT", zev::Date::fromYmd(1961, 7, 4)));
    ZEV_EXPECT_OK(mitglied.setDate("EINTRITT", zev::Date::fromYmd(2019, 4, 1)));
    ZEV_EXPECT_OK(mitglied.setNumber("BEITRAG", 120.50));
    ZEV_EXPECT_OK(mitglied.setNumber("ANZAHL", 3));
    ZEV_EXPECT_OK(mitglied.setLogical("AKTIV", true));
    set("EMAILADR", "hans@example.org");
    ZEV_EXPECT_OK(mitglied.setMemo("NOTIZ", utf8ToCp850("Zahlt bar im Büro.")));
    mitglied.append();
    set("MITGNR", "100002");
    set("NAME", "Özdemir");
    set("VORNAME", "Ayşe");
    ZEV_EXPECT_OK(mitglied.setDate("ENDEM", zev::Date::fromYmd(2025, 12, 31)));
    ZEV_EXPECT_OK(mitglied.setLogical("AKTIV", false));
    mitglied.goTo(1);
    rechtsch.append();
    ZEV_EXPECT_OK(rechtsch.setText("MITGNR", "100001"));
    ZEV_EXPECT_OK(rechtsch.setNumber("OPRM1", 12.10));
    ZEV_EXPECT_OK(rechtsch.setNumber("OPRM2", 0.20));
    areas.add(mitglied);
    areas.add(rechtsch);
    options.area = &mitglied;
    options.resolver = &areas;
    options.functions = &functions;
    options.platform = &clock;
  }

  void set(const char* field, const char* utf8) { ASSERT_TRUE(mitglied.setText(field, utf8ToCp850(utf8))); }

  Result<Expression> compile(std::string_view text) { return Expression::compile(text, options); }

  // The value on the current member as the program shows it, prefixed with
  // the type letter ("C:Müller", "N:2.50", "L:.T."), or the error message.
  std::string show(std::string_view text) {
    auto e = compile(text);
    if (!e) return "Fehler: " + e.status().message();
    auto v = e->evaluate();
    if (!v) return "Fehler: " + v.status().message();
    return std::string(1, typeLetter(v->type)) + ":" + displayText(*v);
  }

  zev::test::TestPlatform clock;
  MemoryArea mitglied;
  MemoryArea rechtsch;
  AreaList areas;
  FunctionRegistry functions;
  CompileOptions options;
};

// One row of a table of cases: an expression and what it gives.
struct Case {
  const char* expr;
  const char* expected;
};

}  // namespace zev::xbase::expr::test
