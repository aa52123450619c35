// The treasurer at "Buchen mit MT940 Format": names the bank's statement
// file, imports it, sees each credit with its member, books the marked rows,
// assigns the rest by hand and finds the statement refused the second time.
#include <gtest/gtest.h>

#include <fstream>

#include "PaymentDialogFixture.h"
#include "framework/BrowseGrid.h"
#include "xbase/FieldListParser.h"
#include "payments/dialog/StatementBookingDialog.h"
#include "support/CommandRun.h"
#include "support/PdfText.h"
#include "support/StatusAssert.h"
#include "support/ShellWorkplace.h"

namespace zev::test {
namespace {

using D = payments::StatementBookingDialog;

std::string entry(const std::string& amount, const std::string& purpose, const std::string& payer,
                  const std::string& iban) {
  return ":61:2603020302C" + amount + "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20SVWZ+" + purpose +
         "\r\n?30COBADEFFXXX?31" + iban + "\r\n?32" + payer + "\r\n";
}

std::string statementText(const std::string& number) {
  return ":20:STARTUMS\r\n:25:37040044/0532013000\r\n:28C:" + number + "\r\n:60F:C260301EUR0,00\r\n" +
         entry("60,00", "1000001 Beitrag 2026", "Jürgen Müller", "DE12500105170648489890") +
         entry("48,00", "Beitrag", "A. u. B. Schmidt", "DE44500105175407324931") +
         ":62F:C260302EUR108,00\r\n-\r\n";
}

class StatementBooking : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Müller", "Jürgen", {{"OBTRG", "60.00"}});
    addMember("1000002", "Schmidt", "Anna", {{"OBTRG", "48.00"}});
    appendTyped(w.table("TABELLE"),
                {{"TYP", "ZWEG"}, {"TABNR", "U"}, {"TABTEXT", "Girokonto"}, {"TABZUSATZ", "0532013000"}});
    useLayout("BAZKONTR.RRW");
    // The window's own run only fills the control record; the test renders it.
    reportSetup = [](output::ReportRunContext& c) { c.runtime = "/bin/true"; };
    start();
  }
  D* open() {
    w.app().openFunction(app::cmd::kBookStatement);
    deliver();
    return dialogNamed<D>("MT940_BUCHEN");
  }
  std::filesystem::path writeStatement(const std::string& name, const std::string& number) {
    const auto file = w.dir.path() / name;
    std::ofstream(file, std::ios::binary) << statementText(number);
    return file;
  }
};

