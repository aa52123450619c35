// The prints of the legal-aid proceedings (window BEIHILFE_15): "Verfahren"
// (RBHILFE.RRW, control record 30) lists the proceedings of one member with
// the member's name and address, "Kosten" (RBKOSTEN.RRW, control record 37)
// the costs of every proceeding with their sums. Both read BEIHILFE in
// order IMIBEIHI and find the member in MITGLIED through a relation.
//
//   LegalAidPrint p(ctx, data);
//   auto run = p.print({LegalAidPrint::Kind::Member, "1000042", "24", "", printer, ""});
//   if (!run && !run.status().message().empty()) show(run.status().message());
#pragma once

#include <string>

#include "base/Status.h"
#include "data/AppData.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::members {

class LegalAidPrint {
 public:
  enum class Kind { Member, Costs };
  struct Request {
    Kind kind = Kind::Member;
    std::string mitgnr;       // the member of Kind::Member
    std::string association;  // ZEVNR
    std::string mandant;      // "" with one mandant
    std::string printer;      // the printer chosen; "" the default
    std::string file;         // a PDF or export file instead of the preview ("" none)
  };

  LegalAidPrint(output::ReportRunContext& ctx, data::AppData& data) : ctx_(ctx), data_(data) {}

  static const char* reportOf(Kind kind) { return kind == Kind::Member ? "RBHILFE.RRW" : "RBKOSTEN.RRW"; }

  // The run started, or why not: the message for the person, or "" when
  // the report runtime's failure was shown already.
  Result<output::ReportRun> print(const Request& r);

 private:
  output::ReportRunContext& ctx_;
  data::AppData& data_;
};

}  // namespace zev::members
