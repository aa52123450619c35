#include "app/StartTimeExports.h"

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "xbase/Environment.h"
#include "xbase/WorkArea.h"

namespace zev::app {
namespace {

namespace fs = std::filesystem;
using xbase::WorkArea;

std::string textOf(const WorkArea& a, std::string_view field) {
  auto r = a.getText(field);
  return r.isOk() ? std::string(trimRight(*r)) : std::string();
}

std::string ansiLine(std::string_view utf8) { return utf8ToCodePage(trimRight(utf8), CodePage::Cp1252) + "\r\n"; }

// Opens MITGLIED read-only in natural order.
Result<WorkArea*> openMembers(data::DataSession& s, const fs::path& dataDir, const char* alias) {
  xbase::OpenOptions o;
  o.readOnly = true;
  o.alias = alias;
  return s.env().open(dataDir / "MITGLIED.DBF", o);
}

}  // namespace

bool StartTimeExports::nameList(const fs::path& file) {
  Platform& p = session_.platform();
  if (p.exists(file)) {
    auto held = p.open(file, OpenMode::ReadWrite);
    if (!held.isOk() || !(*held)->shareLock(LockKind::Exclusive).isOk()) {
      session_.log(file.string() + " wird anderweitig verwendet.");
      return false;
    }
  }
  auto m = openMembers(session_, dataDir_, "VUDEXPORT");
  if (!m.isOk()) {
    session_.log("Fehler beim Öffnen von MITGLIED.DBF: Export Nachname", m.status().message());
    return false;
  }
  const DateTime now = p.now();
  const std::string today = now.date.toDtos();
  std::string bytes = ansiLine("ABONR;NAME;UPPERNAME;DATUM;ZEIT");
  WorkArea& a = **m;
  for (Status s = a.goTop(); s.isOk() && !a.eof(); s = a.skip()) {
    if (a.isDeleted()) continue;
    const std::string nr = textOf(a, "MITGNR");
    if (nr.rfind("000", 0) == 0 || nr.rfind('K', 0) == 0 || nr.rfind('I', 0) == 0) continue;
    auto endem = a.getDate("ENDEM");
    if (endem.isOk() && !endem->isEmpty() && !(*endem > now.date)) continue;
    const std::string name = textOf(a, "NAME");
    bytes += ansiLine(nr + ";" + name + ";" + common::nameSearchKey(name) + ";" + today + ";" + now.timeText());
  }
  (void)session_.env().close(&a);
  fs::path temp = file;
  temp += ".neu";
  Status w = replaceFile(p, file, temp, bytes);
  if (!w.isOk()) {
    session_.log("Fehler 5 beim Erstellen von " + file.string(), w.message());
    return false;
  }
  return true;
}

bool StartTimeExports::telephoneList(const fs::path& base) {
  Platform& p = session_.platform();
  fs::path dbf = base;
  dbf += ".DBF";
  const std::vector<xbase::FieldDef> fields = {
      {"MITGNR", 'C', 12, 0, 0},   {"ANREDE", 'C', 35, 0, 0},    {"NAME", 'C', 80, 0, 0},     {"VNAME", 'C', 25, 0, 0},
      {"TITEL", 'C', 25, 0, 0},    {"STRASSE", 'C', 40, 0, 0},   {"PLZ", 'C', 5, 0, 0},       {"ORT", 'C', 30, 0, 0},
      {"LAND", 'C', 3, 0, 0},      {"TELEFON", 'C', 36, 0, 0},   {"TELDIENST", 'C', 20, 0, 0}, {"TELPRIVAT", 'C', 20, 0, 0},
      {"TELMOBIL", 'C', 20, 0, 0}, {"FAXNR", 'C', 20, 0, 0},     {"EMAILADR", 'C', 80, 0, 0}, {"DATUMSTEMP", 'C', 8, 0, 0},
      {"ZEIT", 'C', 8, 0, 0},      {"GUELTIG", 'D', 8, 0, 0}};
  (void)p.remove(dbf);
  Status made = session_.env().createTable(dbf, fields);
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto out = made.isOk() ? session_.env().open(dbf, exclusive) : Result<WorkArea*>(made);
  if (!out.isOk()) {
    session_.log("Fehler beim Öffnen von " + dbf.string(), out.status().message());
    return false;
  }
  auto m = openMembers(session_, dataDir_, "TELEXPORT");
  if (!m.isOk()) {
    (void)session_.env().close(*out);
    session_.log("Fehler beim Öffnen von MITGLIED.DBF", m.status().message());
    return false;
  }
  const DateTime now = p.now();
  WorkArea& a = **m;
  WorkArea& t = **out;
  std::string csv;
  Status s = Status::ok();
  for (s = a.goTop(); s.isOk() && !a.eof(); s = a.skip()) {
    if (a.isDeleted()) continue;
    const std::string anrede = textOf(a, "ANREDE"), vname = textOf(a, "VNAME");
    const std::string name = textOf(a, "NAME") + ", " + (vname.empty() ? "" : vname + ", ") + anrede;
    const std::vector<std::pair<const char*, std::string>> row = {
        {"MITGNR", textOf(a, "MITGNR")}, {"ANREDE", anrede},           {"NAME", name},
        {"VNAME", vname},                {"TITEL", textOf(a, "TITEL")}, {"STRASSE", textOf(a, "STRASSE")},
        {"PLZ", textOf(a, "PLZ")},       {"ORT", textOf(a, "ORT")},     {"LAND", textOf(a, "LAND")},
        {"TELEFON", textOf(a, "TELEF")}, {"TELDIENST", textOf(a, "TELDI")}, {"TELPRIVAT", textOf(a, "TELPRIV")},
        {"TELMOBIL", textOf(a, "HANDYNR")}, {"FAXNR", textOf(a, "FAXNR")}, {"EMAILADR", textOf(a, "EMAILADR")},
        {"DATUMSTEMP", now.date.toDtos()}, {"ZEIT", now.timeText()}};
    if (s = t.appendBlank(); !s.isOk()) break;
    std::string line;
    for (const auto& [field, value] : row) {
      if (s = t.putText(field, value); !s.isOk()) break;
      line += std::string(trimRight(value)) + ";";
    }
    if (s.isOk()) s = t.putDate("GUELTIG", now.date);
    if (!s.isOk()) break;
    line += now.date.toGerman();
    csv += ansiLine(line);
  }
  if (s.isOk()) s = t.commit();
  (void)session_.env().close(&a);
  (void)session_.env().close(&t);
  if (!s.isOk()) {
    session_.log("Fehler beim Schreiben auf " + dbf.string(), s.message());
    return false;
  }
  fs::path file = base;
  file += ".csv";
  fs::path temp = file;
  temp += ".neu";
  Status w = replaceFile(p, file, temp, csv);
  if (!w.isOk()) {
    session_.log("Fehler 5 beim Erstellen von " + file.string(), w.message());
    return false;
  }
  return true;
}

}  // namespace zev::app
