// Letters as one PDF per member: the batch of the runtime writes
// "<member number>.PDF" for every member of the letter table.
#include <gtest/gtest.h>

#include "OutputTestSupport.h"
#include <fstream>

#include "output/PdfPerMember.h"
#include "xbase/StandardIndexes.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;

struct Letter {
  const char* mitgnr;
  const char* address;
  const char* text;
  const char* noheader = "";  // "!noheader!": paper with a printed head
};

fs::path writeLetters(OutputWorkplace& w, const std::vector<Letter>& letters) {
  fs::path file = w.work / "BRFSE03.DBF";
  std::vector<xbase::FieldDef> f = {{"MITGNR", 'C', 12, 0, 0},    {"USERID", 'C', 10, 0, 0},
                                    {"USERNAME", 'C', 30, 0, 0},  {"USEREMAIL", 'C', 80, 0, 0},
                                    {"NOHEADER", 'C', 10, 0, 0},  {"INFONR", 'C', 3, 0, 0},
                                    {"ANSCHRIFT", 'M', 10, 0, 0}, {"TEXTBLOCK", 'M', 10, 0, 0}};
  EXPECT_TRUE(xbase::Table::create(w.platform, file, f).isOk());
  xbase::Environment env(w.platform);
  auto a = env.open(file, {.exclusive = true, .openStructuralIndex = false});
  EXPECT_TRUE(a.isOk());
  for (const auto& l : letters) {
    EXPECT_TRUE((*a)->appendBlank().isOk());
    EXPECT_TRUE((*a)->putText("MITGNR", l.mitgnr).isOk());
    EXPECT_TRUE((*a)->putText("USERNAME", "Maria Ullrich").isOk());
    EXPECT_TRUE((*a)->putText("INFONR", "ISE").isOk());
    EXPECT_TRUE((*a)->putText("ANSCHRIFT", l.address).isOk());
    EXPECT_TRUE((*a)->putText("TEXTBLOCK", l.text).isOk());
    EXPECT_TRUE((*a)->putText("NOHEADER", l.noheader).isOk());
  }
  EXPECT_TRUE(env.closeAll().isOk());
  return file;
}

void addMember(OutputWorkplace& w, const std::string& nr, const std::string& name, const std::string& mail) {
  xbase::Environment env(w.platform);
  xbase::StandardIndexes::install(env);
  auto a = env.open(w.data / "MITGLIED.DBF");
  ASSERT_TRUE(a.isOk());
  ZEV_ASSERT_OK((*a)->appendBlank());
  ZEV_ASSERT_OK((*a)->putText("MITGNR", nr));
  ZEV_ASSERT_OK((*a)->putText("NAME", name));
  ZEV_ASSERT_OK((*a)->putText("EMAILADR", mail));
  ZEV_ASSERT_OK(env.closeAll());
}

