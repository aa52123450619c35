// The treasurer in the dialog "Mahnungen & Rechnungen" (menu 302): a dry
// run, the first reminder up to June with a fee, the same run started again,
// and on page "BZÜ Buchen" the bank's file of payment-slip transfers
// booked, one of them with a changed amount.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "PaymentDialogFixture.h"
#include "payments/dialog/DunningDialog.h"
#include "payments/dunning/PaymentReference.h"

namespace zev::test {
namespace {

using D = payments::DunningDialog;

std::string digits(int64_t n, size_t width) {
  std::string s = std::to_string(n);
  return std::string(width - s.size(), '0') + s;
}

// A DTAUS file of the association's account with one transfer per entry.
std::string dtaus(const std::vector<std::pair<int64_t, std::string>>& transfers) {
  auto put = [](std::string& rec, size_t from, const std::string& v) { rec.replace(from - 1, v.size(), v); };
  std::string a(128, ' ');
  put(a, 1, "0128AGB");
  put(a, 16, "37040044");
  put(a, 24, "COMMERZBANK");
  put(a, 51, "270226");
  put(a, 61, "0532013000");
  std::string file = a;
  for (const auto& [cents, text] : transfers) {
    std::string c(256, ' ');
    put(c, 1, "0187C");
    put(c, 14, "50010517");
    put(c, 22, "0648489890");
    put(c, 45, "67000");
    put(c, 80, digits(cents, 11));
    put(c, 94, "MITGLIED");
    put(c, 156, text);
    put(c, 186, "00");
    file += c;
  }
  std::string e(128, ' ');
  put(e, 1, "0128E");
  return file + e;
}

class DunningWindow : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Groß", "Käthe", {{"OBTRG", "120.00"}, {"PLZ", "50667"}});
    addMember("1000002", "Müller", "Jürgen", {{"OBTRG", "120.00"}, {"OBTRG1", "30.00"}, {"PLZ", "40212"}});
    addMember("1000003", "Schulz", "Anna", {{"OBTRG", "40.00"}});
    // The account sheet of Jürgen Müller: the year's dues debited and half
    // paid, and last year's dues debited before the treasurer's date.
    for (const auto& [date, kind, soll, haben] :
         {std::tuple{"15.06.2025", "01", "-30.00", "0.00"}, {"02.01.2026", "01", "-120.00", "0.00"},
          {"20.02.2026", "01", "0.00", "60.00"}})
      appendTyped(w.table("JOURNAL"), {{"MITGNR", "1000002"}, {"BUDAT", date}, {"BUCHART", kind}, {"SOLL", soll},
                                       {"HABEN", haben}, {"BUTEXT", "BEITRAG"}});
    appendTyped(w.table("TEXTSTND"), {{"TXTNR", "MA1"}, {"TITEL", "Erinnerung"},
                                       {"TEXT", "#Anrede\r\n\r\nbis #Zeit sind #Betrag EUR offen.\r\n"}});
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "001"},
                                     {"ORTINKASSO", "Mieterverein Musterstadt e.V."}, {"BIC", "COBADEFFXXX"},
                                     {"IBANNR", "DE89 3704 0044 0532 0130 00"}});
    appendTyped(w.table("HPROFILE"), {{"ID", "0012"}, {"FUNKTION", "Mahnung"}, {"AKTIV", "J"}});
    appendTyped(w.table("VKONTEN"), {{"ZEVNR", "12"}, {"TYP", "BZ1"}, {"KTONR", "00532013000"}, {"BLZ", "37040044"}});
    start();
  }
  D* open() {
    w.app().command(app::cmd::kDunning);
    deliver();
    return dialogNamed<D>("MAHNUNG");
  }
};

