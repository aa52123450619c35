// One PDF per member: the rows of a work table are split into one small
// member table per member, one batch job per member writes
// "<member number>.PDF" into the PDF folder, and the program waits for each
// file to be ready. Letters, dunning letters and invoices use it to make
// PDFs for the archive or for e-mail.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "output/ReportRunContext.h"

namespace zev::output {

struct PdfRunRequest {
  std::string report;                  // the layout, e.g. "BRIEFPDF.RRW"
  std::filesystem::path master;        // the work table with the rows of every member
  std::string memberField = "MITGNR";  // the field that holds the member number
  std::filesystem::path folder;        // where the PDFs go
  std::string title;                   // RI_WTITLE
  std::string verein, druP1, druP2, memo, param1, param2, druckdatum;
};

struct MemberPdf {
  std::string memberNumber;
  std::filesystem::path file;
  bool ready = false;
  std::string email;  // MAKEPDF4MAIL: the member's address (EMAILADR)
};

struct PdfRun {
  std::vector<MemberPdf> pdfs;  // in the order of the work table
  std::vector<std::string> messages;  // the runtime's error messages (RRUNOUT)
  int made() const;
};

// FILEREADY: polls every 0.5 s (running the idle routine) until the file can
// be opened exclusively; false when it has not appeared after 40 polls or is
// still busy after 600.
bool waitForFile(ReportRunContext& ctx, const std::filesystem::path& file);
// The same, giving up at once on a missing file when `runEnded` says the
// run that makes it has ended.
bool waitForFile(ReportRunContext& ctx, const std::filesystem::path& file, const std::function<bool()>& runEnded);

// MAKEPDF: the whole batch; fails (with the reason) when the work table
// cannot be read or the batch cannot be started. PDFs that did not appear
// are listed with ready false, the runtime's messages in `messages`.
Result<PdfRun> makePdfs(ReportRunContext& ctx, const PdfRunRequest& request);

// MAKEPDF4MAIL: MAKEPDF, and every PDF gets the e-mail address of its member
// from MITGLIED, for the mail dialog's PDF mode.
Result<PdfRun> makePdfsForMail(ReportRunContext& ctx, const PdfRunRequest& request);

}  // namespace zev::output
