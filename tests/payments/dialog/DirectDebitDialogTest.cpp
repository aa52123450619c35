// The clerk collects the dues of quarter 2 in the dialog "Lastschriften"
// (menu 301): a test run, the real run with its SEPA file, the booking, a
// returned debit recorded and booked, each through the dialog's controls.
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "payments/dialog/DirectDebitDialog.h"
#include "support/PdfText.h"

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
  // Waits for the list the dialog started; the runtime's exit code.
  int waitReport(const D* d) {
    const int pid = d->lastReport().pid;
    EXPECT_GT(pid, 0) << "no report run was started";
    if (pid <= 0) return -1;
    auto rc = w.platform.waitProcess(pid);
    return rc.isOk() ? *rc : -1;
  }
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

namespace zev::test {
namespace {

TEST_F(DirectDebitWindow, TheBankListAndTheReturnedDebitsArePrintedAsPdf) {
  useLayout("LS_BANKL.RRW");
  useLayout("LS_NONZL.RRW");
  D* d = open();
  ASSERT_NE(d, nullptr);
  fill(d);
  // Nothing in the slot yet.
  w.ui.expectMessage("Keine Lastschriften im Fach A");
  d->userClick(D::kBankList);
  deliver();
  EXPECT_EQ(d->lastReport().pid, 0);

  d->userSetCheck(D::kTestRun, false);
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("3 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  ASSERT_TRUE(d->lastRun().filesWritten);

  // By amount: the quarterly member's 60.00 first, then the two yearly ones by name.
  const auto pdf = out / "bankliste.pdf";
  type(d, D::kListFile, pdf.string());
  d->userSetCheck(D::kBankListByAmount, true);
  w.waitSeconds(6);
  d->userClick(D::kBankList);
  deliver();
  ASSERT_EQ(waitReport(d), 0);
  keepPdfPictures(pdf, "direct-debit-bank-list");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("LS Bankliste Fach A"), std::string::npos) << text;
  const size_t first = text.find("Mitglied, Nummer 1"), second = text.find("Mitglied, Nummer 2"),
               third = text.find("Mitglied, Nummer 3");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(third, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(text.find("DE62370400440532013001"), std::string::npos) << text;
  EXPECT_NE(text.find("60,00"), std::string::npos);
  EXPECT_NE(text.find("300,00 €"), std::string::npos) << "the total of the slot";

  // 1000001's debit came back; the list of returned debits.
  d->userPage(D::kPageBooking);
  w.ui.expectMessage("Buchungslauf fertig!");
  d->userClick(D::kBook);
  deliver();
  d->userPage(D::kPageReturned);
  type(d, D::kReturnedMember, "1000001");
  type(d, D::kFee, "4,00");
  type(d, D::kStatement, "17");
  d->userClick(D::kTakeOver);
  deliver();
  const auto returned = out / "ruecklastschriften.pdf";
  type(d, D::kListFile, returned.string());
  d->userPage(D::kPageReturned);
  d->userClick(D::kPrintReturned);
  deliver();
  ASSERT_EQ(waitReport(d), 0);
  const std::string list = pdfText(returned);
  EXPECT_NE(list.find("Rücklastschriften"), std::string::npos) << list;
  EXPECT_NE(list.find("1000001"), std::string::npos) << list;
  EXPECT_NE(list.find("Mitglied, Nummer 1"), std::string::npos) << list;
  EXPECT_NE(list.find("4,00"), std::string::npos) << list;
  EXPECT_NE(list.find("gebucht"), std::string::npos) << list;
  EXPECT_NE(list.find("bleibt aktiv"), std::string::npos) << list;
  EXPECT_EQ(list.find("1000002"), std::string::npos) << list;
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST_F(DirectDebitWindow, OnlyTheMembersAConditionSelectsAreDebited) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  fill(d);
  d->userPage(D::kPageSelection);
  // The yearly payers but not member 3: the bank record read is the member's own.
  type(d, d->selection().ids().condition(), "MITGBANK->ZAHLRYMS = \"1\" .AND. VNAME <> \"Nummer 3\"");
  EXPECT_TRUE(d->isChecked(D::kByCondition));
  EXPECT_TRUE(d->isChecked(D::kSelectionActive));
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("1 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().debits, 1);
  EXPECT_EQ(d->lastRun().total, Money::fromEuro(120));
  EXPECT_EQ(rows("LSCONTRL", "1000002").size(), 1u);
  EXPECT_TRUE(rows("LSCONTRL", "1000001").empty());

  // A faulty condition stops the run before the slot is touched.
  type(d, d->selection().ids().condition(), "VNAME = ");
  w.waitSeconds(6);
  w.ui.expectMessage("Fehlerhafte Selektion");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(rows("LSCONTRL", "1000002").size(), 1u);

  // Unticked, the condition stays but every member is debited again.
  d->userSetCheck(D::kByCondition, false);
  deliver();
  EXPECT_FALSE(d->isChecked(D::kSelectionActive));
  w.waitSeconds(6);
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("3 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().debits, 3);
}

TEST_F(DirectDebitWindow, EachMandantDebitsItsOwnMembersToItsOwnAccount) {
  // Two mandants: "1" with the members 1000001-1000003, "2" with 2000001;
  // a third one, "3", has no SEPA master data yet.
  w.app().cMDT = {"1", "2", "3"};
  for (const auto& [mdt, iban] : std::vector<std::pair<std::string, std::string>>{
           {"1", "DE89 3704 0044 0532 0130 00"}, {"2", "DE02 1203 0000 0000 2020 51"}})
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"MDT", mdt}, {"GLID", "DE98ZZZ09999999999"},
                                     {"MNDTZUSATZ", "001"}, {"ORTINKASSO", "Mieterverein Zweigstelle " + mdt},
                                     {"BIC", "COBADEFFXXX"}, {"IBANNR", iban}});
  addMember("2000001", "Zweig", "Mitglied", {{"OBTRG", "80.00"}, {"LASTS", "T"}});
  appendTyped(w.table("MITGBANK"), {{"MITGNR", "2000001"}, {"MNDTFOLGE", "001"}, {"KTOINH", "Zweig Mitglied"},
                                    {"IBANNR", "DE62370400440532013001"}, {"BIC", "COBADEFFXXX"}, {"ZAHLRYMS", "1"},
                                    {"MANDATDAT", "15.01.2025"}, {"SEQTYPE", "1"}});
  D* d = open();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->findControl(D::kMandant), nullptr);
  EXPECT_TRUE(d->findControl(D::kMandant)->enabled);
  EXPECT_EQ(d->getText(D::kAccount), "LS-Konto: DE89370400440532013000");

