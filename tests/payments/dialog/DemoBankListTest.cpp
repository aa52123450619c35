// The bank list of a real run on the demo data set of 2,000 members, as the
// treasurer takes it to the bank beside the file: rendered by the report
// runtime as PDF and read back: every debit once, the headers on every
// page, and the total the same as the file's control sum.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <regex>

#include "data/DataSession.h"
#include "output/ReportRunContext.h"
#include "payments/debit/DebitDataSet.h"
#include "payments/debit/DebitRun.h"
#include "payments/dialog/DebitListPrinting.h"
#include "support/CommandRun.h"
#include "support/GermanAmount.h"
#include "support/PdfText.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using namespace payments::debit;

const Date kToday = Date::fromYmd(2026, 3, 2);

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

TEST(DemoBankList, TheBankListOfAQuarterOnTwoThousandMembers) {
  TempDir dir{"zevbankliste"};
  auto made = runShell(shellQuote(programPath("zevdb").string()) + " demo " + shellQuote(dir.path().string()) +
                       " --mitglieder 2000 --datum 02.03.2026");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto opened = DebitDataSet::open(session.env(), dir.path());
  ASSERT_TRUE(opened.isOk()) << opened.status().message();
  DebitDataSet set = *opened;
  // The year's dues open again for the members paying by debit, mandates renewed in 2025.
  xbase::WorkArea& m = *set.mitglied;
  ZEV_ASSERT_OK(m.lockFile());
  for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip(1)) {
    if (!m.getLogical("LASTS").valueOr(false) || !m.getDate("ENDEM").valueOr(Date()).isEmpty()) continue;
    ZEV_ASSERT_OK(m.putMoney("OBTRG", m.getMoney("BTRG").valueOr(Money())));
    ZEV_ASSERT_OK(m.flush());
  }
  ZEV_ASSERT_OK(m.commit());
  ZEV_ASSERT_OK(m.unlockAll());
  xbase::WorkArea& bank = *set.mitgbank;
  ZEV_ASSERT_OK(bank.lockFile());
  for (Status s = bank.goTop(); s.isOk() && !bank.eof(); s = bank.skip(1)) {
    ZEV_ASSERT_OK(bank.putDate("MANDATDAT", Date::fromYmd(2025, 1, 15)));
    ZEV_ASSERT_OK(bank.flush());
  }
  ZEV_ASSERT_OK(bank.commit());
  ZEV_ASSERT_OK(bank.unlockAll());

  DebitRunRequest r;
  r.slot = "A";
  r.settings.year = 2026;
  r.settings.quarter = 2;
  r.settings.accountingYear = 2026;
  r.settings.variant = set.settings()->variant;
  r.dueDate = Date::fromYmd(2026, 4, 2);
  r.fileName = dir.path() / "Lastschrift.xml";
  r.testRun = false;
  r.clerk = "DE";
  r.association = "12";
  r.today = kToday;
  r.createdUtc = DateTime{kToday, 9 * 3600, 0};
  auto t = set.tables();
  auto run = createDebitRun(Platform::system(), t, r, common::BulkRun({.progressEvery = 100}));
  ASSERT_TRUE(run.isOk()) << run.status().message();
  ASSERT_TRUE(run->filesWritten) << run->message;

  output::ReportRunContext ctx(session);
  ctx.dataDir = dir.path();
  ctx.workDir = dir.path() / "temp";
  fs::create_directories(ctx.workDir);
  ctx.runtime = fs::absolute(programPath("zevreport"));
  ctx.windowFolder = dir.path() / "fenster";
  ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", ctx.windowFolder.string()}};
  ctx.cSb = "DE";
  payments::DebitListRequest list;
  list.association = "12";
  list.slot = "A";
  list.order = BankListOrder::ByName;
  const fs::path pdf = dir.path() / "bankliste.pdf";
  list.file = pdf.string();
  payments::DebitListPrinting printing(ctx, t);
  auto started = printing.bankList(list);
  ASSERT_TRUE(started.isOk()) << started.status().message();
  ASSERT_GT(started->pid, 0);
  auto rc = Platform::system().waitProcess(started->pid);
  ASSERT_TRUE(rc.isOk());
  ASSERT_EQ(*rc, 0);
  keepPdfPictures(pdf, "direct-debit-bank-list-demo");

  const std::string text = pdfText(pdf);
  const int pages = pdfPages(pdf);
  ASSERT_GT(pages, 1) << text.substr(0, 2000);
  EXPECT_EQ(countOf(text, "LS Bankliste Fach A"), pages) << "the header on every page";
  EXPECT_EQ(countOf(text, "Kontoinhaber"), pages);
  // Every debit one line: the debtor's IBAN (written without blanks) once per debit.
  const std::regex iban("[A-Z]{2}[0-9]{2}[0-9A-Z]{12,30}");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), iban), std::sregex_iterator()), run->debits);
  std::smatch count;
  ASSERT_TRUE(std::regex_search(text, count, std::regex("Anzahl Lastschriften\\s+([0-9.]+)")));
  std::string n = count[1];
  n.erase(std::remove(n.begin(), n.end(), '.'), n.end());
  EXPECT_EQ(std::stoi(n), run->debits);
  EXPECT_NE(text.find("Gesamtbetrag"), std::string::npos);
  EXPECT_NE(text.find(germanAmount(run->total) + " €"), std::string::npos) << germanAmount(run->total);
}

}  // namespace
}  // namespace zev::test
