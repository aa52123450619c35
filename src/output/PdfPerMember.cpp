#include "output/PdfPerMember.h"

#include <map>
#include <optional>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "output/ControlRecord.h"
#include "output/OutputChoice.h"
#include "output/ReportRuns.h"
#include "output/RunAnswer.h"
#include "xbase/Environment.h"
#include "xbase/StandardIndexes.h"

#include "output/OpenModes.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;

// A member number as part of a file name: blanks trimmed, characters that
// separate folders or confuse shells replaced.
std::string fileNamePart(std::string_view number) {
  std::string s(trim(number));
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        c == ' ')
      c = '_';
  return s;
}

void sleepIdle(ReportRunContext& ctx, int ms) {
  if (ctx.idle) ctx.idle();
  ctx.platform().sleepMillis(ms);
}

struct MemberRows {
  std::string number;  // UTF-8
  std::vector<uint32_t> records;
};

// The member tables: one per member with the master's fields and that
// member's rows, as stored (memos included).
Result<std::vector<fs::path>> writeMemberTables(ReportRunContext& ctx, const PdfRunRequest& req,
                                                std::vector<MemberRows>& members) {
  Platform& p = ctx.platform();
  xbase::Environment env(p);
  auto src = env.open(req.master, readOnlyTable());
  if (!src) return src.status();
  xbase::WorkArea& m = **src;
  if (m.fieldIndex(req.memberField) < 0)
    return Status::invalid("Feld " + req.memberField + " fehlt in " + req.master.filename().string());
  std::map<std::string, size_t> index;
  for (Status s = m.goTop(); !m.eof(); s = m.skip(1)) {
    if (!s.isOk()) return s;
    auto nr = m.getText(req.memberField);
    if (!nr) return nr.status();
    std::string key(trim(*nr));
    if (key.empty()) continue;
    auto [it, added] = index.emplace(key, members.size());
    if (added) members.push_back({key, {}});
    members[it->second].records.push_back(m.recNo());
  }
  std::vector<xbase::FieldDef> fields = m.fieldDefs();
  std::vector<fs::path> tables;
  ZEV_RETURN_IF_ERROR(p.createDirectories(ctx.jobDir()));
  for (const auto& member : members) {
    fs::path t = ctx.jobDir() / ("PDF_" + fileNamePart(member.number) + ".DBF");
    for (fs::path old : {t, xbase::Table::memoPathFor(t, xbase::MemoKind::Fpt)})
      if (p.exists(old)) ZEV_RETURN_IF_ERROR(p.remove(old));
    ZEV_RETURN_IF_ERROR(xbase::Table::create(p, t, fields));
    auto dst = env.open(t, exclusiveTable());
    if (!dst) return dst.status();
    for (uint32_t r : member.records) {
      ZEV_RETURN_IF_ERROR(m.goTo(r));
      ZEV_RETURN_IF_ERROR((*dst)->appendBlank());
      for (size_t f = 0; f < fields.size(); ++f) {
        auto raw = m.getRaw(static_cast<int>(f));
        if (!raw) return raw.status();
        ZEV_RETURN_IF_ERROR((*dst)->putRaw(static_cast<int>(f), *raw));
      }
    }
    ZEV_RETURN_IF_ERROR(env.close(*dst));
    tables.push_back(t);
  }
  return tables;
}

}  // namespace

int PdfRun::made() const {
  int n = 0;
  for (const auto& p : pdfs) n += p.ready ? 1 : 0;
  return n;
}

bool waitForFile(ReportRunContext& ctx, const fs::path& file) { return waitForFile(ctx, file, {}); }

bool waitForFile(ReportRunContext& ctx, const fs::path& file, const std::function<bool()>& runEnded) {
  Platform& p = ctx.platform();
  for (int poll = 0; poll < 600; ++poll) {
    bool ended = runEnded && runEnded();
    if (p.exists(file)) {
      auto f = p.open(file, OpenMode::ReadOnly);
      if (f && (*f)->shareLock(LockKind::Exclusive).isOk()) return true;
    } else if (poll >= 40 || ended) {
      return false;
    }
    sleepIdle(ctx, 500);
  }
  return false;
}

Result<PdfRun> makePdfs(ReportRunContext& ctx, const PdfRunRequest& req) {
  Platform& p = ctx.platform();
  std::vector<MemberRows> members;
  auto tables = writeMemberTables(ctx, req, members);
  if (!tables) return tables.status();
  ZEV_RETURN_IF_ERROR(p.createDirectories(req.folder));
  PdfRun run;
  std::vector<ControlRecord> jobs;
  for (size_t i = 0; i < members.size(); ++i) {
    MemberPdf pdf;
    pdf.memberNumber = members[i].number;
    pdf.file = req.folder / (fileNamePart(members[i].number) + ".PDF");
    if (p.exists(pdf.file)) ZEV_RETURN_IF_ERROR(p.remove(pdf.file));
    ControlRecord job;
    job.RI_REPORT = req.report;
    job.RI_MASTER = (*tables)[i].string();
    job.RI_OUTFILE = pdf.file.string();
    job.RI_PRINTER = " ";
    job.RI_WPTR = kPdfPrinter;
    job.RI_WTITLE = req.title;
    job.VEREIN = req.verein;
    job.DRU_P1 = req.druP1;
    job.DRU_P2 = req.druP2;
    job.RI_MEMO = req.memo;
    job.PARAM1 = req.param1;
    job.PARAM2 = req.param2;
    job.DRUCKDATUM = req.druckdatum;
    jobs.push_back(std::move(job));
    run.pdfs.push_back(std::move(pdf));
  }
  if (jobs.empty()) return run;
  ZEV_RETURN_IF_ERROR(createBatchTable(ctx, jobs));
  auto pid = startBatchRun(ctx);
  if (!pid) return pid.status();
  // The runtime answers once the whole batch is done: a PDF missing then
  // will not come, and nobody waits for it.
  fs::path answerDir = batchTable(ctx).parent_path();
  std::optional<std::vector<std::string>> answer;
  auto ended = [&] {
    if (!answer) answer = RunAnswer::read(p, answerDir, *pid);
    return answer.has_value();
  };
  for (auto& pdf : run.pdfs) pdf.ready = waitForFile(ctx, pdf.file, ended);
  if (ended())
    for (const auto& m : *answer)
      if (!m.empty()) run.messages.push_back(m);
  // The per-run work tables go; one that cannot be removed is made anew by
  // the next run and does not touch this one's PDFs.
  for (const auto& t : *tables) {
    (void)p.remove(t);
    (void)p.remove(xbase::Table::memoPathFor(t, xbase::MemoKind::Fpt));
  }
  return run;
}

Result<PdfRun> makePdfsForMail(ReportRunContext& ctx, const PdfRunRequest& req) {
  auto run = makePdfs(ctx, req);
  if (!run) return run;
  xbase::Environment env(ctx.platform());
  xbase::StandardIndexes::install(env);
  auto members = env.open(ctx.dataDir / "MITGLIED.DBF", readOnlyTable(true));
  if (!members || !(*members)->setOrder("IMITGNR").isOk()) return run;
  for (auto& pdf : run->pdfs) {
    size_t width = (*members)->field("MITGNR") ? (*members)->field("MITGNR")->len : 12;
    auto found = (*members)->seek(xbase::SeekKey::ofText(padRight(utf8ToCp850(pdf.memberNumber), width)));
    if (!found || !*found) continue;
    auto mail = (*members)->getText("EMAILADR");
    if (mail) pdf.email = std::string(trim(*mail));
  }
  return run;
}

}  // namespace zev::output
