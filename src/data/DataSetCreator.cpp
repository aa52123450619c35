#include "data/DataSetCreator.h"

#include <algorithm>

#include "base/Decimal.h"
#include "base/IniFile.h"
#include "base/StringUtil.h"
#include "data/DataSetPlaceholders.h"
#include "data/IndexBuilder.h"

namespace zev::data {
namespace {

std::filesystem::path tablePath(const std::filesystem::path& dir, const std::string& name) {
  return dir / (name + ".DBF");
}

// Puts one starting value (template notation) into a field of the current record.
Status putValue(xbase::WorkArea& a, const FieldSpec& f, const std::string& value) {
  if (value.empty()) return Status::ok();
  switch (f.type) {
    case 'C':
    case 'M': return a.putText(f.name, value);
    case 'N': {
      auto d = Decimal::parse(value);
      if (!d) return Status::invalid(f.name + ": keine Zahl: " + value);
      return a.putDecimal(f.name, *d);
    }
    case 'D': {
      auto digits = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) {
          if (i >= value.size() || value[i] < '0' || value[i] > '9') return -1;
          v = v * 10 + (value[i] - '0');
        }
        return v;
      };
      Date d = value.size() == 10 ? Date::fromYmd(digits(0, 4), digits(5, 2), digits(8, 2)) : Date();
      if (d.isEmpty()) return Status::invalid(f.name + ": kein Datum: " + value);
      return a.putDate(f.name, d);
    }
    case 'L': return a.putLogical(f.name, value == "T");
  }
  return Status::invalid(f.name + ": unbekannter Feldtyp");
}

std::string isoDate(const Date& d) {
  std::string s = d.toDtos();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

}  // namespace

Status DataSetCreator::writeSettings(Platform& platform, const std::filesystem::path& dir,
                                     const std::string& vereinsname) {
  IniFile ini(platform, dir / "ZEV4W.INI");
  const std::pair<const char*, std::string> system[] = {
      {"ProgrammStop", "0"}, {"WriteTempReport", "0"}, {"Update", "0"},      {"UpdateEXE", "0"},
      {"Pollzeit", "10"},    {"Stopzeit", "120"},      {"EditDlg", "-1"},    {"WaitTime", "0.4"},
      {"Testbuchung", "0"},  {"Codieren", "0"},        {"Verein", vereinsname}, {"Erster", "01.01.1900"},
  };
  for (const auto& [key, value] : system) ZEV_RETURN_IF_ERROR(ini.writeString("System", key, value));
  const std::pair<const char*, const char*> settings[] = {
      {"Emailversand", "0"}, {"Sachbearbeiter", "0"}, {"Rechnungsmodus", "Brutto"}, {"IP-Telefonieren", "0"}};
  for (const auto& [key, value] : settings) ZEV_RETURN_IF_ERROR(ini.writeString("Einstellungen", key, value));
  return Status::ok();
}

std::vector<xbase::FieldDef> DataSetCreator::fieldDefs(const TableSpec& table) {
  std::vector<xbase::FieldDef> fields;
  for (const auto& f : table.fields) {
    xbase::FieldDef d;
    d.name = f.name;
    d.type = f.type;
    d.len = f.width;
    d.dec = f.decimals;
    fields.push_back(d);
  }
  return fields;
}

Status DataSetCreator::createTable(const std::filesystem::path& dir, const TableSpec& table) {
  return session_.env().createTable(tablePath(dir, table.name), fieldDefs(table));
}

Result<int> DataSetCreator::writeRows(const std::filesystem::path& dir, const TableSpec& table,
                                      const StartingRows& rows, const DataSetPlaceholders& placeholders) {
  xbase::OpenOptions o;
  o.exclusive = true;
  o.openStructuralIndex = false;
  auto opened = session_.env().open(tablePath(dir, table.name), o);
  if (!opened) return opened.status();
  xbase::WorkArea& a = **opened;
  int written = 0;
  Status s;
  // The last record, counting the one appended but not yet written.
  auto last = [&a] { return std::max(a.table().knownCount(), a.table().pendingAppend()); };
  for (const auto& row : rows.rows) {
    // Rows with a record number stand at that number; gaps stay blank.
    while (s.isOk() && rows.hasRecordNumbers && last() + 1 < static_cast<uint32_t>(row.recordNumber))
      s = a.appendBlank();
    if (s.isOk()) s = a.appendBlank();
    for (size_t c = 0; s.isOk() && c < rows.columns.size(); ++c) {
      const FieldSpec* f = table.findField(rows.columns[c]);
      if (!f) {
        s = Status::invalid(rows.fileName + ": unbekanntes Feld " + rows.columns[c]);
        break;
      }
      auto value = placeholders.fill(c < row.values.size() ? row.values[c] : std::string());
      if (!value) s = value.status();
      if (s.isOk()) s = f->checkValue(*value);
      if (s.isOk()) s = putValue(a, *f, *value);
      if (!s.isOk()) s = s.withContext(rows.fileName + ", Zeile " + std::to_string(row.line));
    }
    if (!s.isOk()) break;
    ++written;
  }
  Status c = session_.env().close(&a);
  if (!s.isOk()) return s;
  if (!c.isOk()) return c;
  return written;
}

Result<NewDataSetReport> DataSetCreator::create(const std::filesystem::path& dir, const NewDataSetOptions& options) {
  Platform& platform = session_.platform();
  if (platform.exists(platform.resolveCase(dir / "ZEVSTAM1.DBF")))
    return Status::exists("Im Ordner " + dir.string() + " liegt schon ein Datenbestand (ZEVSTAM1.DBF).");
  ZEV_RETURN_IF_ERROR(platform.createDirectories(dir));
  Date today = options.today.isEmpty() ? platform.today() : options.today;
  auto placeholders = DataSetPlaceholders::forNewDataSet(options.verein, options.name, isoDate(today));
  if (!placeholders) return placeholders.status();

  NewDataSetReport report;
  for (const auto& t : schema_.tables()) {
    if (t.kind == TableKind::Clerk) continue;
    Status s = createTable(dir, t);
    if (!s.isOk()) return s.withContext(t.name);
    ++report.tables;
  }
  std::vector<StartingRows> all = schema_.startingRows();
  all.push_back(schema_.catalogueAsRows());
  for (const auto& rows : all) {
    const TableSpec* t = schema_.findTable(rows.table);
    if (!t || t->kind == TableKind::Clerk) continue;
    auto n = writeRows(dir, *t, rows, *placeholders);
    if (!n) return n.status();
    report.rows += *n;
  }
  ZEV_RETURN_IF_ERROR(writeSettings(platform, dir, options.name));

  if (options.buildIndexes) {
    IndexBuilder builder(session_);
    IndexBuilder::Options o;
    o.lEndOnCancel = false;
    Status s = builder.init("INDEX", dir, o);
    if (!s.isOk()) return s;
    report.tags = builder.tagsBuilt();
  }
  return report;
}

}  // namespace zev::data