  // Mandant "3" cannot be chosen; the box goes back.
  w.ui.expectMessage("Für den Mandanten >3< fehlen die SEPA-Stammdaten");
  d->userSelect(D::kMandant, 2);
  deliver();
  EXPECT_EQ(d->curSel(D::kMandant), 0);

  d->userSelect(D::kMandant, 1);
  deliver();
  EXPECT_EQ(d->getText(D::kAccount), "LS-Konto: DE02120300000000202051");
  fill(d);
  d->userSetCheck(D::kPreNotification, true);
  w.ui.answer(fw::Answer::Ok, "werden jetzt gelöscht");
  w.ui.expectMessage("1 Lastschriften zum Quartal 2/2026 erstellt!");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().debits, 1);
  // Its first debit needs a pre-notification: the letters dialog offers
  // the member under "bereits erfasste Mitgl.".
  EXPECT_EQ(w.app().memberPool(), std::vector<std::string>{"2000001"});
  EXPECT_EQ(rows("LSCONTRL", "2000001").size(), 1u);
  EXPECT_TRUE(rows("LSCONTRL", "1000002").empty());
  EXPECT_EQ(row("LSCONTRL", "2000001")["MDT"], "2");
  const std::string file = fileText(out / "lastschrift.xml");
  EXPECT_NE(file.find("DE02120300000000202051"), std::string::npos);
  EXPECT_EQ(file.find("DE89370400440532013000"), std::string::npos);
}

}  // namespace
}  // namespace zev::test
