#include "output/ControlRecord.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::output {
namespace {

// Text fields of a control record, by name.
template <class Rec>
auto textFields(Rec& r) {
  return std::vector<std::pair<const char*, decltype(&r.RI_REPORT)>>{
      {"RI_REPORT", &r.RI_REPORT},   {"RI_MASTER", &r.RI_MASTER},   {"RI_MINDEX", &r.RI_MINDEX},
      {"RI_SCOPE", &r.RI_SCOPE},     {"RI_LOSCOPE", &r.RI_LOSCOPE}, {"RI_HISCOPE", &r.RI_HISCOPE},
      {"RI_PRINTER", &r.RI_PRINTER}, {"RI_WPTR", &r.RI_WPTR},       {"RI_OUTFILE", &r.RI_OUTFILE},
      {"RI_MEMO", &r.RI_MEMO},       {"RI_WTITLE", &r.RI_WTITLE},   {"RI_ALIAS1", &r.RI_ALIAS1},
      {"VEREIN", &r.VEREIN},         {"DRU_P1", &r.DRU_P1},         {"DRU_P2", &r.DRU_P2},
      {"PARAM1", &r.PARAM1},         {"PARAM2", &r.PARAM2},         {"BELEGART", &r.BELEGART},
      {"DRUCKDATUM", &r.DRUCKDATUM}, {"FORMULAR", &r.FORMULAR}};
}

Result<int> readInt(const xbase::WorkArea& area, const char* name) {
  const xbase::FieldDef* f = area.field(name);
  if (!f) return 0;
  if (f->type == 'N') {
    auto d = area.getDecimal(name);
    if (!d) return d.status();
    return static_cast<int>(d->rescaled(0).units());
  }
  auto t = area.getText(name);
  if (!t) return t.status();
  auto d = Decimal::parse(*t);
  return d ? static_cast<int>(d->rescaled(0).units()) : 0;
}

Status writeInt(xbase::WorkArea& area, const char* name, int v) {
  const xbase::FieldDef* f = area.field(name);
  if (!f) return Status::ok();
  if (f->type == 'N') return area.putDecimal(name, Decimal::fromInt(v));
  return area.putText(name, std::to_string(v));
}

}  // namespace

std::string ControlRecord::indexFile() const {
  std::string s(trim(RI_MINDEX));
  size_t p = s.find(',');
  return std::string(trim(p == std::string::npos ? s : s.substr(0, p)));
}

std::string ControlRecord::indexTag() const {
  std::string s(trim(RI_MINDEX));
  size_t p = s.rfind(',');
  if (p == std::string::npos) return {};
  return toUpperAscii(trim(s.substr(p + 1)));
}

Result<ControlRecord> ControlRecord::read(const xbase::WorkArea& area) {
  ControlRecord r;
  for (auto& [name, member] : textFields(r)) {
    if (!area.field(name)) continue;
    auto t = area.getText(name);
    if (!t) return t.status();
    *member = *t;
  }
  auto copies = readInt(area, "RI_COPIES");
  if (!copies) return copies.status();
  r.RI_COPIES = *copies;
  auto end = readInt(area, "RI_ENDPAGE");
  if (!end) return end.status();
  r.RI_ENDPAGE = *end;
  if (const xbase::FieldDef* f = area.field("RI_DISPERR")) {
    if (f->type == 'L') {
      auto l = area.getLogical("RI_DISPERR");
      if (!l) return l.status();
      r.RI_DISPERR = *l;
    }
  }
  return r;
}

Status ControlRecord::write(xbase::WorkArea& area) const {
  ControlRecord copy = *this;
  for (auto& [name, member] : textFields(copy)) {
    if (!area.field(name)) continue;
    ZEV_RETURN_IF_ERROR(area.putText(name, *member));
  }
  ZEV_RETURN_IF_ERROR(writeInt(area, "RI_COPIES", RI_COPIES));
  ZEV_RETURN_IF_ERROR(writeInt(area, "RI_ENDPAGE", RI_ENDPAGE));
  if (const xbase::FieldDef* f = area.field("RI_DISPERR"); f && f->type == 'L')
    ZEV_RETURN_IF_ERROR(area.putLogical("RI_DISPERR", RI_DISPERR));
  return Status::ok();
}

std::string* ControlRecord::textField(std::string_view name) {
  for (auto& [field, member] : textFields(*this))
    if (equalsIgnoreCase(field, name)) return member;
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> ControlRecord::tooLongFor(const xbase::WorkArea& area) const {
  std::vector<std::pair<std::string, std::string>> longer;
  ControlRecord copy = *this;
  for (auto& [name, member] : textFields(copy)) {
    const xbase::FieldDef* f = area.field(name);
    if (f && f->type == 'C' && utf8ToCp850(*member).size() > f->len) longer.emplace_back(name, *member);
  }
  return longer;
}

std::vector<std::pair<std::string, std::string>> ControlRecord::parameters() const {
  return {{"VEREIN", VEREIN},     {"DRU_P1", DRU_P1},       {"DRU_P2", DRU_P2},
          {"PARAM1", PARAM1},     {"PARAM2", PARAM2},       {"RI_MEMO", RI_MEMO},
          {"RI_WTITLE", RI_WTITLE}, {"BELEGART", BELEGART}, {"DRUCKDATUM", DRUCKDATUM},
          {"FORMULAR", FORMULAR}};
}

std::vector<xbase::FieldDef> ControlRecord::batchFields() {
  auto c = [](const char* n, uint16_t len) { return xbase::FieldDef{n, 'C', len, 0, 0}; };
  return {c("RI_REPORT", 20), c("FORMULAR", 2),  c("RI_MASTER", 100), c("RI_OUTFILE", 100), c("RI_PRINTER", 1),
          c("RI_WPTR", 100),  c("RI_WTITLE", 35), c("VEREIN", 5),      c("DRU_P1", 10),      c("DRU_P2", 15),
          c("RI_MEMO", 100),  c("PARAM1", 50),   c("PARAM2", 50),     c("DRUCKDATUM", 20)};
}

}  // namespace zev::output
