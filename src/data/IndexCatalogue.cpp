#include "data/IndexCatalogue.h"

#include <algorithm>

#include "base/Cp850Collation.h"
#include "base/StringUtil.h"

namespace zev::data {
namespace {

Result<std::string> text(const xbase::WorkArea& a, const char* field) {
  if (a.fieldIndex(field) < 0) return std::string();
  auto v = a.getText(field);
  if (!v) return v.status();
  return std::string(trim(*v));
}

Result<bool> logical(const xbase::WorkArea& a, const char* field) {
  if (a.fieldIndex(field) < 0) return false;
  const xbase::FieldDef* f = a.field(field);
  if (f->type != 'L') {
    auto t = a.getText(field);
    if (!t) return t.status();
    std::string v = toUpperAscii(trim(*t));
    return v == "T" || v == "Y" || v == "J" || v == ".T.";
  }
  return a.getLogical(field);
}

}  // namespace

std::string IndexCatalogue::withoutUnique(std::string_view key, bool* unique) {
  std::string_view k = trimRight(key);
  constexpr std::string_view kSuffix = " UNIQUE";
  bool u = k.size() > kSuffix.size() && equalsIgnoreCase(k.substr(k.size() - kSuffix.size()), kSuffix);
  if (u) k = trimRight(k.substr(0, k.size() - kSuffix.size()));
  if (unique) *unique = u;
  return std::string(trim(k));
}

std::string IndexCatalogue::tableOf(std::string_view database) {
  std::string t = toUpperAscii(trim(database));
  if (t.size() > 4 && t.compare(t.size() - 4, 4, ".DBF") == 0) t.resize(t.size() - 4);
  return t;
}

std::string IndexCatalogue::keyExpressionFor(const xbase::WorkArea& c) {
  std::string key;
  if (c.fieldIndex("FOLGE") >= 0) key += "FOLGE+";
  if (c.fieldIndex("DATABASE") >= 0) key += "DATABASE+";
  key += c.fieldIndex("INDEXORDER") >= 0 ? "INDEXORDER" : "INDEXFILE";
  return key;
}

Result<IndexCatalogue> IndexCatalogue::read(xbase::WorkArea& a) {
  for (const char* need : {"DATABASE", "INDEXFILE", "INDEX"})
    if (a.fieldIndex(need) < 0)
      return Status::corrupt("Der Indexkatalog " + a.path().filename().string() + " hat kein Feld " + need + ".");
  IndexCatalogue c;
  c.keyExpression_ = keyExpressionFor(a);
  c.hasFolge_ = a.fieldIndex("FOLGE") >= 0;
  std::vector<const char*> keyFields;
  if (c.hasFolge_) keyFields.push_back("FOLGE");
  keyFields.push_back("DATABASE");
  keyFields.push_back(a.fieldIndex("INDEXORDER") >= 0 ? "INDEXORDER" : "INDEXFILE");

  std::vector<std::pair<std::string, CatalogueEntry>> rows;
  ZEV_RETURN_IF_ERROR(a.goTop());
  while (!a.eof()) {
    CatalogueEntry e;
    e.recNo = a.recNo();
    std::string sortKey;
    for (const char* f : keyFields) {
      auto raw = a.getRaw(f);
      if (!raw) return raw.status();
      sortKey += *raw;
    }
    auto folge = text(a, "FOLGE");
    auto database = text(a, "DATABASE");
    auto indexFile = text(a, "INDEXFILE");
    auto index = text(a, "INDEX");
    auto anw = text(a, "ANWGRUPPE");
    auto order = text(a, "INDEXORDER");
    auto rdd = text(a, "RDD");
    auto uniq = logical(a, "UNIQUE");
    auto desc = logical(a, "DESC");
    for (const Status* s : {&folge.status(), &database.status(), &indexFile.status(), &index.status(),
                            &anw.status(), &order.status(), &rdd.status(), &uniq.status(), &desc.status()})
      if (!s->isOk()) return *s;
    e.folge = *folge;
    e.database = *database;
    e.table = tableOf(*database);
    e.indexFile = toUpperAscii(*indexFile);
    e.index = *index;
    bool suffix = false;
    e.key = withoutUnique(*index, &suffix);
    e.unique = suffix || *uniq;
    e.descending = *desc;
    e.anwGruppe = *anw;
    e.indexOrder = *order;
    e.rdd = toUpperAscii(*rdd);
    rows.emplace_back(std::move(sortKey), std::move(e));
    ZEV_RETURN_IF_ERROR(a.skip());
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& x, const auto& y) { return Cp850Collation::compare(x.first, y.first) < 0; });
  for (auto& r : rows) c.entries_.push_back(std::move(r.second));
  return c;
}

std::vector<AIndexRow> IndexCatalogue::indexRows() const {
  std::vector<AIndexRow> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back({e.database, e.indexFile, toUpperAscii(e.index)});
  return out;
}

}  // namespace zev::data
