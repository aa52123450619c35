#include <gtest/gtest.h>

#include "common/AmountFunctions.h"
#include "common/DateFunctions.h"
#include "common/MemberFunctions.h"
#include "common/MessageFunctions.h"

namespace zev::common {
namespace {

TEST(DateFunctions, UltimocGivesTheLastDayOfTheMonth) {
  struct Case {
    const char* month;
    const char* year;
    const char* expected;
  } cases[] = {
      {"02", "2024", "29"}, {"02", "2023", "28"}, {"13", "2024", ""},   {"00", "2024", ""},
      {"02", "2000", "29"},
      {"02", "2100", "28"},  // not a leap year although divisible by 4
      {"04", "2024", "30"}, {"12", "2024", "31"}, {" 2", "2024", "29"}, {"xx", "2024", ""},
      {"1", "2023", "31"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastDayOfMonthText(c.month, c.year), c.expected) << c.month << "/" << c.year;
}

TEST(DateFunctions, MonthNameAndFirstOfMonth) {
  EXPECT_EQ(monthName(Date::fromYmd(2024, 3, 17)), "März");
  EXPECT_EQ(monthName(Date::fromYmd(2024, 1, 1)), "Januar");
  EXPECT_EQ(monthName(Date()), "");
  EXPECT_EQ(firstOfMonth(Date::fromYmd(2024, 2, 29)), Date::fromYmd(2024, 2, 1));
  EXPECT_TRUE(firstOfMonth(Date()).isEmpty());
}

TEST(DateFunctions, IfeldSortsLaterDatesFirst) {
  EXPECT_EQ(descendingDateKeyText(Date::fromYmd(2024, 3, 1)), "0.4940637988");
  EXPECT_EQ(descendingDateKeyText(Date::fromYmd(1999, 12, 31)), "0.5002193212");
  EXPECT_EQ(descendingDateKeyText(Date()), "0.0000000000");
  EXPECT_LT(descendingDateKey(Date::fromYmd(2024, 3, 2)), descendingDateKey(Date::fromYmd(2024, 3, 1)));
  EXPECT_LT(descendingDateKey(Date::fromYmd(2025, 1, 1)), descendingDateKey(Date::fromYmd(2024, 12, 31)));
}

TEST(AmountFunctions, BetragsformatWritesAmountsWithADecimalComma) {
  struct Case {
    int64_t cents;
    const char* expected;
  } cases[] = {
      {1250, "12,50"},       {0, "0,00"},           {-5, "-0,05"},  {9999999, "99999,99"},
      {123450, "1234,50"},   {-999999, "-9999,99"},
      {12345678, "123456,78"},  // wider than the picture: written in full, not as asterisks
      {-10000000, "-100000,00"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatAmount(Money::fromCents(c.cents)), c.expected) << c.cents;
}

TEST(MemberFunctions, CheckmitglnrCutsTrailingNonDigits) {
  struct Case {
    const char* number;
    const char* picture;
    const char* expected;
  } cases[] = {
      {"12345X", "999999", "12345"},   {"1234  ", "999999", "1234"},   {"12345XYZ", "999999", "12345"},
      {"123456XY", "999999", "123456XY"},  // the place of the picture's last digit holds a digit
      {"3     ", "999999", "3"},       {"AB", "999999", "A"},          {"A", "999999", "A"},
      {"", "999999", ""},              {"1234", "9999", "1234"},       {"12ä", "999", "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(checkedMemberNumber(c.number, c.picture), c.expected) << c.number;
}

TEST(MemberFunctions, CountbklCountsSetClasses) {
  EXPECT_EQ(countFeeClass(3, "A1"), 4);
  EXPECT_EQ(countFeeClass(3, "  "), 3);
  EXPECT_EQ(countFeeClass(0, ""), 0);
  EXPECT_EQ(countFeeClass(0, " B"), 1);
}

TEST(MessageFunctions, ShowcreateerrorForTheCodesOfAFailedWorkTable) {
  for (int code : {0, 3, -1}) EXPECT_TRUE(workTableCreateError(code, "BANKLIAB.DBF").ok);
  auto one = workTableCreateError(1, "BANKLIAB.DBF");
  EXPECT_FALSE(one.ok);
  ASSERT_TRUE(one.message);
  EXPECT_EQ(one.message->title, "Hinweis an Entwickler");
  EXPECT_EQ(one.message->text, "Fehler 1 beim Anlegen von BANKLIAB.DBF");
  EXPECT_EQ(workTableCreateError(2, "X.DBF").message->text, "Fehler 2 beim Anlegen von X.DBF");
}

TEST(MessageFunctions, IsrunerrorAsksOnlyAboutErrorsOfThisRunOnThisComputer) {
  const std::vector<RunErrorRow> rows = {
      {"Lastschriften       ", "KASSE1", "100017      ", "Konto fehlt         "},
      {"MitgliedsListe", "KASSE1", "100020", "Drucker"},
      {"Lastschriften2", "kasse1", "100031", "IBAN falsch"},
      {"Lastschriften", "KASSE2", "100044", "anderer Rechner"},
  };
  auto q = runErrorQuestion(rows, "Lastschriften", "KASSE1");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->text, " 2 IBAN falsch (Lastschriften)\r\nFortfahren?");
  EXPECT_EQ(q->title, "Mitgl.Nr.: 100017; 100031; ");
  EXPECT_EQ(q->icon, MessageIcon::Question);
  EXPECT_FALSE(runErrorQuestion(rows, "RSV4DMB", "KASSE1"));

  int asked = 0;
  auto answer = [&](bool yes) { return [&asked, yes](const UserMessage&) { ++asked; return yes; }; };
  EXPECT_FALSE(runMayStart(rows, "Lastschriften", "KASSE1", answer(false)));
  EXPECT_TRUE(runMayStart(rows, "Lastschriften", "KASSE1", answer(true)));
  EXPECT_TRUE(runMayStart(rows, "Liste2P", "KASSE1", answer(false)));
  EXPECT_EQ(asked, 2);
}

TEST(MessageFunctions, AufrufendeListsTheCallStack) {
  EXPECT_EQ(callStackText({{"EXECSQL", 88, "mifunlib.prg"}, {"LASTSCHRIFT:BUCHEN", 1201, "mi31last.prg"}}),
            "EXECSQL(88)\r\nLASTSCHRIFT:BUCHEN(1201)");
  EXPECT_EQ(callStackText({}), "");
}

}  // namespace
}  // namespace zev::common
