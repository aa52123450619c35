// The prints of the comparison run of owned properties: "VWOHNUNG.RRW"
// (control record 62, the address objects compared, button "O.Vergleich")
// and "VERGLWHG.RRW" (control record 99, the flats compared, button
// "V.Wohnung") over the work table WOHNUNG the run filled.
//
//   PropertyComparisonPrint p(ctx, data);
//   auto run = p.print({PropertyComparisonPrint::Kind::Flats, "12", "", true, "WFLAECHE > 80", today});
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Status.h"
#include "data/AppData.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"

namespace zev::members {

class PropertyComparisonPrint {
 public:
  enum class Kind { Objects, Flats };
  struct Request {
    Kind kind = Kind::Flats;
    std::string association;  // ZEVNR
    std::string mandant;      // "" with one mandant
    bool showMember = true;   // "Im Ausdruck Mitglieds-Nr. zeigen "
    std::string condition;    // printed as the condition of the run
    Date today;
    std::string file;         // a PDF instead of the preview ("" none)
  };

  PropertyComparisonPrint(output::ReportRunContext& ctx, data::AppData& data) : ctx_(ctx), data_(data) {}

  static const char* reportOf(Kind k) { return k == Kind::Objects ? "VWOHNUNG.RRW" : "VERGLWHG.RRW"; }

  Result<output::ReportRun> print(const Request& r);

 private:
  output::ReportRunContext& ctx_;
  data::AppData& data_;
};

}  // namespace zev::members
