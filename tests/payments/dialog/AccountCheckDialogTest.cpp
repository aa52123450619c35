// The administrator checks the members' accounts against the bank-code
// directory (menu 511, "Überprüfen von Kontodaten"), brings the BICs up to
// date, and loads a new Bundesbank file.
#include <gtest/gtest.h>

#include <fstream>

#include "PaymentDialogFixture.h"
#include "payments/dialog/AccountCheckDialog.h"
#include "support/CommandRun.h"
#include "support/PdfText.h"
#include "support/ShellWorkplace.h"

namespace zev::test {
namespace {

using payments::AccountCheckDialog;
using C = AccountCheckDialog;

class AccountCheck : public PaymentDialogs {
 protected:
  void SetUp() override {
    loadDirectory();
    struct Bank {
      const char* nr;
      const char* blz;
      const char* bic;
      const char* holder;
      const char* rhythm;
    } banks[] = {
        {"1000001", "37040044", "COBADEFFXXX", "Müller & Söhne", "1"},  // in order
        {"1000002", "99999999", "", "Schmidt, Bernd", "0"},          // unknown bank, no debit
        {"1000003", "37040044", "COBADEFF370", "Weber, Clara", "1"},  // stale BIC
        {"1000004", "37040044", "COBADEFFXXX", "Anna@Home", "1"},     // holder the bank refuses
    };
    for (const auto& b : banks) {
      addMember(b.nr, "Mitglied", b.nr);
      appendTyped(w.table("MITGBANK"), {{"MITGNR", b.nr}, {"BLZ", b.blz}, {"BIC", b.bic}, {"KTOINH", b.holder},
                                        {"KTONR", "000532013000"}, {"ZAHLRYMS", b.rhythm},
                                        {"IBANNR", "DE89 3704 0044 0532 0130 00"}});
    }
    // The runtime only needs to start here (no preview window is left
    // open); the list is rendered below.
    reportSetup = [](output::ReportRunContext& c) { c.runtime = "/bin/true"; };
    useLayout("CHECKBLZ.RRW");
    start();
  }
  C* open() {
    w.app().command(app::cmd::kCheckAccounts);
    deliver();
    return dialogNamed<C>("BLZ_PRUEFEN");
  }
  std::vector<TableRow> result() { return readTable(w.table("BLZCHECK")); }
};

TEST_F(AccountCheck, TheRunListsUnknownBanksStaleBicsAndRefusedHolders) {
  C* c = open();
  ASSERT_NE(c, nullptr);
  w.ui.expectMessage("   3 Fehler (ubk. BLZ/BIC) gefunden.");
  c->userClick(C::kStart);
  deliver();
  // "BIC neu" takes the directory's BIC.
  w.ui.answer(fw::Answer::Yes, "BIC Nummern werden an die aktuelle BLZ Tabelle angepasst.");
  w.ui.expectMessage("    1 BIC Nummern geändert.");
  c->userClick(C::kBic);
  deliver();
  EXPECT_EQ(row("MITGBANK", "1000003")["BIC"], "COBADEFFXXX");
  EXPECT_EQ(row("MITGBANK", "1000003")["BANK"], "Commerzbank");

  // The result list, once the dialog let go of it.
  c->userClick(C::kClose);
  deliver();
  auto rows = result();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["MITGNR"], "1000002");
  EXPECT_EQ(rows[0]["BLZALT"], "99999999");
  EXPECT_EQ(rows[0]["LS"], "N");
  EXPECT_EQ(rows[1]["MITGNR"], "1000003");
  EXPECT_EQ(rows[1]["BIC"], "COBADEFF370");
  EXPECT_EQ(rows[1]["LS"], "J");
  EXPECT_EQ(rows[2]["MITGNR"], "1000004");
  EXPECT_EQ(rows[2]["KTOINHOKAY"], "X");

}

TEST_F(AccountCheck, ANewBundesbankFileReplacesTheDirectory) {
  C* c = open();
  ASSERT_NE(c, nullptr);
  std::filesystem::path file = w.data() / "blz_neu.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << directoryLines({"37040044", "10000000", "12030000", "50010517", "76026000"});
  }
  w.ui.answerFile(file);
  w.ui.answer(fw::Answer::Yes, "blz_neu.txt in die ZEVBLZ.DBF übernehmen?");
  w.ui.expectMessage("Neue ZEVBLZ.dbf erstellt.");
  c->userClick(C::kNewDirectory);
  deliver();
  EXPECT_EQ(c->lastLoad().banks, 5u);
  EXPECT_GT(c->lastLoad().branches, 0u);
  EXPECT_EQ(fieldOf(w.table("ZEVBLZ"), "BIC", "BLZ", "12030000"), "BYLADEM1001");

