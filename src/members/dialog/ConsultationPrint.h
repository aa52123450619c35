// The print of a member's consultations ("Drucken" in window BERATUNG_M11):
// the print table "LSTBER" + clerk code is made anew with the member's
// header (name, town, membership, insurance, open sum, second person and up
// to 20 owned properties), and the report BERATUNG.RRW (control record 98)
// lists the member's consultations from BERATUNG beside it.
//
//   ConsultationPrint p(ctx, data);
//   auto run = p.print({"1000042", "12", "", true, printer, ""});
//   if (!run && !run.status().message().empty()) show(run.status().message());
//
// A leftover print table that cannot be deleted: "Bitte vorherigen Report
// beenden."; one that cannot be made: the file name + " kann nicht erstellt
// werden."; more than 20 properties: "Mehr als 20 Objekte!" (the first 20
// are printed).
#pragma once

#include <filesystem>
#include <string>

#include "base/Status.h"
#include "data/AppData.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::members {

struct ConsultationPrintRequest {
  std::string mitgnr;
  std::string association;  // ZEVNR
  std::string mandant;      // "" with one mandant
  bool lMieter = true;
  std::string printer;      // the printer chosen; "" the default
  std::string file;         // a PDF or export file instead of the preview ("" none)
};

class ConsultationPrint {
 public:
  static constexpr int kMaxObjects = 20;
  static constexpr const char* kTooManyObjects = "Mehr als 20 Objekte!";

  ConsultationPrint(output::ReportRunContext& ctx, data::AppData& data) : ctx_(ctx), data_(data) {}

  // The run started, or why not: the message for the person, or "" when
  // the report runtime's failure was shown already. `notice` receives
  // "Mehr als 20 Objekte!" when the properties were cut.
  Result<output::ReportRun> print(const ConsultationPrintRequest& r, std::string* notice = nullptr);
  // Fills the print table only (the report's data).
  Status writeTable(const ConsultationPrintRequest& r, std::string* notice = nullptr);
  std::filesystem::path table() const;

 private:
  output::ReportRunContext& ctx_;
  data::AppData& data_;
};

}  // namespace zev::members
