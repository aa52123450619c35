// One run of the letters dialog, in its two stages. "Start" (build) makes
// the run's control rows in CTRLBRF, one per addressee, under the key
// type + mandant + clerk key; "Kontrollliste" prints them; "Brief" merges
// the text block with every addressee's data into the letter table and
// hands it to the report runtime (preview, PDF, export) or makes one PDF
// per member. Only when the letters were handed over are the write-backs
// done (the confirmation date of a resignation, under the member's record
// lock), the history entries written and the settings remembered.
// PDFs to be sent by e-mail carry their member's address, and the run
// hands them to the mailing through the callback set with setPdfMail().
//
//   LetterRunPlace place{session, ctx, facts, dataDir, workDir, "03", "mueller"};
//   LetterRun run(place, options);
//   run.setConditionFactory(lists::selectionConditionFactory(&ui));
//   LetterResult built = run.build();
//   LetterResult printed = run.print();
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AppFacts.h"
#include "common/HistoryEntries.h"
#include "data/DataSession.h"
#include "letters/dialog/LetterOptions.h"
#include "lists/MemberListRun.h"
#include "output/PdfPerMember.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::letters {

struct LetterRunPlace {
  data::DataSession& session;
  output::ReportRunContext& ctx;
  common::AppFacts facts;
  std::filesystem::path dataDir;
  std::filesystem::path workDir;
  std::string cTabNr;   // the user's running number (letter-table name)
  std::string login;    // the login name (clerk key, RECHTE row)
  std::function<void()> idle;
};

struct LetterResult {
  enum class End { Done, Cancelled, NothingFound, Stopped };
  End end = End::Stopped;
  int64_t read = 0;       // candidates read
  int64_t written = 0;    // control rows made, or letters written
  std::filesystem::path letterTable;
  output::ReportRun report;
  std::vector<std::filesystem::path> pdfs;  // one PDF per member: the files made
  std::vector<std::string> notConfirmed;    // members whose confirmation date could not be written
  size_t confirmed = 0;                     // confirmation dates written
  size_t historyEntries = 0;
  bool ok() const { return end == End::Done; }
};

class LetterRun {
 public:
  LetterRun(LetterRunPlace& place, LetterOptions options);
  ~LetterRun();
  LetterRun(const LetterRun&) = delete;
  LetterRun& operator=(const LetterRun&) = delete;

  void setConditionFactory(lists::ConditionFactory f) { factory_ = std::move(f); }
  // Called every 25 members with the count so far; false cancels.
  void setProgress(std::function<bool(int64_t done, int64_t total)> p) { progress_ = std::move(p); }
  // Called after the PDFs per member were made when they are to be sent
  // by e-mail: the batch (each PDF with its member's address) and the folder.
  using PdfMail = std::function<void(const output::PdfRun&, const std::filesystem::path&)>;
  void setPdfMail(PdfMail f) { pdfMail_ = std::move(f); }

  // "Start": the control rows of the run.
  LetterResult build();
  // "Kontrollliste".
  LetterResult controlList();
  // "Brief".
  LetterResult print();

  // The clerk key of the run: the login name as a sort key (15 characters).
  static std::string clerkKey(const std::string& login);
  // The run's key prefix in CTRLBRF: type + mandant + clerk key.
  std::string runKey() const;
  // The letter table of this user and type ("BRFAU03.DBF").
  std::filesystem::path letterTablePath() const;
  // The letter layout: BRIEFSTD.RRW, or the association's own.
  std::string letterReport() const;

 private:
  struct Tables;
  Ui& ui();
  bool tick(int64_t done, int64_t total);
  Status writeControlRow(Tables& t, xbase::WorkArea& ctrl);
  LetterResult handOver(LetterResult r, bool anyNoHeader);
  void afterSuccess(LetterResult& r);
  const char* orderTag() const;

  LetterRunPlace& place_;
  LetterOptions o_;
  const LetterType& type_;
  lists::ConditionFactory factory_;
  std::function<bool(int64_t, int64_t)> progress_;
  PdfMail pdfMail_;
  bool stop_ = false;
  // Collected while printing, done after a successful hand-over.
  std::vector<std::pair<std::string, Date>> confirmations_;
  std::unique_ptr<common::HistoryEntries> history_;
};

}  // namespace zev::letters