TEST_F(DunningWindow, ReminderRunThenTheTransfersOfTheBank) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getText(D::kRunCode), "1M");
  EXPECT_TRUE(d->isChecked(D::kDryRun));
  // Up to June of the accounting year the dialog proposes.
  type(d, D::kMonth, "6");
  type(d, D::kFee, "2,50");
  d->userSetCheck(D::kFees, true);

  // The dry run, as proposed: the control list only.
  w.ui.expectMessage("Probelauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().rows, 2);
  EXPECT_EQ(row("MITGLIED", "1000001")["MAHNEN"], "F");

  // The run: reminded, fee booked, expected transfers remembered.
  d->userSetCheck(D::kDryRun, false);
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().rows, 2);
  EXPECT_EQ(d->lastRun().total, Money::fromCents(6250 + 9250));
  EXPECT_EQ(row("MITGLIED", "1000002")["OMAHNG"], "2.50");
  EXPECT_EQ(row("MITGLIED", "1000002")["MAHNZAHL"], "1");
  EXPECT_NE(d->getText(D::kCount).find("2 Mahnungen/Rechnungen, Summe 155,00 EUR"), std::string::npos)
      << d->getText(D::kCount);

  // Started again: nobody is charged twice.
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().alreadyCharged, 2);
  EXPECT_EQ(row("MITGLIED", "1000002")["OMAHNG"], "2.50");

  // The bank's file: 1000001 pays exactly, 1000002 pays 50.00 instead of 92.50.
  const std::string ref1 = *payments::paymentReference("1000001");
  const std::string ref2 = *payments::paymentReference("1000002");
  const auto folder = w.dir.path() / "bzue";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "DTAUS0.TXT", std::ios::binary) << dtaus({{6250, ref1}, {5000, "REF " + ref2}});
  d->userPage(D::kPageTransfers);
  type(d, D::kFiles, folder.string());
  type(d, D::kRoute, "B");
  w.ui.answer(fw::Answer::Ok, "Die eingelesenen Daten werden jetzt gebucht.");
  w.ui.expectMessage("1 Überweisungen gebucht, Summe 62,50 EUR.");
  d->userClick(D::kBook);
  deliver();
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "60.00");
  EXPECT_EQ(row("MITGLIED", "1000002")["OBTRG1"], "30.00");
  EXPECT_NE(d->getText(D::kProtocol).find("1000002: Betrag Zahlschein (92,50) geändert in: 50,00 / Müller, Jürgen"),
            std::string::npos)
      << d->getText(D::kProtocol);

  // Booked again with the changed amount allowed: the 50.00 received are booked.
  d->userSetCheck(D::kChangedAmounts, true);
  w.ui.answer(fw::Answer::Ok, "Die eingelesenen Daten werden jetzt gebucht.");
  w.ui.expectMessage("1 Überweisungen gebucht, Summe 50,00 EUR.");
  d->userClick(D::kBook);
  deliver();
  EXPECT_NE(d->getText(D::kProtocol).find("1000001: überlesen, da bereits gebucht: 62,50"), std::string::npos);
  TableRow m = row("MITGLIED", "1000002");
  EXPECT_EQ(m["OMAHNG"], "0.00");
  EXPECT_EQ(m["OBTRG1"], "0.00");
  EXPECT_EQ(m["OBTRG"], "102.50");
}

