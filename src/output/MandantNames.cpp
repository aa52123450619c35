#include "output/MandantNames.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/SeekKey.h"
#include "xbase/WorkArea.h"

namespace zev::output {

MandantNames mandantNames(data::AppData& data, const std::vector<std::string>& codes) {
  MandantNames out;
  out.codes = codes.empty() ? std::vector<std::string>{""} : codes;
  xbase::WorkArea* zev = data.oZevstam2 ? data.oZevstam2->area() : nullptr;
  for (const std::string& code : out.codes) {
    std::string name = data.cVnr + code;
    if (zev) {
      auto f = zev->seek(xbase::SeekKey::ofText(utf8ToCp850(data.cVnr + code)));
      if (f.isOk() && *f) {
        auto n = zev->getText("ZEVNAM");
        if (n.isOk()) name = std::string(trim(*n));
      }
    }
    out.names.push_back(name);
  }
  return out;
}

}  // namespace zev::output