TEST(PdfPerMember, EveryMemberGetsOwnPdfWithOwnLetters) {
  OutputWorkplace w;
  fs::path letters = writeLetters(
      w, {{"1000123", "Herrn\r\nJürgen Müller\r\nHauptstraße 5\r\n50667 Köln", "Sehr geehrter Herr Müller,\r\nIhr Beitrag für 2026 beträgt 96,00 \\E_RR\\."},
          {"1000456", "Frau\r\nÄnne Weiß\r\nAm Mühlbach 2\r\n80331 München", "Sehr geehrte Frau Weiß,\r\nerster Brief."},
          {"1000456", "Frau\r\nÄnne Weiß\r\nAm Mühlbach 2\r\n80331 München", "Sehr geehrte Frau Weiß,\r\nzweiter Brief."},
          {"1000789", "Herrn\r\nBjörn Groß\r\nRosenweg 9\r\n23552 Lübeck", "Sehr geehrter Herr Groß,\r\nhallo.", "!noheader!"}});
  addMember(w, "1000123", "Müller", "j.mueller@example.org");
  addMember(w, "1000789", "Groß", "");
  output::PdfRunRequest req;
  req.report = "BRIEFPDF.RRW";
  req.master = letters;
  req.folder = w.dir / "pdf";
  req.title = "Brief als PDF";
  req.verein = "12";
  req.druP1 = "02.03.2026";
  auto run = output::makePdfsForMail(*w.ctx, req);
  ASSERT_TRUE(run.isOk()) << run.status().message();
  ASSERT_EQ(run->pdfs.size(), 3u);
  EXPECT_EQ(run->made(), 3);
  EXPECT_EQ(run->pdfs[0].file, w.dir / "pdf" / "1000123.PDF");
  EXPECT_EQ(run->pdfs[0].email, "j.mueller@example.org");
  EXPECT_EQ(run->pdfs[1].memberNumber, "1000456");
  EXPECT_EQ(run->pdfs[1].email, "") << "no member record";
  EXPECT_EQ(run->pdfs[2].email, "");

  std::string first = pdfText(run->pdfs[0].file);
  EXPECT_NE(first.find("Jürgen Müller"), std::string::npos) << first;
  EXPECT_NE(first.find("96,00 €"), std::string::npos) << first;
  EXPECT_EQ(first.find("Weiß"), std::string::npos);
  EXPECT_NE(first.find("Mieterverein Musterstadt e.V."), std::string::npos);
  EXPECT_EQ(first.find(", ,"), std::string::npos) << "no separators for the association's empty address";
  EXPECT_EQ(first.find("· ·"), std::string::npos);
  std::string third = pdfText(run->pdfs[2].file);
  EXPECT_NE(third.find("Björn Groß"), std::string::npos) << third;
  EXPECT_EQ(third.find("Mieterverein Musterstadt e.V."), std::string::npos) << "printed head: no letterhead";
  EXPECT_EQ(third.find("noheader"), std::string::npos);
  std::string second = pdfText(run->pdfs[1].file);
  EXPECT_EQ(pdfPages(run->pdfs[1].file), 2) << "two letters, each on its own page";
  EXPECT_NE(second.find("erster Brief"), std::string::npos);
  EXPECT_NE(second.find("zweiter Brief"), std::string::npos);
  EXPECT_EQ(second.find("Müller"), std::string::npos);
  keepPdfPictures(run->pdfs[0].file, "zevreport-brief");
  // The member tables of the batch are gone again.
  for (const auto& e : fs::directory_iterator(w.work))
    EXPECT_EQ(e.path().filename().string().rfind("PDF_", 0), std::string::npos) << e.path();
}

// A batch that cannot make its PDFs ends with its answer; the program
// stops waiting then and has the runtime's message.
TEST(PdfPerMember, AFailedBatchIsNotWaitedForAndTellsWhy) {
  OutputWorkplace w;
  fs::path letters = writeLetters(w, {{"1000123", "Herrn\r\nJürgen Müller", "Text"},
                                      {"1000456", "Frau\r\nÄnne Weiß", "Text"}});
  output::PdfRunRequest req;
  req.report = "FEHLT.RRW";
  req.master = letters;
  req.folder = w.dir / "pdf";
  auto run = output::makePdfs(*w.ctx, req);
  ASSERT_TRUE(run.isOk()) << run.status().message();
  EXPECT_EQ(run->made(), 0);
  ASSERT_EQ(run->pdfs.size(), 2u);
  EXPECT_EQ(run->messages, (std::vector<std::string>{"FEHLT.RRW: Reportdatei >FEHLT.RRW< fehlt.",
                                                     "FEHLT.RRW: Reportdatei >FEHLT.RRW< fehlt."}));
}

TEST(PdfPerMember, AFileThatNeverAppearsIsNotReady) {
  OutputWorkplace w;
  w.platform.clockDivisor = 1;
  int idles = 0;
  w.ctx->idle = [&] { ++idles; };
  // 40 polls of half a second: the test waits 20 seconds of the platform's
  // time, which a stepping sleep makes short.
  class FastSleep : public OutputPlatform {
   public:
    void sleepMillis(int) override {}
  };
  FastSleep fast;
  data::DataSession session(fast, w.ui);
  output::ReportRunContext ctx(session);
  ctx.idle = w.ctx->idle;
  EXPECT_FALSE(output::waitForFile(ctx, w.dir / "nie.pdf"));
  EXPECT_EQ(idles, 40);
  std::ofstream(w.dir / "da.pdf") << "%PDF";
  EXPECT_TRUE(output::waitForFile(ctx, w.dir / "da.pdf"));
}

}  // namespace
}  // namespace zev::test
