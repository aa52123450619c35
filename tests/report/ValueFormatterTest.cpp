// How values look on paper: amounts with pictures and German patterns,
// dates, logicals and the euro escapes of the work tables.
#include <gtest/gtest.h>

#include "report/ValueFormatter.h"
#include "ReportTestSupport.h"

namespace zev::report {
namespace {

struct Case {
  ReportValue value;
  const char* format;
  const char* shown;
};

ReportValue amount(int64_t cents) { return ReportValue::ofNumber(Decimal(cents, 2)); }

void printTo(const Case& c, std::ostream* os) {
  *os << "zeigt_" << test::asciiLabel(std::string(c.format) + " " + c.shown);
}

class Formats : public ::testing::TestWithParam<Case> {};

TEST_P(Formats, ShowTheValue) {
  EXPECT_EQ(ValueFormatter::format(GetParam().value, GetParam().format), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ValueFormatter, Formats,
    ::testing::Values(
        // dBASE pictures as the program's masks use them
        Case{amount(123450), "@E 99999.99", "1234,50"}, Case{amount(-5), "@E 99999.99", "-0,05"},
        Case{amount(12345678), "@E 9999.99", "****,**"}, Case{amount(0), "@Z 999.99", ""},
        Case{amount(123456789), "@E 9,999,999.99", "1.234.567,89"},
        // German patterns
        Case{amount(123456789), "#.##0,00", "1.234.567,89"}, Case{amount(-123450), "#.##0,00 €", "-1.234,50 €"},
        Case{amount(5), "#.##0,00", "0,05"}, Case{amount(-4), "#.##0,0", "0,0"},  // -0,04 rounds to zero: no sign
        Case{ReportValue::ofNumber(Decimal(1005, 3)), "0,00", "1,01"},             // half away from zero
        Case{ReportValue::ofNumber(Decimal::fromInt(250)), "#.##0", "250"},
        Case{ReportValue::ofNumber(Decimal::fromInt(0)), "#", ""},
        Case{ReportValue::ofNumber(Decimal::fromInt(7)), "000", "007"},
        // without a format: decimal comma, the value's own decimals
        Case{amount(-123450), "", "-1234,50"},
        // dates
        Case{ReportValue::ofDate(Date::fromYmd(2024, 3, 5)), "", "05.03.2024"},
        Case{ReportValue::ofDate(Date()), "", ""},
        Case{ReportValue::ofDate(Date::fromYmd(2024, 3, 5)), "d. MMMM yyyy", "5. März 2024"},
        Case{ReportValue::ofDate(Date::fromYmd(2024, 3, 5)), "dddd, dd.MM.yy", "Dienstag, 05.03.24"},
        // logicals
        Case{ReportValue::ofLogical(true), "", "J"}, Case{ReportValue::ofLogical(false), "Ja;Nein", "Nein"},
        // texts: trailing blanks go, the euro escapes become the sign
        Case{ReportValue::ofText("Müller    "), "", "Müller"},
        Case{ReportValue::ofText("Gebühr 5,00 \\E_RR\\\r\nfällig"), "", "Gebühr 5,00 €\nfällig"},
        Case{ReportValue::ofText("!noheader!"), "", ""},  // the letters' marker is read, not printed
        Case{ReportValue::ofText("Straße"), "@!", "STRAßE"}, Case{ReportValue::ofText("über"), "@!", "ÜBER"},
        Case{ReportValue(), "#.##0,00", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::to_string(info.index) + "_" + test::asciiLabel(std::string(info.param.format) + " " + info.param.shown);
    });

TEST(ValueFormatter, KnowsWhichFormatsItUnderstands) {
  for (const char* f : {"", "@E 999.99", "#.##0,00", "0", "dd.MM.yyyy", "Ja;Nein", "@!"})
    EXPECT_TRUE(ValueFormatter::isValidFormat(f)) << f;
  for (const char* f : {"xyz", "Summe"}) EXPECT_FALSE(ValueFormatter::isValidFormat(f)) << f;
}

}  // namespace
}  // namespace zev::report
