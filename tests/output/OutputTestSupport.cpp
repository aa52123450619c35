#include "OutputTestSupport.h"

#include <cstdio>

#include "output/ListWorkTables.h"
#include "output/RunAnswer.h"

namespace zev::test {

namespace fs = std::filesystem;

std::vector<ListMember> sampleListMembers(int n) {
  static const char* names[] = {"Müller", "Schäfer", "Groß", "Öztürk", "Weiß", "Krämer", "Böhm", "Jäger", "Fuß",
                                "Lößner"};
  static const char* first[] = {"Jürgen", "Änne", "Björn", "Gisela", "Hans-Jörg", "Marie-Luise", "Süleyman"};
  static const char* streets[] = {"Hauptstraße", "Am Mühlbach", "Königsallee", "Lindenstraße", "Rosenweg"};
  static const char* places[] = {"Köln", "München", "Düsseldorf", "Görlitz", "Lübeck"};
  std::vector<ListMember> out;
  for (int i = 0; i < n; ++i) {
    ListMember m;
    char nr[16];
    std::snprintf(nr, sizeof nr, "1%06d", 1000 + i * 7);
    m.mitgnr = nr;
    m.anrede = i % 2 ? "Frau" : "Herrn";
    m.name = names[i % 10];
    m.vname = first[i % 7];
    m.strasse = std::string(streets[i % 5]) + " " + std::to_string(1 + i % 90);
    char plz[8];
    std::snprintf(plz, sizeof plz, "%05d", 10000 + (i * 379) % 89999);
    m.plz = plz;
    m.ort = places[i % 5];
    m.open = Money::fromCents((i * 1037) % 20000 + 1);  // 0,01 .. 200,00
    m.gebdat = Date::fromYmd(1940 + i % 60, 1 + i % 12, 1 + i % 28);
    out.push_back(m);
  }
  return out;
}

OutputWorkplace::OutputWorkplace() {
  data = dir / "daten";
  work = dir / "temp";
  windows = dir / "fenster";
  copyTemplateDataSetWithLayouts(data);
  fs::create_directories(work);
  platform.setToday(Date::fromYmd(2026, 3, 2));
  session = std::make_unique<data::DataSession>(platform, ui);
  ctx = std::make_unique<output::ReportRunContext>(*session);
  ctx->dataDir = data;
  ctx->workDir = work;
  ctx->runtime = fs::absolute(programPath("zevreport"));  // started in the data folder
  ctx->cSb = "MU";
  ctx->cTabNr = "03";
  ctx->windowFolder = windows;
  ctx->runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", windows.string()}};
}

OutputWorkplace::~OutputWorkplace() {
  ctx.reset();
  session.reset();
}

fs::path OutputWorkplace::writeMemberList(const std::vector<ListMember>& members, const std::string& name) {
  fs::path file = work / (name + ".DBF");
  EXPECT_TRUE(xbase::Table::create(platform, file, output::memberListFields()).isOk());
  xbase::Environment env(platform);
  auto area = env.open(file, {.exclusive = true, .openStructuralIndex = false});
  EXPECT_TRUE(area.isOk());
  if (!area) return file;
  xbase::WorkArea& a = **area;
  for (const auto& m : members) {
    EXPECT_TRUE(a.appendBlank().isOk());
    EXPECT_TRUE(a.putText("MITGNR", m.mitgnr).isOk());
    EXPECT_TRUE(a.putText("TYP", "MI").isOk());
    EXPECT_TRUE(a.putText("VEREIN", "1").isOk());
    EXPECT_TRUE(a.putText("ANREDE", m.anrede).isOk());
    EXPECT_TRUE(a.putText("NAME", m.name).isOk());
    EXPECT_TRUE(a.putText("VNAME", m.vname).isOk());
    EXPECT_TRUE(a.putText("STRASSE", m.strasse).isOk());
    EXPECT_TRUE(a.putText("PLZ", m.plz).isOk());
    EXPECT_TRUE(a.putText("ORT", m.ort).isOk());
    EXPECT_TRUE(a.putMoney("OSUBTRG", m.open).isOk());
    EXPECT_TRUE(a.putDate("GEBDAT", m.gebdat).isOk());
    EXPECT_TRUE(a.putDate("AUFNDAT", Date::fromYmd(2020, 1, 1)).isOk());
  }
  EXPECT_TRUE(env.closeAll().isOk());
  return file;
}

int OutputWorkplace::runRuntime(const std::vector<std::string>& args) {
  ProcessOptions po;
  po.args = args;
  po.workingDirectory = data;
  po.environment = ctx->runtimeEnvironment;
  auto pid = platform.startProcess(ctx->runtime, po);
  EXPECT_TRUE(pid.isOk()) << pid.status().message();
  if (!pid) return -1;
  lastPid = *pid;
  auto rc = platform.waitProcess(*pid);
  EXPECT_TRUE(rc.isOk());
  return rc ? *rc : -1;
}

int OutputWorkplace::runReport(const std::string& report, const output::FieldValues& values) {
  output::FieldValues v = values;
  v.emplace_back("RI_DISPERR", false);
  auto row = output::setRunInRecord(*ctx, report, v);
  EXPECT_TRUE(row.isOk()) << row.status().message();
  if (!row) return -1;
  return runRuntime(output::runtimeArguments(*ctx, data / "RRWRUNIN.DBF", row->nRecord, row->longValues));
}

std::string OutputWorkplace::answer(const fs::path& folder) const {
  auto a = output::RunAnswer::read(Platform::system(), folder.empty() ? data : folder, lastPid);
  if (!a) return "<keine Antwort>";
  std::string out;
  for (const auto& m : *a) out += (out.empty() ? "" : "\n") + m;
  return out;
}

}  // namespace zev::test
