#include "letters/TableMemberSource.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "letters/OrderLookup.h"

namespace zev::letters {
namespace {

// Seeks the member number in the order keyed by it (over the whole
// 12-place field, so "1234" does not find "12345").
Result<bool> seekInMemberOrder(xbase::WorkArea& area, std::string_view mitgnr) {
  return seekKeyedBy(area, "MITGNR", padRight(utf8ToCp850(trim(mitgnr)), 12));
}

// The empty value of a field.
FieldData emptyValue(const xbase::FieldDef& f) {
  switch (f.type) {
    case 'N':
    case 'F': return {f.type, xbase::FieldValue(Decimal(0, f.dec))};
    case 'D': return {f.type, xbase::FieldValue(Date())};
    case 'L': return {f.type, xbase::FieldValue(false)};
    default: return {f.type, xbase::FieldValue(std::string())};
  }
}

}  // namespace

TableMemberSource::TableMemberSource(const MemberAreas& a) : tabelle_(a.tabelle) {
  tables_.push_back({"MITGLIED", a.mitglied});
  const std::pair<const char*, xbase::WorkArea*> related[] = {
      {"MIPERSON", a.miperson}, {"RECHTSCH", a.rechtsch}, {"MITGBANK", a.mitgbank}, {"MKTOLS02", a.mktols02},
      {"EXTRAADR", a.extraadr}, {"RBRAKTE", a.rbrakte},   {"JOURNAL", a.journal}};
  for (const auto& [name, area] : related)
    if (area) tables_.push_back({name, area});
}

const TableMemberSource::Related* TableMemberSource::find(std::string_view table) const {
  for (const auto& r : tables_)
    if (r.area && equalsIgnoreCase(r.table, table)) return &r;
  return nullptr;
}

Result<bool> TableMemberSource::seekMember(std::string_view mitgnr) {
  xbase::WorkArea* m = tables_.front().area;
  if (!m) return Status::invalid("Die Mitgliedertabelle ist nicht geöffnet.");
  auto found = seekInMemberOrder(*m, mitgnr);
  if (!found) return found;
  ZEV_RETURN_IF_ERROR(positionRelated());
  return *found;
}

Status TableMemberSource::positionRelated() { return reposition(); }

// The record each table stands on (0: none).
uint32_t TableMemberSource::standsOn(const xbase::WorkArea& area) { return area.eof() ? 0 : area.recNo(); }

bool TableMemberSource::moved() const {
  if (!positioned_ || !tables_.front().area) return true;
  for (const auto& r : tables_)
    if (r.found && standsOn(*r.area) != r.recNo) return true;
  return standsOn(*tables_.front().area) != tables_.front().recNo;
}

Status TableMemberSource::reposition() const {
  xbase::WorkArea* m = tables_.front().area;
  if (!m) return Status::invalid("Die Mitgliedertabelle ist nicht geöffnet.");
  positioned_ = false;
  std::string number;
  if (!m->eof()) {
    auto n = m->getText("MITGNR");
    if (!n) return n.status();
    number = std::string(trim(*n));
  }
  tables_.front().found = !m->eof();
  tables_.front().recNo = standsOn(*m);
  for (size_t i = 1; i < tables_.size(); ++i) {
    Related& r = tables_[i];
    r.found = false;
    r.recNo = 0;
    if (number.empty()) continue;
    auto found = seekInMemberOrder(*r.area, number);
    if (!found) return found.status();
    r.found = *found;
    r.recNo = standsOn(*r.area);
  }
  positioned_ = true;
  return Status::ok();
}

bool TableMemberSource::hasRecord(std::string_view table) const {
  if (moved() && !reposition()) return false;
  const Related* r = find(table);
  return r && r->found;
}

Result<FieldData> TableMemberSource::field(std::string_view table, std::string_view name) const {
  const Related* r = find(table);
  if (!r) return Status::notFound(unknownReference(table, name));
  const int index = r->area->fieldIndex(name);
  if (index < 0) return Status::notFound(unknownReference(table, name));
  if (moved()) ZEV_RETURN_IF_ERROR(reposition());
  const xbase::FieldDef& def = r->area->fieldDefs()[static_cast<size_t>(index)];
  if (!r->found) return emptyValue(def);
  auto v = r->area->get(index);
  if (!v) return v.status();
  return FieldData{def.type, std::move(*v)};
}

Result<std::optional<LookupRow>> TableMemberSource::lookup(std::string_view type, std::string_view code) const {
  const std::string key = std::string(trim(type)) + "|" + std::string(trim(code));
  if (auto it = lookups_.find(key); it != lookups_.end()) return it->second;
  if (!tabelle_) return std::optional<LookupRow>();
  const xbase::FieldDef* typ = tabelle_->field("TYP");
  const xbase::FieldDef* tabnr = tabelle_->field("TABNR");
  if (!typ || !tabnr) return Status::notFound("Die Tabelle " + tabelle_->alias() + " hat keine Felder TYP und TABNR.");
  const std::string wanted = utf8ToCp850(padRight(trim(type), typ->len) + std::string(trim(code)));
  auto found = seekKeyedBy(*tabelle_, "TYP", padRight(wanted, typ->len + tabnr->len));
  if (!found) return found.status();
  std::optional<LookupRow> row;
  if (*found) {
    auto stored = tabelle_->getText("TABNR");
    if (!stored) return stored.status();
    if (trim(*stored) == trim(code)) {
      auto text = tabelle_->getText("TABTEXT");
      if (!text) return text.status();
      auto extra = tabelle_->getText("TABZUSATZ");
      if (!extra) return extra.status();
      row = LookupRow{std::move(*text), std::move(*extra)};
    }
  }
  lookups_[key] = row;
  return row;
}

}  // namespace zev::letters