  // The check runs on the new directory: the deleted code 10060198 is gone.
  w.ui.expectMessage("Fehler (ubk. BLZ/BIC) gefunden.");
  c->userClick(C::kStart);
  deliver();
}

// "Drucken" lists the rows of the check by old bank code with the member's
// name and account; with nothing found there is nothing to print.
TEST_F(AccountCheck, TheListShowsEachFaultyAccountWithItsMember) {
  C* c = open();
  ASSERT_NE(c, nullptr);
  w.ui.expectMessage("Keine alten BLZ gefunden");
  c->userClick(C::kPrint);
  deliver();
  EXPECT_FALSE(std::filesystem::exists(w.data() / "LISTBLZ.DBF"));

  w.ui.expectMessage("   3 Fehler (ubk. BLZ/BIC) gefunden.");
  c->userClick(C::kStart);
  deliver();
  c->userClick(C::kPrint);
  deliver();
  // The list table in the order of the old bank code, and its control record.
  auto rows = readTable(w.data() / "LISTBLZ.DBF");
  ASSERT_EQ(rows.size(), 3u);
  const std::string master = fieldOf(w.table("RRWRUNIN"), "RI_MASTER", "RI_REPORT", "CHECKBLZ.RRW");
  EXPECT_EQ(std::filesystem::path(master).filename(), "LISTBLZ.DBF") << master;
  const std::string order = fieldOf(w.table("RRWRUNIN"), "RI_MINDEX", "RI_REPORT", "CHECKBLZ.RRW");
  EXPECT_NE(order.find("LISTBLZ.CDX,,ILISTBLZ"), std::string::npos) << order;
  EXPECT_EQ(fieldOf(w.table("RRWRUNIN"), "VEREIN", "RI_REPORT", "CHECKBLZ.RRW"), "12");

  // The same control record rendered to a PDF.
  const std::filesystem::path pdf = w.data() / "checkblz.pdf";
  setField(w.table("RRWRUNIN"), "RI_PRINTER", " ", "RI_REPORT", "CHECKBLZ.RRW");
  setField(w.table("RRWRUNIN"), "RI_OUTFILE", pdf.string(), "RI_REPORT", "CHECKBLZ.RRW");
  commandOutput("QT_QPA_PLATFORM=offscreen " + shellQuote(programPath("zevreport").string()) + " " +
                shellQuote((w.data() / "RRWRUNIN.DBF").string()) + " 77 " + shellQuote("/R" + w.data().string()));
  keepPdfPictures(pdf, "kontenpruefung-liste");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Überprüfung der Kontodaten"), std::string::npos) << text;
  // In the order of the bank code: the stale BIC and the refused holder at
  // the Commerzbank, then the unknown code.
  const size_t unknown = text.find("99999999"), stale = text.find("COBADEFF370"), holder = text.find("Anna@Home");
  ASSERT_NE(unknown, std::string::npos) << text;
  ASSERT_NE(stale, std::string::npos) << text;
  ASSERT_NE(holder, std::string::npos) << text;
  EXPECT_LT(stale, unknown);
  EXPECT_NE(text.find("1000002"), std::string::npos);
  EXPECT_NE(text.find("Commerzbank"), std::string::npos) << "the bank of the stale BIC";
  EXPECT_NE(text.find("nicht im Bankleitzahlenverzeichnis"), std::string::npos) << "the unknown code";
  EXPECT_NE(text.find("Anzahl Mitglieder"), std::string::npos);
}

}  // namespace
}  // namespace zev::test
