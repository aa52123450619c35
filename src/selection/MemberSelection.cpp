#include "selection/MemberSelection.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "selection/SelectionSums.h"
#include "xbase/expr/Selektion.h"
#include "xbase/SeekKey.h"

namespace zev::selection {
namespace {

// The order number of a tag of the area ("" = the first order).
int orderOf(xbase::WorkArea& area, const std::string& tag) {
  if (tag.empty()) return area.orderCount() > 0 ? 1 : 0;
  const int before = area.orderNumber();
  if (!area.setOrder(tag).isOk()) return area.orderCount() > 0 ? 1 : 0;
  const int n = area.orderNumber();
  (void)area.setOrder(before);
  return n;
}

}  // namespace

UserMessage selectionRejection(const std::string& fault) {
  return UserMessage{fault, std::string(xbase::expr::kFehlerhafteSelektion) + "\r\n" + fault, MessageIcon::Stop};
}

UserMessage selectionAccepted(std::string_view condition) {
  std::string text(condition);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return UserMessage{"Hinweis", "Aktive Bedingung: \r\n" + std::string(trim(text)), MessageIcon::Information};
}

MemberSelectionSetup MemberSelectionSetup::fromAppData(data::AppData& data) {
  MemberSelectionSetup s;
  s.mitglied = data.oMitglieder ? data.oMitglieder->area() : nullptr;
  s.resolver = &data.session().env();
  s.rechtsch = data.oMiRecht ? data.oMiRecht->area() : nullptr;
  s.platform = &data.platform();
  if (s.rechtsch) s.related.push_back({s.rechtsch, "IMIRECHT"});
  if (data.oMitgBank && data.oMitgBank->area()) s.related.push_back({data.oMitgBank->area(), data.aIndMitgbank[0]});
  if (data.oMiPers2 && data.oMiPers2->area()) s.related.push_back({data.oMiPers2->area(), data.aIndMiPerson[0]});
  return s;
}

MemberSelectionSetup& MemberSelectionSetup::also(xbase::WorkArea* area, std::string tag) {
  if (area) related.push_back({area, std::move(tag)});
  return *this;
}

MemberSelectionSetup& MemberSelectionSetup::eachRowOf(xbase::WorkArea* area, std::string tag) {
  if (area) manyRows.push_back({area, std::move(tag)});
  return *this;
}

std::vector<ManyRowTable> manyRowTablesNamed(std::string_view condition) {
  std::string upper = toUpperAscii(condition);
  std::erase_if(upper, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  std::vector<ManyRowTable> named;
  for (const ManyRowTable& t : kManyRowTables)
    if (upper.find(std::string(t.alias) + "->") != std::string::npos) named.push_back(t);
  return named;
}

MemberSelection::MemberSelection(MemberSelectionSetup setup) : setup_(std::move(setup)) {}

MemberSelection::~MemberSelection() { (void)restore(); }

Result<std::unique_ptr<MemberSelection>> MemberSelection::prepare(std::string_view condition,
                                                                  MemberSelectionSetup setup, Ui* ui) {
  if (!setup.mitglied) {
    const std::string text = "Die Mitgliedertabelle ist nicht geöffnet.";
    if (ui) ui->show(UserMessage{"Fehler", text, MessageIcon::Stop});
    return Status::invalid(text);
  }
  // The many-row tables are kept and put back like the related ones.
  const size_t single = setup.related.size();
  for (auto& r : setup.manyRows) setup.related.push_back(r);
  setup.manyRows.clear();
  std::unique_ptr<MemberSelection> sel(new MemberSelection(std::move(setup)));
  MemberSelectionSetup& s = sel->setup_;
  sel->condition_ = std::string(condition);
  sel->sums_ = std::make_unique<SelectionSums>(*s.mitglied, s.rechtsch);
  ZEV_RETURN_IF_ERROR(sel->sums_->registerView(sel->registry_));
  if (s.extraFunctions) ZEV_RETURN_IF_ERROR(s.extraFunctions(sel->registry_));

  // Remember where the related tables stand, for restore().
  for (auto& r : s.related) {
    Saved saved;
    if (r.area) {
      saved.order = r.area->orderNumber();
      saved.recNo = r.area->eof() ? 0 : r.area->recNo();
      saved.wanted = orderOf(*r.area, r.tag);
    }
    saved.manyRows = sel->saved_.size() >= single;
    sel->saved_.push_back(saved);
  }
  sel->restored_ = false;

  // The check runs on the member MITGLIED stands on, with its rows.
  ZEV_RETURN_IF_ERROR(sel->positionRelated());
  xbase::expr::CompileOptions opt;
  opt.area = s.mitglied;
  opt.resolver = s.resolver;
  opt.functions = &sel->registry_;
  opt.platform = s.platform;
  auto check = xbase::expr::checkSelektion(condition, opt, false, s.requireLogical);
  if (!check.valid) {
    const std::string fault = check.message ? check.message->title : std::string("Fehler");
    if (ui) ui->show(selectionRejection(fault));
    return Status::invalid(fault);
  }
  sel->expression_ = std::move(check.expression);
  if (sel->expression_) {
    const std::vector<std::string> read = sel->expression_->aliases();
    for (size_t i = 0; i < s.related.size(); ++i)
      if (s.related[i].area)
        sel->saved_[i].read = std::find(read.begin(), read.end(), toUpperAscii(s.related[i].area->alias())) != read.end();
  }
  return sel;
}

Status MemberSelection::positionRelated() { return position(Which::All); }

Status MemberSelection::position(Which which) {
  xbase::WorkArea& member = *setup_.mitglied;
  std::string key;
  if (!member.eof()) {
    auto raw = member.getRaw("MITGNR");
    if (!raw) return raw.status();
    key = std::move(*raw);
  }
  for (size_t i = 0; i < setup_.related.size(); ++i) {
    xbase::WorkArea* area = setup_.related[i].area;
    if (!area || area == &member) continue;
    if (which == Which::Read && !saved_[i].read) continue;
    if (which == Which::Unread && saved_[i].read) continue;
    if (member.eof()) {
      ZEV_RETURN_IF_ERROR(area->goTo(0));  // no member: blank rows
      continue;
    }
    const int wanted = saved_[i].wanted;
    if (wanted > 0 && area->orderNumber() != wanted) ZEV_RETURN_IF_ERROR(area->setOrder(wanted));
    auto found = area->seek(xbase::SeekKey::ofText(key));
    if (!found) return found.status();
    if (!*found && !area->eof()) ZEV_RETURN_IF_ERROR(area->goTo(0));
  }
  return Status::ok();
}

Result<bool> MemberSelection::selects() {
  if (!expression_) {
    ZEV_RETURN_IF_ERROR(position(Which::All));
    return true;
  }
  // Only the tables the condition reads are needed for the test; the others
  // follow when the member is selected.
  ZEV_RETURN_IF_ERROR(position(Which::Read));
  auto keep = testManyRows();
  if (!keep) return keep.status();
  if (*keep) ZEV_RETURN_IF_ERROR(position(Which::Unread));
  return *keep;
}

Result<bool> MemberSelection::testManyRows() {
  xbase::WorkArea& member = *setup_.mitglied;
  std::vector<xbase::WorkArea*> many;
  for (size_t i = 0; i < saved_.size(); ++i)
    if (saved_[i].manyRows && saved_[i].read && setup_.related[i].area) many.push_back(setup_.related[i].area);
  if (many.empty()) return expression_->test(member);
  // First the member record alone, every many-row table on a blank row.
  for (xbase::WorkArea* a : many) ZEV_RETURN_IF_ERROR(a->goTo(0));
  auto keep = expression_->test(member);
  if (!keep || *keep || member.eof()) return keep;
  auto key = member.getRaw("MITGNR");
  if (!key) return key.status();
  // Then each of the member's rows, one table at a time.
  for (xbase::WorkArea* a : many) {
    auto found = a->seek(xbase::SeekKey::ofText(*key));
    if (!found) return found.status();
    for (bool more = *found; more;) {
      keep = expression_->test(member);
      if (!keep || *keep) return keep;
      ZEV_RETURN_IF_ERROR(a->skip());
      auto nr = a->eof() ? Result<std::string>(std::string()) : a->getRaw("MITGNR");
      if (!nr) return nr.status();
      more = !a->eof() && *nr == *key;
    }
    ZEV_RETURN_IF_ERROR(a->goTo(0));
  }
  return false;
}

Result<bool> MemberSelection::selectsRecord(uint32_t recNo) {
  ZEV_RETURN_IF_ERROR(setup_.mitglied->goTo(recNo));
  return selects();
}

Status MemberSelection::forEachSelected(const std::function<Result<bool>(xbase::WorkArea& member)>& each,
                                        const std::function<bool()>& cancelled) {
  xbase::WorkArea& member = *setup_.mitglied;
  tested_ = selected_ = 0;
  ZEV_RETURN_IF_ERROR(member.goTop());
  while (!member.eof()) {
    if (cancelled && cancelled()) return Status::cancelled("Abbruch");
    ++tested_;
    auto keep = selects();
    if (!keep) return keep.status();
    if (*keep) {
      ++selected_;
      const uint32_t at = member.recNo();
      auto more = each(member);
      if (!more) return more.status();
      if (!*more) return Status::ok();
      // The walk goes on from the member it handed out.
      if (member.eof() || member.recNo() != at) ZEV_RETURN_IF_ERROR(member.goTo(at));
    }
    ZEV_RETURN_IF_ERROR(member.skip(1));
  }
  return Status::ok();
}

Status MemberSelection::restore() {
  if (restored_) return Status::ok();
  restored_ = true;
  Status first = Status::ok();
  for (size_t i = 0; i < setup_.related.size() && i < saved_.size(); ++i) {
    xbase::WorkArea* area = setup_.related[i].area;
    if (!area || area == setup_.mitglied) continue;
    Status s = area->setOrder(saved_[i].order);
    if (s.isOk()) s = area->goTo(saved_[i].recNo);
    if (!s.isOk() && first.isOk()) first = s;
  }
  return first;
}

}  // namespace zev::selection
