// The treasurer of the demo association at the end of 2026: a first
// reminder up to December and a dues invoice up to June over the demo data
// set. The control rows, the expected transfers and the journal agree with
// the run's sums; the letters come out as one PDF and as one PDF per
// member, and every QR code on them reads back as the transfer it stands for.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BulkRun.h"
#include "data/SharedTable.h"
#include "demo/DemoDataSet.h"
#include "output/PdfPerMember.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "payments/ExpectedPayments.h"
#include "payments/dunning/DunningLetters.h"
#include "payments/dunning/DunningRun.h"
#include "support/NewDataSet.h"
#include "support/PdfText.h"
#include "support/QrCodes.h"
#include "support/ScriptedUi.h"
#include "support/ShellWorkplace.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using namespace payments::dunning;

class DemoDunning : public ::testing::Test {
 protected:
  void SetUp() override {
    demo::DemoOptions o;
    o.members = 40;
    o.today = today;
    o.passwordIterations = 1000;
    auto made = demo::DemoDataSet::create(session, deliveredSchema(), fs::path(ZEV_SOURCE_DIR) / "datasets", data, o);
    ASSERT_TRUE(made.isOk()) << made.status().message();
    appendRow(data / "TEXTSTND.DBF",
              {{"TXTNR", "MA1"}, {"TITEL", "Erinnerung"},
               {"TEXT", "#Anrede\r\n\r\nnach unseren Unterlagen sind bis #Zeit noch #Betrag EUR offen. Bitte "
                        "überweisen Sie den Betrag mit der Referenz #REFNR.\r\n\r\nMit freundlichen Grüßen\r\n"}});
    facts.cVnr = o.verein;
    facts.cSb = "DM";
    facts.cUserid = o.user;
    facts.cMDT = {""};
    facts.sMitpic = "9999999";
    fs::create_directories(work);
  }

  xbase::WorkArea& table(const std::string& name) {
    auto t = data::SharedTable::open(session, (data / (name + ".DBF")).string());
    EXPECT_TRUE(t->lOK) << name;
    open.push_back(t);
    return *t->area();
  }
  DunningTables tables() {
    return {table("MITGLIED"), table("RECHTSCH"), table("MITGBANK"), table("CONTROL"), table("BAZ"), table("JOURNAL")};
  }

  DunningRequest request(const std::string& code, int month) {
    DunningRequest r;
    r.runCode = code;
    r.settings.month = month;
    r.settings.year = 2026;
    r.settings.accountingYear = 2026;
    r.settings.invoice = code[1] == 'R';
    r.settings.fees = !r.settings.invoice;
    r.fee = r.settings.invoice ? Money() : Money::fromCents(250);
    r.rememberTransfers = true;
    r.correctDebitFlag = [](const std::string&) { return false; };
    r.clerk = "DM";
    r.today = today;
    return r;
  }

  DunningRunResult run(const DunningRequest& r) {
    auto t = tables();
    auto result = createDunningRun(ui, facts, t, r, common::BulkRun({.progressEvery = 10, .keyField = "MITGNR"}));
    EXPECT_TRUE(result.isOk()) << result.status().message();
    return result.isOk() ? *result : DunningRunResult{};
  }

  // The sums a treasurer compares: the control list, the expected transfers
  // of its reference numbers, and the fees of today in the journal.
  struct Sums {
    int rows = 0;
    Money control, expected, fees;
  };
  Sums sums(const std::string& code) {
    Sums s;
    xbase::WorkArea& c = table("CONTROL");
    payments::ExpectedPayments baz(table("BAZ"));
    EXPECT_TRUE(c.setOrder(0).isOk());
    for (Status st = c.goTop(); st.isOk() && !c.eof(); st = c.skip(1)) {
      if (trim(c.getText("LAUFNR").valueOr("")) != code) continue;
      ++s.rows;
      s.control += c.getMoney("ALLSUM").valueOr(Money());
      auto e = baz.findOpen(std::string(trim(c.getText("REFNR").valueOr(""))));
      if (e.isOk() && *e) s.expected += (*e)->total();
    }
    xbase::WorkArea& j = table("JOURNAL");
    EXPECT_TRUE(j.setOrder(0).isOk());
    for (Status st = j.goTop(); st.isOk() && !j.eof(); st = j.skip(1))
      if (j.getText("BUCHART").valueOr("") == "05" && j.getDate("BUDAT").valueOr(Date()) == today &&
          j.getText("BUTEXT").valueOr("") == "MAHNGEBÜHR")
        s.fees -= j.getMoney("SOLL").valueOr(Money());
    return s;
  }

  // The QR texts of the letter table, in its order, by member.
  std::vector<std::pair<std::string, std::string>> letterCodes(const fs::path& table) {
    std::vector<std::pair<std::string, std::string>> out;
    auto a = session.env().open(table);
    EXPECT_TRUE(a.isOk());
    if (!a.isOk()) return out;
    for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip(1))
      out.emplace_back(std::string(trim((*a)->getText("MITGNR").valueOr(""))), (*a)->getText("GIROCODE").valueOr(""));
    (void)session.env().close(*a);
    return out;
  }

  Date today = Date::fromYmd(2026, 12, 13);
  TempDir dir{"zevdemomahnung"};
  fs::path data = dir.path() / "demo";
  fs::path work = dir.path() / "arbeit";
  ScriptedUi ui;
  data::DataSession session{Platform::system(), ui};
  common::AppFacts facts;
  std::vector<data::SharedTable::Ptr> open;
};

