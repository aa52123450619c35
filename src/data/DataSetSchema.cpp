#include "data/DataSetSchema.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "data/RowsParser.h"
#include "data/SchemaParser.h"

namespace zev::data {
namespace {

constexpr const char* kSchemaFile = "tables.schema";
constexpr const char* kRowsFolder = "rows";
constexpr const char* kRowsSuffix = ".rows";
constexpr uint64_t kMaxTemplateFile = 4u << 20;

std::string twoDigits(size_t n) { return fmt::format("{:02}", n); }

}  // namespace

Result<DataSetSchema> DataSetSchema::fromText(std::string_view schemaText, const std::string& fileName) {
  return SchemaParser::parse(schemaText, fileName);
}

Result<DataSetSchema> DataSetSchema::load(Platform& platform, const std::filesystem::path& templateDir) {
  auto schemaPath = templateDir / kSchemaFile;
  auto text = readFileBytes(platform, schemaPath, kMaxTemplateFile);
  if (!text) return text.status().withContext(fmt::format("Vorlage des Datenbestands {}", schemaPath.string()));
  auto schema = fromText(*text, kSchemaFile);
  if (!schema) return schema.status();

  auto rowsDir = templateDir / kRowsFolder;
  if (!platform.exists(rowsDir)) return schema;
  auto names = platform.listDirectory(rowsDir);
  if (!names) return names.status().withContext(fmt::format("Ordner {}", rowsDir.string()));
  std::vector<std::string> rowFiles;
  for (const auto& n : *names)
    if (n.size() > 5 && n.compare(n.size() - 5, 5, kRowsSuffix) == 0) rowFiles.push_back(n);
  std::sort(rowFiles.begin(), rowFiles.end());
  for (const auto& n : rowFiles) {
    auto rowsText = readFileBytes(platform, rowsDir / n, kMaxTemplateFile);
    if (!rowsText) return rowsText.status().withContext(fmt::format("{}/{}", kRowsFolder, n));
    ZEV_RETURN_IF_ERROR(schema->addRows(*rowsText, std::string(kRowsFolder) + "/" + n));
  }
  return schema;
}

Status DataSetSchema::addRows(std::string_view rowsText, const std::string& fileName) {
  std::string base = std::filesystem::path(fileName).filename().string();
  if (base.size() > 5 && base.compare(base.size() - 5, 5, kRowsSuffix) == 0) base.resize(base.size() - 5);
  const TableSpec* table = findTable(base);
  if (!table)
    return Status::invalid(fmt::format("{}: Die Vorlage hat keine Tabelle \"{}\" (der Dateiname nennt die Tabelle).", fileName, base));
  if (findRows(table->name))
    return Status::invalid(fmt::format("{}: Für die Tabelle {} gibt es schon eine Datei mit Startsätzen.", fileName, table->name));
  if (table->name == "INDEX")
    return Status::invalid(fmt::format("{}: Die Zeilen des Indexkatalogs entstehen aus den Indexangaben von {}.", fileName, kSchemaFile));
  auto rows = RowsParser::parse(rowsText, fileName, *table);
  if (!rows) return rows.status();
  rows_.push_back(std::move(*rows));
  return Status::ok();
}

const GroupSpec* DataSetSchema::findGroup(const std::string& folge) const {
  for (const auto& g : groups_)
    if (g.folge == folge) return &g;
  return nullptr;
}

const TableSpec* DataSetSchema::findTable(std::string_view name) const {
  for (const auto& t : tables_)
    if (equalsIgnoreCase(t.name, name)) return &t;
  return nullptr;
}

const StartingRows* DataSetSchema::findRows(std::string_view table) const {
  for (const auto& r : rows_)
    if (equalsIgnoreCase(r.table, table)) return &r;
  return nullptr;
}

Status DataSetSchema::addGroup(GroupSpec group) {
  if (findGroup(group.folge)) return Status::invalid(fmt::format("Die Gruppe {} ist doppelt vereinbart.", group.folge));
  groups_.push_back(std::move(group));
  return Status::ok();
}

Status DataSetSchema::addVaries(const std::string& field, const std::string& reason) {
  if (!varies_.emplace(field, reason).second)
    return Status::invalid(fmt::format("Zum Feld {} gibt es schon eine \"varies\"-Angabe.", field));
  return Status::ok();
}

Status DataSetSchema::addTable(TableSpec table) {
  if (findTable(table.name)) return Status::invalid(fmt::format("Die Tabelle {} ist doppelt vereinbart.", table.name));
  tables_.push_back(std::move(table));
  return Status::ok();
}

std::vector<CatalogueRow> DataSetSchema::catalogueRows() const {
  std::vector<CatalogueRow> out;
  for (const auto& t : tables_) {
    if (!t.inCatalogue()) continue;
    const GroupSpec* g = findGroup(t.folge);
    CatalogueRow base;
    base.folge = t.folge;
    base.database = t.name;
    base.anwGruppe = g ? g->caption : std::string();
    if (t.tags.empty()) {
      out.push_back(base);
      continue;
    }
    for (size_t i = 0; i < t.tags.size(); ++i) {
      CatalogueRow r = base;
      r.indexFile = t.tags[i].name;
      r.index = t.tags[i].expression;
      r.indexOrder = twoDigits(i + 1);
      r.unique = t.tags[i].unique;
      r.descending = t.tags[i].descending;
      r.rdd = t.tags[i].rdd;
      out.push_back(std::move(r));
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const CatalogueRow& a, const CatalogueRow& b) {
    if (a.folge != b.folge) return a.folge < b.folge;
    if (a.database != b.database) return a.database < b.database;
    return a.indexOrder < b.indexOrder;
  });
  return out;
}

StartingRows DataSetSchema::catalogueAsRows() const {
  StartingRows rows;
  rows.table = "INDEX";
  rows.fileName = kSchemaFile;
  rows.columns = {"FOLGE", "DATABASE", "INDEXFILE", "INDEX", "ANWGRUPPE", "INDEXORDER", "UNIQUE", "DESC", "RDD"};
  for (const auto& c : catalogueRows()) {
    StartingRow r;
    r.values = {c.folge, c.database, c.indexFile, c.index, c.anwGruppe, c.indexOrder,
                c.unique ? "T" : "F", c.descending ? "T" : "F", c.rdd};
    rows.rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace zev::data
