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

namespace {

struct AnswerRow {
  std::string message, report;
  int64_t pid = 0;
};

// A message cut to the field's width on a character boundary.
std::string fieldText(const std::string& utf8, size_t width) {
  if (utf8.size() <= width) return utf8;
  size_t n = width;
  while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  return utf8.substr(0, n);
}

// Older answers kept in the table for runs of other workstations.
constexpr size_t kKeptRows = 50;

// The answers of runs other than `pid` now in the table, the newest last.
std::vector<AnswerRow> otherAnswers(Platform& platform, const fs::path& table, int64_t pid) {
  std::vector<AnswerRow> rows;
  if (!platform.exists(table)) return rows;
  xbase::Environment env(platform);
  auto area = env.open(table, readOnlyTable());
  if (!area) return rows;
  for (Status s = (*area)->goTop(); s.isOk() && !(*area)->eof(); s = (*area)->skip(1)) {
    auto p = (*area)->getDecimal("RO_PID");
    if (!p || p->rescaled(0).units() == pid) continue;
    AnswerRow r;
    r.pid = p->rescaled(0).units();
    auto m = (*area)->getText("RO_EMSG");
    auto rep = (*area)->getText("RO_REPORT");
    r.message = m ? *m : std::string();
    r.report = rep ? *rep : std::string();
    rows.push_back(std::move(r));
  }
  if (rows.size() > kKeptRows) rows.erase(rows.begin(), rows.end() - kKeptRows);
  return rows;
}

// Writers of the answer table take turns through a lock file, so that two
// runs answering at the same moment both keep their answer. A lock that
// stays taken for 5 seconds is given up (the answer is written anyway).
std::unique_ptr<File> lockAnswers(Platform& platform, const fs::path& dir) {
  fs::path file = dir / "RRUNOUT.LCK";
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto f = platform.open(file, OpenMode::ReadWrite);
    if (!f) f = platform.open(file, OpenMode::CreateNew);
    if (f && (*f)->lock(0, 1, LockKind::Exclusive, false).isOk()) return std::move(*f);
    platform.sleepMillis(50);
  }
  return nullptr;
}

}  // namespace

Status RunAnswer::write(Platform& platform, const fs::path& dir, int64_t pid, const std::string& report,
                        const std::vector<std::string>& messages) {
  std::unique_ptr<File> turn = lockAnswers(platform, dir);
  std::random_device rd;
  fs::path temp = dir / ("RRUNOUT_" + std::to_string(rd() % 100000000u) + ".DBF");
  fs::path target = platform.resolveCase(dir / kTable);
  std::vector<AnswerRow> rows = otherAnswers(platform, target, pid);
  if (messages.empty()) rows.push_back({"", report, pid});
  for (const auto& m : messages) rows.push_back({m, report, pid});
  ZEV_RETURN_IF_ERROR(xbase::Table::create(platform, temp, answerFields()));
  Status s;
  {
    xbase::Environment env(platform);
    env.setHardCommit(true);
    auto area = env.open(temp, exclusiveTable());
    if (!area) {
      s = area.status();
    } else {
      for (const auto& r : rows) {
        if (!(s = (*area)->appendBlank()).isOk()) break;
        if (!(s = (*area)->putText("RO_EMSG", fieldText(r.message, 254))).isOk()) break;
        if (!(s = (*area)->putText("RO_REPORT", r.report)).isOk()) break;
        if (!(s = (*area)->putDecimal("RO_PID", Decimal::fromInt(r.pid))).isOk()) break;
      }
      Status c = env.closeAll();
      if (s.isOk()) s = c;
    }
  }
  if (s.isOk()) s = platform.rename(temp, target);
  if (!s.isOk()) (void)platform.remove(temp);  // the failed write is reported; the temp file is only a leftover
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
