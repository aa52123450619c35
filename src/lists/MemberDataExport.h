// One run of the dialog "Export Daten" (DATENEXPORT, DIALOG_64): the chosen
// fields of the chosen members as lines joined by the separator, written
// as text (Windows or DOS code page, CR LF), as XML (name ending ".XML"),
// as an Excel workbook (".XLS", written as ".xlsx") or a dBASE table
// (".DBF"), the typed values going into the workbook's and table's cells.
// The preview ("Ansicht zur Probe") and a name ending in ".PDF" put the
// lines into the work table DEXPORT and print it with "EXPORTD.RRW"
// through the report runtime.
//
//   ListRunPlace place{session, ctx, facts, dataDir, workDir, "03"};
//   DataExportOptions o;  o.fieldList = "MITGNR;NAME;EIGENTUM->OBJEKT";  o.cFile = "mitglieder.csv";
//   MemberDataExport run(place, o);
//   DataExportResult r = run.start();
//
// The members: the picked numbers, all members in the export order (of the
// chosen mandant where there are several) that the condition keeps, or a
// random sample of those (RandomSample). The clerk is told everything
// through the session's Ui in the program's words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lists/DataExportColumns.h"
#include "lists/ListOptions.h"
#include "lists/MemberListRun.h"
#include "output/ExportTable.h"
#include "output/ReportRuns.h"
#include "xbase/WorkArea.h"

namespace zev::lists {

struct DataExportOptions {
  std::string mandant;                 // header 112
  ListOrder order = ListOrder::Number; // 1010 .. 1013
  bool ansi = true;                    // 1025 "Windows-Zeichensatz (ANSI)"
  bool padded = true;                  // 1030 "Datenfelder mit Leerzeichen auffüllen"
  std::string separator = ";";         // 1021
  std::string cFile;                   // 1023
  std::string fieldList;               // 3003
  // ReturnedDebits: the members of the returned debits picked, in aMitglieder.
  enum class Members { Picked, ReturnedDebits, Condition, Random };
  Members members = Members::Condition;  // 2031/2032, 2033, 2034, 2035
  std::vector<std::string> aMitglieder;  // picked member numbers
  std::string cCondition;
  size_t randomCount = 0;                // 2037: 0 = every qualifying member
  bool preview = false;                  // 1042 "Ansicht zur Probe" (else 1041 "Daten exportieren")
  std::string printer;                   // 1050, the preview's printer
};

struct DataExportResult {
  enum class End { Done, Cancelled, NothingFound, Stopped };
  End end = End::Stopped;
  int64_t lines = 0;              // export lines without the header
  size_t missing = 0;             // the random sample's shortfall
  std::filesystem::path file;     // the file written
  std::vector<std::string> exported;  // member numbers, in the order written
  std::filesystem::path previewTable;  // DEXPORT, when the lines went to the layout
  output::ReportRun report;           // the runtime's run for the preview or the PDF
  bool ok() const { return end == End::Done; }
};

class MemberDataExport {
 public:
  MemberDataExport(ListRunPlace& place, DataExportOptions options);
  ~MemberDataExport();
  MemberDataExport(const MemberDataExport&) = delete;
  MemberDataExport& operator=(const MemberDataExport&) = delete;

  // Progress over the members: called every 50 members; false cancels.
  void setProgress(std::function<bool(int64_t done, int64_t total)> p) { progress_ = std::move(p); }
  // The salutation of the member (second = the second person's) for
  // XANREDE and XANREDE2; without it those columns stay blank.
  void setSalutation(std::function<std::string(xbase::WorkArea& member, bool second)> f) { salutation_ = std::move(f); }
  // How an IBAN is shown (the association may ask for it masked); as it is without it.
  void setIbanShown(std::function<std::string(const std::string& field, const std::string& iban)> f) {
    ibanShown_ = std::move(f);
  }
  void setRandomSeed(uint64_t seed) { seed_ = seed; }

  DataExportResult start();

  // What the run built: the lines (header first, UTF-8) and the typed table.
  const std::vector<std::string>& lines() const { return lines_; }
  const output::ExportTable& table() const { return table_; }
  const std::vector<DataExportColumn>& columns() const { return columns_; }

 private:
  struct Tables;
  Ui& ui();
  Status openTables(const std::vector<FieldListEntry>& entries);
  void closeTables();
  Result<int> maxProperties();
  Status positionRelated(const std::string& mitgnr);
  Status addMember();
  Result<bool> qualifies();
  bool tick(int64_t done, int64_t total);
  Status writeFile(DataExportResult& r);
  Status fillPreviewTable(const std::filesystem::path& file);
  Status printLayout(DataExportResult& r, bool pdf);

  ListRunPlace& place_;
  DataExportOptions o_;
  std::unique_ptr<Tables> t_;
  ListCondition cond_;
  std::vector<DataExportColumn> columns_;
  std::vector<std::string> lines_;
  output::ExportTable table_;
  std::function<bool(int64_t, int64_t)> progress_;
  std::function<std::string(xbase::WorkArea&, bool)> salutation_;
  std::function<std::string(const std::string&, const std::string&)> ibanShown_;
  uint64_t seed_ = std::random_device{}();
  bool stop_ = false;
};

}  // namespace zev::lists
