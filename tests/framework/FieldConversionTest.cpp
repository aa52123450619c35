// How a control's value becomes a field value when a dialog saves, and how a
// field value is shown in a plain edit.
#include <gtest/gtest.h>

#include "framework/FieldText.h"

namespace zev::fw {
namespace {

struct Case {
  Value input;
  FieldSpec spec;
  Value stored;          // expected value when accepted
  const char* refusal;   // part of the message when refused, else nullptr
};

TEST(FieldConversion, ControlValuesBecomeFieldValuesByTheFieldsType) {
  const Case cases[] = {
      // Text fields: trailing blanks go, the width is a limit.
      {Value("Müller   "), FieldSpec::text(25), Value("Müller"), nullptr},
      {Value("Überlänge"), FieldSpec::text(5), {}, "länger als 5 Zeichen"},
      {Value(Decimal(12345, 2)), FieldSpec::text(10), Value("123,45"), nullptr},
      // Numbers are read the German way and rounded to the field's decimals.
      {Value("1.234,50"), FieldSpec::number(10, 2), Value(Decimal(123450, 2)), nullptr},
      {Value("1234,5"), FieldSpec::number(10, 2), Value(Decimal(123450, 2)), nullptr},
      {Value("-0,5"), FieldSpec::number(6, 2), Value(Decimal(-50, 2)), nullptr},
      {Value("12,345"), FieldSpec::number(8, 2), Value(Decimal(1235, 2)), nullptr},
      {Value(""), FieldSpec::number(8, 2), Value(Decimal(0, 2)), nullptr},
      {Value("12.50"), FieldSpec::number(8, 2), {}, "keine gültige Zahl"},  // point as decimal separator
      {Value("zwölf"), FieldSpec::number(8, 2), {}, "keine gültige Zahl"},
      {Value("100000,00"), FieldSpec::number(8, 2), {}, "Wert zu groß oder zu klein."},
      {Value("-9999,99"), FieldSpec::number(8, 2), Value(Decimal(-999999, 2)), nullptr},
      {Value(Decimal(5, 0)), FieldSpec::number(3, 0), Value(Decimal(5, 0)), nullptr},
      // Dates "dd.mm.yyyy", short forms by the century rule, blank is empty.
      {Value("24.12.2025"), FieldSpec::date(), Value(Date::fromYmd(2025, 12, 24)), nullptr},
      {Value("1.2.20"), FieldSpec::date(), Value(Date::fromYmd(2020, 2, 1)), nullptr},
      {Value("  .  .    "), FieldSpec::date(), Value(Date()), nullptr},
      {Value("31.04.2020"), FieldSpec::date(), {}, "kein gültiges Datum"},
      {Value(Date::fromYmd(2024, 2, 29)), FieldSpec::date(), Value(Date::fromYmd(2024, 2, 29)), nullptr},
      // Logicals: T, J, Y, W are true; a number other than 0 is true.
      {Value("j"), FieldSpec::logical(), Value(true), nullptr},
      {Value("W"), FieldSpec::logical(), Value(true), nullptr},
      {Value("N"), FieldSpec::logical(), Value(false), nullptr},
      {Value("Ja"), FieldSpec::logical(), Value(false), nullptr},
      {Value(Decimal(2, 0)), FieldSpec::logical(), Value(true), nullptr},
      {Value(true), FieldSpec::logical(), Value(true), nullptr},
      // Memos keep every character.
      {Value("Zeile 1\r\nZeile 2"), FieldSpec::memo(), Value("Zeile 1\r\nZeile 2"), nullptr},
  };
  for (const auto& c : cases) {
    auto r = toFieldValue(c.input, c.spec, 2026, "FELD");
    if (c.refusal) {
      ASSERT_FALSE(r.isOk()) << c.input.describe();
      EXPECT_NE(r.status().message().find(c.refusal), std::string::npos) << r.status().message();
      EXPECT_NE(r.status().message().find("FELD"), std::string::npos);
    } else {
      ASSERT_TRUE(r.isOk()) << c.input.describe() << ": " << r.status().message();
      EXPECT_EQ(*r, c.stored) << c.input.describe();
    }
  }
}

TEST(FieldConversion, GermanNumbersShownInAnEditReadBackAsTheSameNumber) {
  const Decimal values[] = {Decimal(123450, 2), Decimal(-123456789, 3), Decimal(0, 2), Decimal(1000000, 0),
                            Decimal(5, 1), Decimal(-99, 2)};
  for (const Decimal& v : values) {
    std::string shown = displayText(Value(v));
    auto back = toFieldValue(Value(shown), FieldSpec::number(18, v.scale()), 2026, "BETRAG");
    ASSERT_TRUE(back.isOk()) << shown;
    EXPECT_EQ(back->number(), v) << shown;
  }
  EXPECT_EQ(displayText(Value(Decimal(123450, 2))), "1.234,50");
  EXPECT_EQ(displayText(Value(Decimal(-123456789, 3))), "-123.456,789");
  EXPECT_EQ(displayText(Value(Decimal(1000000, 0))), "1.000.000");
  EXPECT_EQ(displayText(Value(Date())), "");
  EXPECT_EQ(displayText(Value(Date::fromYmd(2020, 2, 1))), "01.02.2020");
  EXPECT_EQ(displayText(Value(true)), "J");
  EXPECT_EQ(displayText(Value("Berlin   ")), "Berlin");
}

}  // namespace
}  // namespace zev::fw
