#include "lists/DmbRegistration.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "lists/ExportText.h"

namespace zev::lists {
namespace {

std::string t(std::string_view s) { return std::string(trim(s)); }

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : toAnsi(trim(s))) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

const std::vector<std::string>& rsvFormatCaptions() {
  static const std::vector<std::string> c = {"lt. DMB Format", "CSV Format (allgemein)"};
  return c;
}

std::string dmbMemberNumber(std::string_view mitgnr, size_t pictureLength) {
  std::string nr(trimRight(mitgnr));
  if (nr.empty()) return nr;
  unsigned char first = static_cast<unsigned char>(nr[0]);
  if (first >= 'a' && first <= 'z') first = static_cast<unsigned char>(first - 'a' + 'A');
  if (first >= 'A' && first <= 'Z') {
    char code[8];
    std::snprintf(code, sizeof code, "%02d", static_cast<int>(first) % 100);
    size_t len = pictureLength ? std::min(pictureLength, nr.size()) : nr.size();
    return code + nr.substr(1, len - 1);
  }
  return nr.substr(0, std::min<size_t>(8, nr.size()));
}

void dmbNameLines(std::string_view name, std::string_view vname, std::string_view secondName,
                  std::string_view secondVname, std::string_view anredkz, std::string& name1, std::string& name2) {
  name1 = t(name) + (t(vname).empty() ? "" : ", " + t(vname));
  name2.clear();
  if (!t(secondName).empty()) {
    name2 = t(secondName) + (t(secondVname).empty() ? "" : ", " + t(secondVname));
    return;
  }
  if (utf8Length(name1) <= 30 || t(anredkz) != "6") return;
  // "Müller, Hans und Maria": as many first names on the first line as fit.
  std::vector<std::string> first = split(t(vname), ' ');
  std::string line1 = t(name) + ",";
  size_t i = 0;
  for (; i < first.size(); ++i) {
    if (first[i].empty()) continue;
    if (utf8Length(line1 + " " + first[i]) > 30 && i > 0) break;
    line1 += " " + first[i];
  }
  std::string line2;
  for (; i < first.size(); ++i)
    if (!first[i].empty()) line2 += (line2.empty() ? "" : " ") + first[i];
  name1 = line1;
  name2 = line2;
}

std::string writeDmbFile(const std::vector<DmbRecord>& records) {
  std::string out;
  for (const DmbRecord& r : records) {
    std::string nr = padLeft(t(r.MITGNR), 8, '0').substr(0, 8);
    out += fixedField(r.SATZART, 1) + fixedField(r.NRVEREIN, 3) + nr + fixedField(r.NAME1, 30) +
           fixedField(r.NAME2, 30) + fixedField(r.STRASSE, 35) + fixedField(r.LANDKZ, 3) + fixedField(r.PLZ, 5) +
           fixedField(r.ORT, 30) + "    " + ddmmyyyy(r.ANFANGM) + ddmmyyyy(r.ENDEM) + fixedField(r.FILLER, 8) +
           ddmmyyyy(r.ANFANGR) + ddmmyyyy(r.ENDER) + "  \r\n";
  }
  return out;
}

std::string writeRsvCsvFile(const std::vector<DmbRecord>& records) {
  std::string out = "MITGNR;NAME;VORNAME;ANREDE;STRASSE;PLZ;ORT;RS_ANMELDG;RS_ABMELDG\r\n";
  for (const DmbRecord& r : records) {
    out += quoted(r.MITGNRORIG) + ";" + quoted(r.name) + ";" + quoted(r.vname) + ";" + quoted(r.anrede) + ";" +
           quoted(r.STRASSE) + ";" + quoted(r.PLZ) + ";" + quoted(r.ORT) + ";" + quoted(dottedDate(r.ANFANGR)) + ";" +
           quoted(dottedDate(r.ENDER)) + "\r\n";
  }
  return out;
}

output::ExportTable rsvExportTable(const std::vector<DmbRecord>& records) {
  using output::ExportCell;
  output::ExportTable t;
  t.title = "Rechtsschutzliste";
  t.columns = {"MITGNR", "NAME", "VORNAME", "ANREDE", "STRASSE", "PLZ", "ORT", "RS_ANMELDG", "RS_ABMELDG"};
  for (const DmbRecord& r : records)
    t.rows.push_back({ExportCell::ofText(r.MITGNRORIG), ExportCell::ofText(r.name), ExportCell::ofText(r.vname),
                      ExportCell::ofText(r.anrede), ExportCell::ofText(r.STRASSE), ExportCell::ofText(r.PLZ),
                      ExportCell::ofText(r.ORT), ExportCell::ofDate(r.ANFANGR), ExportCell::ofDate(r.ENDER)});
  return t;
}

}  // namespace zev::lists