TEST_F(DunningWindow, OnlyTheMembersTypedOneByOneAreReminded) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  type(d, D::kMonth, "6");
  d->userSetCheck(D::kDryRun, false);
  d->userPage(D::kPageSelection);
  EXPECT_EQ(d->getText(D::kMemberCount), "0 Mitglieder erfasst");
  // A number not in the data set, one typed twice: refused, the list stays.
  struct Entry {
    const char* nr;
    const char* message;  // empty: taken
  };
  const Entry entries[] = {
      {"1000002", ""},
      {"1000009", "Mitgl.Nr. 1000009 unbekannt !"},
      {"1000003", ""},
      {"1000002", "Mitgl.Nr. 1000002 bereits erfasst !"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.nr);
    type(d, D::kMemberEntry, e.nr);
    if (*e.message) w.ui.expectMessage(e.message);
    d->userClick(D::kAddMember);
    deliver();
  }
  EXPECT_EQ(d->getText(D::kMemberCount), "2 Mitglieder erfasst");
  EXPECT_EQ(d->getText(D::kMemberList), "1000002\n1000003\n");
  EXPECT_TRUE(d->isChecked(D::kSingle));

  d->userPage(D::kPageRun);
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  // 1000003 owes nothing up to June; 1000001 owes but was not typed.
  EXPECT_EQ(d->lastRun().rows, 1);
  EXPECT_EQ(row("MITGLIED", "1000002")["MAHNEN"], "T");
  EXPECT_EQ(row("MITGLIED", "1000001")["MAHNEN"], "F");

  // Emptied: the count says so.
  d->userPage(D::kPageSelection);
  d->userClick(D::kClearMembers);
  deliver();
  EXPECT_EQ(d->getText(D::kMemberCount), "0 Mitglieder erfasst");
  EXPECT_EQ(d->getText(D::kMemberList), "");
}

TEST_F(DunningWindow, OnlyTheMembersAConditionSelectsAreReminded) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  type(d, D::kMonth, "6");
  d->userSetCheck(D::kDryRun, false);
  d->userPage(D::kPageSelection);
  // A faulty condition stops the run before anything is written.
  type(d, d->selection().ids().condition(), "VNAME = ");
  EXPECT_TRUE(d->isChecked(D::kByCondition));
  w.ui.expectMessage("Fehlerhafte Selektion");
  d->userClick(D::kStart);
  deliver();
  EXPECT_TRUE(rows("CONTROL", "1000001").empty());

  type(d, d->selection().ids().condition(), "NAME <> \"Müller\"");
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().rows, 1);
  EXPECT_EQ(row("MITGLIED", "1000001")["MAHNEN"], "T");
  EXPECT_EQ(row("MITGLIED", "1000002")["MAHNEN"], "F");

  // Unticked, the condition stays but the run takes every member again.
  d->userSetCheck(D::kByCondition, false);
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().rows, 2);
  EXPECT_EQ(row("MITGLIED", "1000002")["MAHNEN"], "T");
}

TEST_F(DunningWindow, AmountsCountedFromADate) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  type(d, D::kMonth, "12");
  d->userSetCheck(D::kDryRun, false);
  // Not a date: told, nothing runs.
  type(d, D::kSince, "31.02.2026");
  w.ui.expectMessage("ist ungültig");
  d->userClick(D::kStart);
  deliver();
  EXPECT_TRUE(rows("CONTROL", "1000002").empty());

  // From the first of the year: what the journal holds since then, the
  // 60.00 still open of this year's dues; the others have no rows since.
  type(d, D::kSince, "01.01.2026");
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  EXPECT_EQ(d->lastRun().rows, 1);
  EXPECT_EQ(d->lastRun().total, Money::fromEuro(60));
  TableRow c = row("CONTROL", "1000002");
  EXPECT_EQ(c["SUBEITRG"], "60.00");
  EXPECT_EQ(c["VJ1"], "0.00");
  EXPECT_EQ(row("MITGLIED", "1000001")["MAHNEN"], "F");
}

