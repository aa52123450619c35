#include "output/RunAnswer.h"

#include <random>

#include "xbase/Environment.h"

#include "output/OpenModes.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;

std::vector<xbase::FieldDef> answerFields() {
  return {{"RO_EMSG", 'C', 254, 0, 0}, {"RO_REPORT", 'C', 20, 0, 0}, {"RO_PID", 'N', 10, 0, 0}};
}

}  // namespace

Status RunAnswer::write(Platform& platform, const fs::path& dir, int64_t pid, const std::string& report,
                        const std::vector<std::string>& messages) {
  std::random_device rd;
  fs::path temp = dir / ("RRUNOUT_" + std::to_string(rd() % 100000000u) + ".DBF");
  fs::path target = platform.resolveCase(dir / kTable);
  ZEV_RETURN_IF_ERROR(xbase::Table::create(platform, temp, answerFields()));
  Status s;
  {
    xbase::Environment env(platform);
    env.setHardCommit(true);
    auto area = env.open(temp, exclusiveTable());
    if (!area) {
      s = area.status();
    } else {
      std::vector<std::string> rows = messages.empty() ? std::vector<std::string>{""} : messages;
      for (const auto& m : rows) {
        if (!(s = (*area)->appendBlank()).isOk()) break;
        if (!(s = (*area)->putText("RO_EMSG", m.substr(0, 254))).isOk()) break;
        if (!(s = (*area)->putText("RO_REPORT", report)).isOk()) break;
        if (!(s = (*area)->putDecimal("RO_PID", Decimal::fromInt(pid))).isOk()) break;
      }
      Status c = env.closeAll();
      if (s.isOk()) s = c;
    }
  }
  if (s.isOk()) s = platform.rename(temp, target);
  if (!s.isOk()) platform.remove(temp);
  return s;
}

std::optional<std::vector<std::string>> RunAnswer::read(Platform& platform, const fs::path& dir, int64_t pid) {
  fs::path path = platform.resolveCase(dir / kTable);
  if (!platform.exists(path)) return std::nullopt;
  xbase::Environment env(platform);
  auto area = env.open(path, readOnlyTable());
  if (!area) return std::nullopt;
  std::vector<std::string> out;
  bool mine = false;
  for (Status s = (*area)->goTop(); s.isOk() && !(*area)->eof(); s = (*area)->skip(1)) {
    auto p = (*area)->getDecimal("RO_PID");
    if (!p || p->rescaled(0).units() != pid) continue;
    mine = true;
    auto m = (*area)->getText("RO_EMSG");
    std::string text = m ? *m : std::string();
    if (!text.empty()) out.push_back(text);
  }
  if (!mine) return std::nullopt;
  if (out.empty()) out.push_back("");
  return out;
}

}  // namespace zev::output