TEST_F(StatementBooking, ImportBookAssignByHandAndTheSecondImportIsRefused) {
  D* d = open();
  ASSERT_NE(d, nullptr);

  // A pattern is no file name.
  w.ui.expectMessage("Bitte Dateiname vollständig eingeben.");
  type(d, D::kFile, (w.dir.path() / "*.STA").string());
  d->userClick(D::kImport);
  deliver();

  const auto file = writeStatement("auszug.sta", "00012/001");
  type(d, D::kFile, file.string());
  w.ui.expectMessage("2 MT940-Datensätze importiert.");
  d->userClick(D::kImport);
  deliver();
  EXPECT_EQ(d->lastImport().matched, 1);
  auto mt940 = d->statementRows();
  ASSERT_EQ(mt940.size(), 2u);
  EXPECT_EQ(mt940[0].memberNumber, "1000001");
  EXPECT_EQ(mt940[0].rule, 'a');
  EXPECT_EQ(mt940[1].memberNumber, "???");

  // "Alles markieren" and "Buchen": Jürgen Müller's 60,00 are booked, the
  // unknown payer is named in the protocol.
  d->userClick(D::kSelectAll);
  deliver();
  EXPECT_EQ(d->getText(D::kMarked), "markierte Buchungssätze: 2");
  w.ui.expectMessage("1 Datensätze gebucht.");
  d->userClick(D::kBook);
  deliver();
  EXPECT_EQ(d->lastBooking().booked, 1);
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "0.00");
  ASSERT_EQ(rows("JOURNAL", "1000001").size(), 1u);
  EXPECT_EQ(rows("JOURNAL", "1000001")[0]["ZAHLWEG"], "U");
  auto protocol = readTable(w.table("MTKONTR"));
  ASSERT_FALSE(protocol.empty());
  EXPECT_EQ(protocol.front()["ZEILE01"], "Buchungsprotokoll MT940-Verfahren, durchgeführt am 02.03.2026");

  // "Kontrollliste" prints that protocol through the report runtime.
  d->userClick(D::kProtocol);
  deliver();
  EXPECT_EQ(std::filesystem::path(fieldOf(w.table("RRWRUNIN"), "RI_MASTER", "RI_REPORT", "BAZKONTR.RRW")).filename(),
            "MTKONTR.DBF");
  EXPECT_EQ(fieldOf(w.table("RRWRUNIN"), "DRU_P1", "RI_REPORT", "BAZKONTR.RRW"), "MT940");
  EXPECT_EQ(fieldOf(w.table("RRWRUNIN"), "VEREIN", "RI_REPORT", "BAZKONTR.RRW"), "12");
  // The same control record rendered to a PDF.
  const std::filesystem::path pdf = w.data() / "kontrollliste.pdf", control = w.table("RRWRUNIN");
  setField(control, "RI_PRINTER", " ", "RI_REPORT", "BAZKONTR.RRW");
  setField(control, "RI_OUTFILE", pdf.string(), "RI_REPORT", "BAZKONTR.RRW");
  commandOutput("QT_QPA_PLATFORM=offscreen " + shellQuote(programPath("zevreport").string()) + " " +
                shellQuote(control.string()) + " 21 " + shellQuote("/R" + w.data().string()));
  keepPdfPictures(pdf, "mt940-kontrollliste");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Kontrollliste Kontoauszugsbuchung"), std::string::npos) << text;
  EXPECT_NE(text.find("Buchungsprotokoll MT940-Verfahren, durchgeführt am 02.03.2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Anzahl der gebuchten Datensätze"), std::string::npos) << text;
  EXPECT_NE(text.find("MT940"), std::string::npos) << text;

  // The second row by hand: marked alone, member number typed, "Zuordnen".
  fw::BrowseGrid* grid = d->browse(D::kGrid);
  ASSERT_NE(grid, nullptr);
  grid->selectNone();
  grid->userClick(1, true);
  EXPECT_EQ(grid->selectedRecords(), std::vector<int64_t>{2});
  type(d, D::kMember, "1000002");
  d->userClick(D::kAssign);
  deliver();
  mt940 = d->statementRows();
  ASSERT_EQ(mt940.size(), 2u);
  EXPECT_EQ(mt940[1].memberNumber, "1000002");
  EXPECT_EQ(mt940[1].rule, 'H');
  auto remembered = readTable(w.table("ZAHLERKT"));
  ASSERT_EQ(remembered.size(), 1u);
  EXPECT_EQ(remembered[0]["IBAN"], "DE44500105175407324931");

  // The same statement again, under another name: nothing is imported twice.
  const auto copy = writeStatement("kopie.sta", "00012/001");
  type(d, D::kFile, copy.string());
  w.ui.expectMessage("bereits importiert");
  d->userClick(D::kImport);
  deliver();
  EXPECT_EQ(d->lastImport().imported, 0);

  d->userClick(D::kClose);
  deliver();
  EXPECT_EQ(dialogNamed<D>("MT940_BUCHEN"), nullptr);
}


