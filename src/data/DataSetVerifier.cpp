#include "data/DataSetVerifier.h"

#include <algorithm>
#include <map>

#include "base/StringUtil.h"
#include "data/DataSetLists.h"
#include "data/IndexCatalogue.h"
#include "xbase/OrderVerifier.h"

namespace zev::data {

int DataSetCheck::problems() const {
  int n = 0;
  for (const auto& t : tables) n += static_cast<int>(t.problems.size());
  return n;
}

TableCheck DataSetVerifier::checkTable(const std::filesystem::path& dir, const std::string& name,
                                       const std::vector<std::string>& tags) {
  Platform& p = session_.platform();
  TableCheck c;
  c.table = name;
  auto dbf = p.resolveCase(dir / (name + ".DBF"));
  if (!p.exists(dbf)) {
    c.problems.push_back("Die Tabelle fehlt.");
    return c;
  }
  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = false;
  auto opened = session_.env().open(dbf, o);
  if (!opened) {
    c.problems.push_back(opened.status().message());
    return c;
  }
  xbase::WorkArea& a = **opened;
  // Every record, deleted ones too, with every field.
  Status s = a.goTop(xbase::DeletedMode::Show);
  while (s.isOk() && !a.eof()) {
    for (int i = 0; s.isOk() && i < static_cast<int>(a.fieldDefs().size()); ++i) {
      auto v = a.get(i);
      if (!v) s = v.status();
    }
    if (s.isOk()) s = a.skip(1, xbase::DeletedMode::Show);
  }
  if (!s.isOk()) c.problems.push_back(s.message());
  c.records = a.lastRec().valueOr(0);

  if (schema_) {
    if (const TableSpec* spec = schema_->findTable(name)) {
      for (const auto& f : spec->fields) {
        const xbase::FieldDef* d = a.field(f.name);
        if (!d) c.problems.push_back("Feld " + f.name + " fehlt.");
        else if (d->type != f.type || d->len != f.width || d->dec != f.decimals)
          c.problems.push_back("Feld " + f.name + " ist " + std::string(1, d->type) + " " + std::to_string(d->len) +
                               " " + std::to_string(d->dec) + " statt " + f.shapeText() + ".");
      }
    }
  }
  (void)session_.env().close(&a);  // opened to read only: nothing to write back

  auto cdx = dbf;
  cdx.replace_extension(".CDX");
  cdx = p.resolveCase(cdx);
  if (!p.exists(cdx)) {
    if (!tags.empty()) c.problems.push_back("Die Indexdatei " + cdx.filename().string() + " fehlt.");
    return c;
  }
  // The index file against the records, tag by tag.
  xbase::OpenOptions io;
  io.readOnly = true;
  auto indexed = session_.env().open(dbf, io);
  if (!indexed) {
    c.problems.push_back(indexed.status().message());
    return c;
  }
  xbase::WorkArea& ia = **indexed;
  for (const auto& t : tags) {
    bool present = false;
    for (size_t i = 1; i <= ia.orderCount(); ++i)
      if (equalsIgnoreCase(ia.orderAt(static_cast<int>(i))->tagName(), t)) present = true;
    if (present) ++c.tags;
    else c.problems.push_back("Der Index " + t + " fehlt in " + cdx.filename().string() + ".");
  }
  auto check = xbase::OrderVerifier::verify(ia, strictUnique);
  if (!check) {
    c.problems.push_back(check.status().message());
  } else {
    for (const auto& f : check->fileProblems) c.problems.push_back(f);
    for (const auto& o : check->orders) {
      for (const auto& p : o.problems) c.problems.push_back(o.tag + ": " + p);
      for (const auto& note : o.notes) c.notes.push_back(o.tag + ": " + note);
    }
  }
  (void)session_.env().close(&ia);  // opened to read only: nothing to write back
  return c;
}

Result<DataSetCheck> DataSetVerifier::verify(const std::filesystem::path& dir) {
  Platform& p = session_.platform();
  if (!p.listDirectory(dir)) return Status::notFound("Der Ordner " + dir.string() + " ist nicht lesbar.");

  // The tables: the data-set list, then the template's other shared tables.
  std::vector<std::string> tables = DataSetLists::dataSetTables();
  if (schema_)
    for (const auto& t : schema_->tables())
      if (t.kind != TableKind::Clerk && std::find(tables.begin(), tables.end(), t.name) == tables.end())
        tables.push_back(t.name);

  // The tags each table must have, from the data set's own catalogue.
  std::map<std::string, std::vector<std::string>> tags;
  DataSetCheck result;
  auto catalogue = p.resolveCase(dir / "INDEX.DBF");
  if (p.exists(catalogue)) {
    xbase::OpenOptions o;
    o.readOnly = true;
    o.openStructuralIndex = false;
    auto opened = session_.env().open(catalogue, o);
    if (opened) {
      auto read = IndexCatalogue::read(**opened);
      (void)session_.env().close(*opened);  // opened to read only: nothing to write back
      if (read) {
        for (const auto& e : read->entries())
          if (!e.indexFile.empty() && e.rdd != "DBFNTX") tags[e.table].push_back(e.indexFile);
      } else {
        TableCheck c;
        c.table = "INDEX";
        c.problems.push_back(read.status().message());
        result.tables.push_back(c);
      }
    }
  }
  for (const auto& t : tables) {
    std::vector<std::string> want;
    if (auto it = tags.find(t); it != tags.end()) want = it->second;
    // A catalogue row naming a table the data set does not have is no fault.
    result.tables.push_back(checkTable(dir, t, want));
  }
  return result;
}

}  // namespace zev::data
