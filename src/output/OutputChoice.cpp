#include "output/OutputChoice.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/SharedTable.h"
#include "output/ReportRuns.h"
#include "xbase/Environment.h"

#include "output/OpenModes.h"

namespace zev::output {
namespace {

namespace fs = std::filesystem;

// TABELLE's key TYP (4) + TABNR (5) in CP850.
std::string tableKey(std::string_view typ, std::string_view nr) {
  return padRight(utf8ToCp850(typ), 4) + padRight(utf8ToCp850(trim(nr)), 5);
}

// The TABELLE table object, positioned on a row (order ITYP); the order and
// record it had are given back when the object goes.
class TableRow {
 public:
  TableRow(ReportRunContext& ctx) : t_(data::SharedTable::open(ctx.session, (ctx.dataDir / "TABELLE").string())) {
    if (t_->lOK) {
      a_ = t_->area();
      oldOrder_ = a_->orderNumber();
      oldRec_ = a_->recNo();
    }
  }
  ~TableRow() {
    if (a_) {
      (void)a_->setOrder(oldOrder_);
      (void)a_->goTo(oldRec_);
      t_->release();
    } else {
      t_->release();
    }
  }
  bool ok() const { return a_ != nullptr; }
  data::SharedTable& table() { return *t_; }
  xbase::WorkArea& area() { return *a_; }
  bool seek(std::string_view typ, std::string_view nr) {
    if (!a_ || !a_->setOrder("ITYP").isOk()) return false;
    auto f = a_->seek(xbase::SeekKey::ofText(tableKey(typ, nr)));
    return f && *f;
  }

 private:
  data::SharedTable::Ptr t_;
  xbase::WorkArea* a_ = nullptr;
  int oldOrder_ = 0;
  uint32_t oldRec_ = 0;
};

bool flagIs(const std::string& flag, char c) { return !trim(flag).empty() && trim(flag).front() == c; }

}  // namespace

std::string choosePrinter(ReportRunContext& ctx, bool lExport, std::string& cOutput, std::string& cExportFile,
                         const std::string& cPrinter) {
  const OutputFlags& f = ctx.flags;
  if (!lExport) {
    cOutput = "D";
    return flagIs(f.UPD13, 'J') ? "?" : cPrinter;
  }
  std::string nr;
  if (flagIs(f.UPD08, '3')) nr = "EP";
  else if (flagIs(f.UPD09, 'J')) nr = std::string(trim(ctx.cSb));
  else {
    cOutput = " ";
    return " ";
  }
  TableRow row(ctx);
  if (!row.seek("EXPO", nr)) {
    ctx.ui().notice("Angabe der Exportdatei fehlt !\r\nBitte Pfad und Name mit Kürzel >" + nr + "< neu anlegen.");
    return kNoRun;
  }
  auto text = row.area().getText("TABTEXT");
  cExportFile = text ? std::string(trimRight(*text)) : std::string();
  cOutput = flagIs(f.UPD09, 'J') ? "M" : "?";
  return " ";
}

ExportOutput exportOutputOf(const std::string& cExportFile) {
  std::string name(trimRight(cExportFile));
  if (name.size() >= 3 && equalsIgnoreCase(name.substr(name.size() - 3), "PDF")) return {" ", kPdfPrinter};
  return {"A", ""};
}

bool rememberPrinter(ReportRunContext& ctx, const std::string& cPrinter) {
  TableRow row(ctx);
  if (!row.ok()) return false;
  if (row.seek("DRUC", ctx.cTabNr))
    return row.table().changeCurrent("Tabellen", [&](xbase::WorkArea& a) { return a.putText("TABTEXT", cPrinter); });
  Date today = ctx.platform().today();
  return row.table().appendRecord([&](xbase::WorkArea& a) {
    ZEV_RETURN_IF_ERROR(a.putText("TYP", "DRUC"));
    ZEV_RETURN_IF_ERROR(a.putText("TABNR", std::string(trim(ctx.cTabNr))));
    ZEV_RETURN_IF_ERROR(a.putText("TABTEXT", cPrinter));
    ZEV_RETURN_IF_ERROR(a.putText("SB", ctx.cSb));
    return a.putDate("GUELTIG", today);
  });
}

std::string rememberedPrinter(ReportRunContext& ctx) {
  TableRow row(ctx);
  if (!row.seek("DRUC", ctx.cTabNr)) return {};
  auto text = row.area().getText("TABTEXT");
  return text ? std::string(trimRight(*text)) : std::string();
}

std::vector<std::string> reportNames(ReportRunContext& ctx, const std::string& cReport) {
  std::vector<std::string> out;
  std::string tail(trim(cReport));
  if (tail.size() > 9) tail = tail.substr(tail.size() - 9);
  xbase::Environment env(ctx.platform());
  auto area = env.open(runInTable(ctx), readOnlyTable());
  if (!area) return out;
  xbase::WorkArea& a = **area;
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip(1)) {
    auto name = a.getText("RI_REPORT");
    if (!name) continue;
    std::string n(trim(*name));
    if (n.size() < tail.size() || !equalsIgnoreCase(n.substr(n.size() - tail.size()), tail)) continue;
    auto title = a.getText("RI_WTITLE");
    out.push_back(title ? std::string(trim(*title)) : std::string());
  }
  return out;
}

OutputFlags readOutputFlags(ReportRunContext& ctx) {
  OutputFlags f;
  xbase::Environment env(ctx.platform());
  auto area = env.open(ctx.dataDir / "ZEVSTAM1.DBF", readOnlyTable());
  if (!area || !(*area)->goTop().isOk() || (*area)->eof()) return f;
  auto get = [&](const char* name) {
    auto t = (*area)->getText(name);
    return t ? *t : std::string();
  };
  f.UPD08 = get("UPD08");
  f.UPD09 = get("UPD09");
  f.UPD13 = get("UPD13");
  f.UPD16 = get("UPD16");
  return f;
}

}  // namespace zev::output