// "Buchen" with one credit marked: the member dialog takes it on its booking
// page, with the statement's route, date and amount entered; the row counts
// as booked only once the clerk has saved there.
TEST_F(StatementBooking, OneCreditIsBookedByTheClerkAtTheMemberDialog) {
  Clerk clerk{w.ui};
  clerk.open(w.app());
  // The member dialog shows another member than the one who paid.
  clerk.type(members::MemberMasterDialog::kSearch, "1000002");
  w.app().sendMessage(clerk.dlg->hwnd(), fw::WM_SEEKNOW, 0, 0);
  clerk.deliver();
  ASSERT_EQ(clerk.text(members::MemberMasterDialog::kMitgnr), "1000002");
  D* d = open();
  ASSERT_NE(d, nullptr);
  type(d, D::kFile, writeStatement("auszug.sta", "00013/001").string());
  w.ui.expectMessage("2 MT940-Datensätze importiert.");
  d->userClick(D::kImport);
  deliver();
  fw::BrowseGrid* grid = d->browse(D::kGrid);
  ASSERT_NE(grid, nullptr);
  using M = members::MemberMasterDialog;

  // The unknown payer cannot go to a member.
  grid->selectNone();
  grid->userClick(1, true);
  w.ui.expectMessage("keinem Mitglied zugeordnet");
  d->userClick(D::kBook);
  deliver();

  // Jürgen Müller's credit: the member dialog shows him on the booking page.
  grid->selectNone();
  grid->userClick(0, true);
  const size_t prompts = w.prompts.size();
  d->userClick(D::kBook);
  deliver();
  ASSERT_EQ(clerk.dlg->mode(), fw::kModeEdit);
  EXPECT_GT(w.prompts.size(), prompts) << "booking needs password 2";
  EXPECT_EQ(clerk.text(M::kMitgnr), "1000001");
  EXPECT_EQ(clerk.text(M::kZahlweg), "U");
  EXPECT_EQ(clerk.text(M::kBudat), "02.03.2026");
  EXPECT_EQ(clerk.text(M::kAmount1), "60,00");
  EXPECT_EQ(clerk.text(M::kRest), "0,00");
  EXPECT_EQ(d->statementRows()[0].state, "N") << "not booked before the clerk saves";

  // Cancelled: nothing booked, the row stays open.
  clerk.command(fw::USR_CANCEL);
  EXPECT_EQ(d->statementRows()[0].state, "N");
  EXPECT_TRUE(rows("JOURNAL", "1000001").empty());

  // Again, and saved: the payment is in the journal and the row is booked.
  d->userClick(D::kBook);
  deliver();
  ASSERT_EQ(clerk.dlg->mode(), fw::kModeEdit);
  clerk.save();
  EXPECT_EQ(clerk.dlg->mode(), fw::kModeView);
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "0.00");
  auto journal = rows("JOURNAL", "1000001");
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0]["HABEN"], "60.00");
  EXPECT_EQ(journal[0]["ZAHLWEG"], "U");
  EXPECT_EQ(journal[0]["BUCHART"], "01");
  EXPECT_EQ(d->statementRows()[0].state, "J");
}


// A data set of an earlier version: no KTOAUSZ, no ZAHLERKT, and MT940
// without the newer fields. The window does not open; the treasurer is
// told what is missing and how the administrator brings the data set up to
// date (`zevdb upgrade`, tested with the data layer).
class EarlierDataSet : public PaymentDialogs {};

TEST_F(EarlierDataSet, TheStatementBookingNamesWhatIsMissingAndHowToUpgrade) {
  namespace fs = std::filesystem;
  const fs::path data = w.data();
  for (const char* f : {"MT940.DBF", "KTOAUSZ.DBF", "ZAHLERKT.DBF", "ZAHLERKT.CDX"}) fs::remove(data / f);
  auto classic = xbase::FieldListParser::parse(
      "GEBUCHT C 1, BAZ C 1, MITGNR C 12, NAME C 30, VNAME C 25, LS C 1, AUFTRGEBER C 54, KEYNAME C 60, "
              "BUCHTEXT C 27, VZWECK1 C 27, VZWECK2 C 27, VZWECK3 C 27, VZWECK4 C 27, BLZ C 8, KTONR C 12, "
              "AUSZUG C 10, VALUTA D, BUCHDAT D, BETRAG N 9 2, GVC C 3, ZAHLWEG C 1, IMPORT C 60");
  ASSERT_TRUE(classic.isOk());
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    ZEV_ASSERT_OK(session.env().createTable(data / "MT940.DBF", *classic));
  }
  start();
  w.ui.expectMessage("Es fehlen:\r\n  KTOAUSZ.DBF\r\n  ZAHLERKT.DBF\r\n  MT940.DBF: Feld AUSZUG zu schmal (10 statt 20 "
                     "Zeichen)\r\n  MT940.DBF: Feld SH\r\n  MT940.DBF: Feld ART\r\n");
  w.app().openFunction(app::cmd::kBookStatement);
  deliver();
  EXPECT_EQ(dialogNamed<D>("MT940_BUCHEN"), nullptr);
  w.ui.verifyAllAnswersUsed();
  bool named = false;
  for (const auto& e : w.ui.events())
    named = named || e.text.find("zevdb upgrade " + w.app().data().DPFAD) != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace zev::test
