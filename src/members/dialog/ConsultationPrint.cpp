#include "members/dialog/ConsultationPrint.h"

#include <cstdio>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "common/SumFunctions.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "members/LookupTable.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"
#include "xbase/Environment.h"
#include "xbase/IndexCommands.h"

namespace zev::members {

namespace fs = std::filesystem;

namespace {

std::string textOf(const xbase::WorkArea& a, std::string_view name) {
  return a.eof() ? std::string() : std::string(trim(a.getText(name).valueOr("")));
}
Date dateOf(const xbase::WorkArea& a, std::string_view name) {
  return a.eof() ? Date() : a.getDate(name).valueOr(Date());
}

std::vector<xbase::FieldDef> fields() {
  std::vector<xbase::FieldDef> f = {{"MITGNR", 'C', 12},  {"NAME", 'C', 50},     {"ORT", 'C', 30},
                                    {"AUFNDAT", 'D', 8},  {"ENDEM", 'D', 8},     {"RSVEINTR", 'D', 8},
                                    {"RSVAUSTR", 'D', 8}, {"SUMMEOP", 'N', 7, 2}, {"NAME2", 'C', 50},
                                    {"DRUDAT", 'D', 8},   {"SACHB", 'C', 15}};
  for (int i = 1; i <= ConsultationPrint::kMaxObjects; ++i) {
    char n[4];
    std::snprintf(n, sizeof n, "%02d", i);
    f.push_back({std::string("OBJ") + n, 'C', 4});
    f.push_back({std::string("LAGE") + n, 'C', 4});
    f.push_back({std::string("STRASSE") + n, 'C', 30});
    f.push_back({std::string("ORT") + n, 'C', 30});
  }
  return f;
}

// "<name>, <first name>" with ", <title>" appended when there is one.
std::string nameWithTitle(const std::string& name, const std::string& vname, const std::string& titel) {
  std::string s = name;
  if (!vname.empty()) s += ", " + vname;
  if (!titel.empty()) s += ", " + titel;
  return s;
}

data::SharedTable::Ptr openTable(data::AppData& d, const std::string& name) {
  auto t = data::SharedTable::open(d.session(), name);
  return t && t->lOK ? t : nullptr;
}

}  // namespace

fs::path ConsultationPrint::table() const { return ctx_.jobDir() / ("LSTBER" + ctx_.cSb + ".DBF"); }

Status ConsultationPrint::writeTable(const ConsultationPrintRequest& r, std::string* notice) {
  data::AppData& d = data_;
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  auto miperson = openTable(d, d.cMIPERSON);
  auto rechtsch = openTable(d, d.cRECHTSCH);
  auto rechnung = openTable(d, d.cRECHNUNG);
  auto eigentum = openTable(d, d.cEIGENTUM);
  xbase::WorkArea& m = *d.oMitglieder->area();
  data::KeptPosition keep(m);
  ZEV_RETURN_IF_ERROR(m.setOrder("IMITGNR"));
  auto found = common::seekMemberNumber(m, r.mitgnr);
  if (!found.isOk()) return found.status();
  if (!*found) return Status::notFound("Mitglied >" + std::string(trim(r.mitgnr)) + "< bereits gelöscht !!! ");

  // The header values.
  Money open;
  std::string name2;
  Date rsvEintr, rsvAustr;
  if (rechtsch) {
    xbase::WorkArea& rs = *rechtsch->area();
    (void)rs.setOrder(1);
    auto f = common::seekMemberNumber(rs, r.mitgnr);
    if (!f.isOk() || !*f) (void)rs.goBottom(), (void)rs.skip(1);
    else rsvEintr = dateOf(rs, "EINTR"), rsvAustr = dateOf(rs, "ENDER");
    open = common::openAmountsTotal(m, rs).valueOr(Money());
  }
  if (rechnung) open += common::invoiceTotal(*rechnung->area(), r.mitgnr).valueOr(Money());
  if (miperson) {
    xbase::WorkArea& p = *miperson->area();
    (void)p.setOrder(1);
    auto f = common::seekMemberNumber(p, r.mitgnr);
    if (f.isOk() && *f) name2 = nameWithTitle(textOf(p, "NAME2"), textOf(p, "VNAME2"), textOf(p, "TITEL"));
  }
  struct Object {
    std::string obj, lage, strasse, ort;
  };
  std::vector<Object> objects;
  bool tooMany = false;
  if (eigentum) {
    xbase::WorkArea& e = *eigentum->area();
    (void)e.setOrder(1);
    xbase::WorkArea* tab = d.oTabelle ? d.oTabelle->area() : nullptr;
    auto f = common::seekMemberNumber(e, r.mitgnr);
    for (; f.isOk() && *f && !e.eof() && textOf(e, "MITGNR") == trim(r.mitgnr); (void)e.skip(1)) {
      if (objects.size() >= kMaxObjects) {
        tooMany = true;
        break;
      }
      std::string ort = textOf(e, "PLZ") + " " + textOf(e, "ORT");
      std::string land = textOf(e, "LAND");
      if (!land.empty() && land != "D" && tab) {
        std::string country = LookupTable::text(*tab, "LAKZ", land).valueOr("");
        if (!country.empty()) ort += ", " + country;
      }
      objects.push_back({textOf(e, "OBJEKT"), textOf(e, "LAGE"), textOf(e, "STRASSE"), ort});
      if (e.eof()) break;
    }
  }
  if (tooMany && notice) *notice = kTooManyObjects;

  // The print table anew.
  const fs::path file = table();
  Status why;
  int rc = data::WorkTable::createLocal(ctx_.session, file.string(), fields(), {}, ctx_.idle, &why);
  if (rc == data::WorkTable::kOldFileRemains) return Status::locked("Bitte vorherigen Report beenden.");
  if (rc != data::WorkTable::kCreated) return Status::ioError(file.string() + " kann nicht erstellt werden.");
  auto& env = ctx_.session.env();
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  auto opened = env.open(file, own);
  if (!opened) return Status::ioError(file.string() + " kann nicht erstellt werden.");
  xbase::WorkArea& out = **opened;
  Status s = out.appendBlank();
  auto put = [&](const char* f, const std::string& v) {
    if (s.isOk()) s = out.putText(f, v);
  };
  auto putDate = [&](const char* f, Date v) {
    if (s.isOk()) s = out.putDate(f, v);
  };
  put("MITGNR", std::string(trim(r.mitgnr)));
  put("NAME", nameWithTitle(textOf(m, "NAME"), textOf(m, "VNAME"), textOf(m, "TITEL")));
  put("ORT", textOf(m, "ORT"));
  putDate("AUFNDAT", dateOf(m, "AUFNDAT"));
  putDate("ENDEM", dateOf(m, "ENDEM"));
  putDate("RSVEINTR", rsvEintr);
  putDate("RSVAUSTR", rsvAustr);
  if (s.isOk()) s = out.putMoney("SUMMEOP", open);
  put("NAME2", name2);
  putDate("DRUDAT", ctx_.platform().today());
  put("SACHB", ctx_.cSb);
  for (size_t i = 0; i < objects.size(); ++i) {
    char n[4];
    std::snprintf(n, sizeof n, "%02d", static_cast<int>(i + 1));
    put((std::string("OBJ") + n).c_str(), objects[i].obj);
    put((std::string("LAGE") + n).c_str(), objects[i].lage);
    put((std::string("STRASSE") + n).c_str(), objects[i].strasse);
    put((std::string("ORT") + n).c_str(), objects[i].ort);
  }
  if (s.isOk()) s = out.commit();
  // The report finds the header by the member number.
  if (s.isOk()) {
    xbase::IndexOnOptions o;
    o.tag = "IMILSTBE";
    o.key = "MITGNR";
    auto order = xbase::IndexCommands::indexOn(out, o);
    if (!order) s = order.status();
  }
  Status closed = env.close(&out);
  if (s.isOk()) s = closed;
  if (!s.isOk()) return Status::ioError(file.string() + " kann nicht erstellt werden. " + s.message());
  return Status::ok();
}

Result<output::ReportRun> ConsultationPrint::print(const ConsultationPrintRequest& r, std::string* notice) {
  ZEV_RETURN_IF_ERROR(writeTable(r, notice));
  std::string code = "D", outFile, exportFile;
  std::string printer = output::choosePrinter(ctx_, false, code, exportFile, r.printer);
  if (!trim(r.file).empty()) {
    auto target = output::resolveExportTarget(ctx_.platform(), ctx_.dataDir, std::string(trim(r.file)));
    if (!target) return target.status();
    auto eo = output::exportOutputOf(target->string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = target->string();
  }
  const std::string key = padRight(std::string(trim(r.mitgnr)), 12);
  output::ReportRequest req;
  req.report = "BERATUNG.RRW";
  req.values = {{"RI_MASTER", data_.cBERATUNG},
                {"RI_MINDEX", "BERATUNG.CDX,,IMIBERAT"},
                {"RI_SCOPE", "O"},
                {"RI_LOSCOPE", key},
                {"RI_HISCOPE", key},
                {"RI_ALIAS1", table().string()},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", r.association + (r.mandant.empty() ? " " : r.mandant)},
                {"DRU_P1", r.lMieter ? "Mieter" : "VuD"}};
  auto run = output::runReport(ctx_, req);
  if (run) return run;
  return Status(run.status().code(), "");
}

}  // namespace zev::members