TEST_F(DemoDunning, ReminderUpToDecemberWithLettersAndQrCodes) {
  // Nobody paying by transfer has paid this year's dues yet.
  xbase::WorkArea& m = table("MITGLIED");
  ZEV_ASSERT_OK(m.lockFile());
  for (Status st = m.goTop(); st.isOk() && !m.eof(); st = m.skip())
    if (!m.getLogical("LASTS").valueOr(true)) {
      ZEV_ASSERT_OK(m.putMoney("OBTRG", m.getMoney("BTRG").valueOr(Money())));
      ZEV_ASSERT_OK(m.flush());
    }
  ZEV_ASSERT_OK(m.commit());
  ZEV_ASSERT_OK(m.unlockAll());
  const DunningRunResult r = run(request("1M", 12));
  EXPECT_EQ(r.message, "Mahnungs-/Rechnungslauf fertig.");
  ASSERT_GT(r.rows, 3);
  const Sums s = sums("1M");
  EXPECT_EQ(s.rows, r.rows);
  EXPECT_EQ(s.control, r.total);
  EXPECT_EQ(s.expected, r.total);
  EXPECT_EQ(s.fees, Money::fromCents(250) * r.rows);
  EXPECT_EQ(s.fees, r.fees);

  DunningLetterRequest lr;
  lr.runCode = "1M";
  lr.textBlock = "MA1";
  lr.printDate = today;
  lr.vnr = facts.cVnr;
  lr.login = facts.cUserid;
  lr.clerkCode = facts.cSb;
  lr.dataDir = data;
  lr.letterTable = work / "MAHNA401.DBF";
  auto written = writeDunningLetters(session, lr);
  ASSERT_TRUE(written.isOk()) << written.status().message();
  EXPECT_EQ(written->letters, r.rows);
  const auto codes = letterCodes(lr.letterTable);
  ASSERT_EQ(static_cast<int>(codes.size()), r.rows);
  for (const auto& [nr, code] : codes) {
    SCOPED_TRACE(nr);
    EXPECT_EQ(code.substr(0, 14), "BCD\n002\n1\nSCT\n");
    EXPECT_NE(code.find("\nMieterverein am Rhein e.V.\nDE"), std::string::npos) << code;
    EXPECT_NE(code.find(" Mitglied " + nr), std::string::npos) << code;
  }

  output::ReportRunContext ctx(session);
  ctx.dataDir = data;
  ctx.workDir = work;
  ctx.runtime = fs::absolute(programPath("zevreport"));
  ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
  ctx.cSb = "DM";
  ctx.cTabNr = "01";

  // All letters as one PDF.
  const fs::path all = dir.path() / "mahnungen.pdf";
  output::ReportRequest req;
  req.report = "MAHNA4.RRW";
  req.values = {{"RI_MASTER", lr.letterTable.string()}, {"RI_PRINTER", std::string()},
                {"RI_OUTFILE", all.string()}, {"RI_MEMO", std::string()}, {"VEREIN", facts.cVnr + " "},
                {"DRU_P1", today.toGerman()}, {"RI_WTITLE", std::string("Mahnung")}};
  auto started = output::runReport(ctx, req);
  ASSERT_TRUE(started.isOk()) << started.status().message();
  auto rc = session.platform().waitProcess(started->pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0);
  EXPECT_GE(pdfPages(all), r.rows);
  std::vector<std::string> expected;
  for (const auto& [nr, code] : codes) expected.push_back(code);
  EXPECT_EQ(qrCodesInPdf(all), expected);

  // One PDF per member: each with its own code.
  output::PdfRunRequest each;
  each.report = "MAHNA4OG.RRW";
  each.master = lr.letterTable;
  each.folder = dir.path() / "pdf";
  fs::create_directories(each.folder);
  each.title = "Mahnung als PDF";
  each.verein = facts.cVnr + " ";
  each.druP1 = today.toGerman();
  auto pdfs = output::makePdfs(ctx, each);
  ASSERT_TRUE(pdfs.isOk()) << pdfs.status().message();
  ASSERT_EQ(pdfs->made(), r.rows);
  for (size_t i = 0; i < pdfs->pdfs.size(); ++i) {
    const auto& pdf = pdfs->pdfs[i];
    SCOPED_TRACE(pdf.memberNumber);
    EXPECT_EQ(pdf.memberNumber, codes[i].first);
    EXPECT_EQ(qrCodesInPdf(pdf.file), std::vector<std::string>{codes[i].second});
    // Only the open items there are: no empty lines with 0,00 € below them,
    // and a short letter keeps its slip on its one page.
    const std::string text = pdfText(pdf.file);
    EXPECT_EQ(text.find(" 0,00 €"), std::string::npos) << text;
    EXPECT_EQ(pdfPages(pdf.file), 1);
  }
  // The first member's letter, to look at and for the documentation.
  keepPdfPictures(pdfs->pdfs.front().file, "dunning-letter");
}

TEST_F(DemoDunning, InvoiceUpToJune) {
  const DunningRunResult r = run(request("1R", 6));
  ASSERT_GT(r.rows, 3);
  const Sums s = sums("1R");
  EXPECT_EQ(s.rows, r.rows);
  EXPECT_EQ(s.control, r.total);
  EXPECT_EQ(s.expected, r.total);
  EXPECT_EQ(s.fees, Money());
}

}  // namespace
}  // namespace zev::test
