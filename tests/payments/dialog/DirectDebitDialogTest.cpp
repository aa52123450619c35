// The clerk collects the dues of quarter 2 in the dialog "Lastschriften"
// (menu 301): a test run, the real run with its SEPA file, the booking, a
// returned debit recorded and booked, each through the dialog's controls.
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "payments/dialog/DirectDebitDialog.h"

namespace zev::test {
namespace {

using payments::DirectDebitDialog;
using D = DirectDebitDialog;

class DirectDebitWindow : public PaymentDialogs {
 protected:
  void SetUp() override {
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "001"},
                                     {"ORTINKASSO", "Mieterverein Musterstadt e.V."}, {"BIC", "COBADEFFXXX"},
                                     {"IBANNR", "DE89 3704 0044 0532 0130 00"}, {"LFDSEPA", "17"}});
    const char* ibans[] = {"DE89370400440532013000", "DE62370400440532013001", "DE35370400440532013002"};
    for (int i = 0; i < 3; ++i) {
      const std::string nr = std::to_string(1000001 + i);
      addMember(nr, "Mitglied", "Nummer " + std::to_string(i + 1), {{"OBTRG", "120.00"}, {"LASTS", "T"}});
      appendTyped(w.table("MITGBANK"), {{"MITGNR", nr}, {"MNDTFOLGE", "001"}, {"KTOINH", "Mitglied " + nr},
                                        {"IBANNR", ibans[i]}, {"BIC", "COBADEFFXXX"}, {"ZAHLRYMS", i == 0 ? "4" : "1"},
                                        {"MANDATDAT", "15.01.2025"}, {"SEQTYPE", "1"}});
    }
    start();
    out = w.dir.path() / "bank";
    std::filesystem::create_directories(out);
  }
  D* open() {
    w.app().command(app::cmd::kDirectDebits);
    deliver();
    return dialogNamed<D>("LASTSCHRIFT");
  }
  void fill(D* d) {
    type(d, D::kSlot, "A");
    type(d, D::kQuarter, "2");
    type(d, D::kYear, "2026");
    type(d, D::kFileName, (out / "Lastschrift.xml").string());
  }
  std::filesystem::path out;
};

TEST_F(DirectDebitWindow, RunBookAndReturnADebit) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getText(D::kAccount), "LS-Konto: DE89370400440532013000");
  fill(d);

  // The test run (checked by default): a file to look at, nothing to book.
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("3 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  EXPECT_TRUE(d->lastRun().filesWritten);
  EXPECT_EQ(d->lastRun().runningNumber, 17);
  EXPECT_TRUE(std::filesystem::exists(out / "lastschrift.xml"));
  EXPECT_EQ(row("ZEVSEPA", "")["LFDSEPA"], "17");

  // A second click within five seconds is ignored.
  d->userClick(D::kStart);
  deliver();

  // The real run.
  w.waitSeconds(6);
  d->userSetCheck(D::kTestRun, false);
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("3 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  ASSERT_TRUE(d->lastRun().filesWritten);
  EXPECT_EQ(d->lastRun().runningNumber, 18);
  EXPECT_EQ(d->lastRun().total, Money::fromEuro(60 + 120 + 120));
  const std::string xml = fileText(out / "lastschrift.xml");
  EXPECT_NE(xml.find("<MsgId>DE98ZZZ09999999999.AD-A-0018-01</MsgId>"), std::string::npos) << xml.substr(0, 600);
  EXPECT_NE(d->getText(D::kLastRun).find("fürs Quartal 2/2026 im Fach A"), std::string::npos);

  // Booking (treasurer password).
  d->userPage(D::kPageBooking);
  w.ui.expectMessage("Buchungslauf fertig!");
  d->userClick(D::kBook);
  deliver();
  EXPECT_EQ(d->lastBooking().booked, 3);
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "60.00");
  EXPECT_EQ(row("MITGLIED", "1000002")["OBTRG"], "0.00");

  // 1000002's debit came back: recorded on "Nichtzahler", then booked.
  d->userPage(D::kPageReturned);
  type(d, D::kReturnedMember, "1000002");
  type(d, D::kFee, "3,50");
  type(d, D::kReason, "01");
  d->userSetCheck(D::kBlock, true);
  d->userClick(D::kTakeOver);
  deliver();
  EXPECT_NE(d->getText(D::kReturnedList).find("1000002   3,50 EUR   sperren   A"), std::string::npos)
      << d->getText(D::kReturnedList);
  w.waitSeconds(6);
  d->userPage(D::kPageBooking);
  d->userSetCheck(D::kBookReturned, true);
  w.ui.expectMessage("Buchungslauf Rücklastschriften fertig !");
  d->userClick(D::kBook);
  deliver();
  EXPECT_EQ(d->lastBooking().booked, 1);
  TableRow m = row("MITGLIED", "1000002");
  EXPECT_EQ(m["OBTRG"], "120.00");
  EXPECT_EQ(m["ONACHG1"], "3.50");
  EXPECT_EQ(row("MITGBANK", "1000002")["ZAHLRYMS"], "0");
}

TEST_F(DirectDebitWindow, WrongEntriesAreRefusedBeforeAnythingHappens) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  fill(d);
  type(d, D::kQuarter, "5");
  w.ui.expectMessage("Falsche Quartalsnummer !");
  d->userClick(D::kStart);
  deliver();
  type(d, D::kQuarter, "2");
  type(d, D::kFileName, (w.dir.path() / "fehlt" / "ls.xml").string());
  w.waitSeconds(6);
  w.ui.expectMessage("nicht verfügbar.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_FALSE(d->lastRun().filesWritten);
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST_F(DirectDebitWindow, TheDueDateKeepsTheHolidaysOfTheAssociationsState) {
  // 8 March 2027, a Monday, is a public holiday in Berlin only.
  struct Case {
    int resource;
    const char* dueAfterwards;
  } cases[] = {{0, "08.03.2027"}, {2, "09.03.2027"}};
  for (const Case& c : cases) {
    data::SharedTable& zev = *w.app().data().oZev;
    ASSERT_TRUE(zev.area()->goTop().isOk());
    ASSERT_TRUE(zev.changeCurrent("ZEVSTAM1", [&](xbase::WorkArea& a) {
      return a.putDecimal("RESOURCE", Decimal::fromInt(c.resource));
    }));
    D* d = open();
    ASSERT_NE(d, nullptr);
    type(d, D::kDueDate, "08.03.2027");
    leaveTo(d, D::kSlot);
    EXPECT_EQ(d->getText(D::kDueDate), c.dueAfterwards) << "RESOURCE " << c.resource;
    d->userClose();
    deliver();
  }
}

}  // namespace
}  // namespace zev::test