TEST_F(DunningWindow, TheLettersLeaveAnEntryInEveryMembersHistory) {
  useLayout("MAHNA4.RRW");
  useLayout("MAHNCTRL.RRW");
  D* d = open();
  ASSERT_NE(d, nullptr);
  type(d, D::kMonth, "6");
  d->userSetCheck(D::kDryRun, false);
  w.ui.expectMessage("Mahnungs-/Rechnungslauf fertig.");
  d->userClick(D::kStart);
  deliver();
  ASSERT_EQ(d->lastRun().rows, 2);

  d->userPage(D::kPagePrint);
  type(d, D::kTextBlock, "MA1");
  type(d, D::kPdfFolder, (w.dir.path() / "mahnungen.pdf").string());
  EXPECT_FALSE(d->control(D::kHistoryId).enabled);
  d->userSetCheck(D::kHistory, true);
  deliver();
  EXPECT_TRUE(d->control(D::kHistoryId).enabled);
  type(d, D::kHistoryId, "0012");
  type(d, D::kHistoryRemark, "1. Mahnung Juni");
  d->userSetCheck(D::kOrderPostcode, true);  // Düsseldorf before Köln
  d->userClick(D::kLetters);
  deliver();
  EXPECT_EQ(d->lastHistoryEntries(), 2u);
  {
    auto letters = readTable(d->letterTable());
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0]["MITGNR"], "1000002");
    EXPECT_EQ(letters[1]["MITGNR"], "1000001");
  }
  for (const char* nr : {"1000001", "1000002"}) {
    SCOPED_TRACE(nr);
    auto entries = rows("HISTORIE", nr);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["ID"], "0012");
    EXPECT_EQ(entries[0]["BAUSTEIN"], "MA1");
    EXPECT_EQ(entries[0]["BEMERKUNG"], "1. Mahnung Juni");
  }
  EXPECT_EQ(rows("HISTORIE", "1000001")[0]["WERT"], "60.00");  // the letter's total
  if (d->lastReport().pid > 0) (void)w.platform.waitProcess(d->lastReport().pid);

  // Without the tick: no entries.
  d->userSetCheck(D::kHistory, false);
  d->userClick(D::kLetters);
  deliver();
  EXPECT_EQ(d->lastHistoryEntries(), 0u);
  EXPECT_EQ(rows("HISTORIE", "1000001").size(), 1u);
  if (d->lastReport().pid > 0) (void)w.platform.waitProcess(d->lastReport().pid);
  EXPECT_TRUE(std::filesystem::exists(w.dir.path() / "mahnungen.pdf"));

  // The control list exported as a CSV file for the treasurer's sheet; a
  // folder that does not exist is told and nothing is started.
  type(d, D::kPdfFolder, (w.dir.path() / "fehlt" / "kontrolle.csv").string());
  w.ui.expectMessage("existiert nicht");
  const int before = d->lastReport().pid;
  d->userClick(D::kControlList);
  deliver();
  EXPECT_EQ(d->lastReport().pid, before);
  const auto csv = w.dir.path() / "kontrolle.csv";
  type(d, D::kPdfFolder, csv.string());
  d->userClick(D::kControlList);
  deliver();
  ASSERT_GT(d->lastReport().pid, 0);
  auto rc = w.platform.waitProcess(d->lastReport().pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0);
  std::ifstream in(csv, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("1000001"), std::string::npos) << text;
  EXPECT_NE(text.find("1000002"), std::string::npos) << text;
}

TEST_F(DunningWindow, WrongEntriesAreRefused) {
  D* d = open();
  ASSERT_NE(d, nullptr);
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {D::kMonth, "13", "Angabe für den Mahn-/Rechnungsmonat falsch!"},
      {D::kYear, "2020", "Mahn-/Rechnungsjahr ist das lfd. oder das Vorjahr!"},
      {D::kRunCode, "1R", "Bei Rechnungsläufen ist keine Mahngebühr möglich!"},
  };
  type(d, D::kFee, "2,50");
  const std::string year = d->getText(D::kYear);
  for (const Case& c : cases) {
    type(d, D::kMonth, "6");
    type(d, D::kYear, year);
    type(d, D::kRunCode, "1M");
    type(d, c.id, c.text);
    w.ui.expectMessage(c.message);
    d->userClick(D::kStart);
    deliver();
  }
  EXPECT_EQ(d->lastRun().rows, 0);
  d->userPage(D::kPageTransfers);
  type(d, D::kRoute, "");
  w.ui.expectMessage("Angabe Zahlweg, Konto fehlt.");
  d->userClick(D::kBook);
  deliver();
}

}  // namespace
}  // namespace zev::test
