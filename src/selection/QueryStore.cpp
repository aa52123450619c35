#include "selection/QueryStore.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "xbase/SeekKey.h"

namespace zev::selection {
namespace {

constexpr size_t kSachbLength = 15;

// TYP + QNAME as the order IQUNAMQ holds it (CP850, the name padded or cut
// to 25 characters).
std::string queryKey(char type, std::string_view name) {
  std::string cp = utf8ToCp850(trimRight(name));
  if (cp.size() > kQueryNameLength) cp.resize(kQueryNameLength);
  return std::string(1, type) + padRight(cp, kQueryNameLength);
}

// Positions QUERIES on the row of the key; its order is IQUNAMQ afterwards.
Result<bool> seekQuery(xbase::WorkArea& area, const std::string& key) {
  ZEV_RETURN_IF_ERROR(area.setOrder("IQUNAMQ"));
  return area.seek(xbase::SeekKey::ofText(key));
}

Status writeQuery(xbase::WorkArea& a, const std::string& key, std::string_view condition, std::string_view sachb,
                  Date today) {
  ZEV_RETURN_IF_ERROR(a.putRaw("TYP", key.substr(0, 1)));
  ZEV_RETURN_IF_ERROR(a.putRaw("QNAME", key.substr(1)));
  std::string user = utf8ToCp850(trim(sachb));
  if (user.size() > kSachbLength) user.resize(kSachbLength);
  ZEV_RETURN_IF_ERROR(a.putRaw("SACHB", padRight(user, kSachbLength)));
  ZEV_RETURN_IF_ERROR(a.putDate("ANGELEGT", today));
  return a.putText("CONDITION", condition);
}

}  // namespace

QueryStore::Saved QueryStore::saveQuery(char type, std::string_view name, std::string_view condition,
                                        std::string_view sachb, Date today) {
  if (trim(name).empty() || trim(condition).empty()) return Saved::Nothing;
  xbase::WorkArea* area = queries_.area();
  if (!area) return Saved::Failed;
  data::KeptPosition before(*area);
  const std::string key = queryKey(type, name);
  auto report = [&](const Status&) {
    ui_.messageBox({"Fehler", kQueryNotSaved, Buttons::Ok, MessageIcon::Stop, 0});
  };

  Saved outcome = Saved::Failed;
  auto found = seekQuery(*area, key);
  if (!found) {
    report(found.status());
  } else if (*found) {
    // The row exists: it is replaced, under its lock.
    if (queries_.lockCurrent("Queries")) {
      Status s = writeQuery(*area, key, condition, sachb, today);
      if (s.isOk()) s = area->commit();
      if (s.isOk()) {
        outcome = Saved::Replaced;
      } else {
        (void)area->revert();
        report(s);
      }
      (void)queries_.unlock();
    }
  } else if (queries_.appendBlank()) {
    Status s = writeQuery(*area, key, condition, sachb, today);
    if (s.isOk()) s = area->commit();
    if (s.isOk()) {
      outcome = Saved::Appended;
    } else {
      // No half-written row is left behind.
      (void)area->revert();
      (void)area->deleteRecord();
      (void)area->commit();
      report(s);
    }
    (void)queries_.unlock();
  }
  return outcome;
}

Result<std::optional<std::string>> QueryStore::condition(char type, std::string_view name) {
  xbase::WorkArea* area = queries_.area();
  if (!area) return Status::invalid("QUERIES ist nicht geöffnet");
  data::KeptPosition before(*area);
  auto found = seekQuery(*area, queryKey(type, name));
  std::optional<std::string> condition;
  Status s = found.status();
  if (found && *found) {
    auto text = area->getText("CONDITION");
    if (text) condition = std::move(*text);
    else s = text.status();
  }
  Status back = before.restore();
  ZEV_RETURN_IF_ERROR(s);
  ZEV_RETURN_IF_ERROR(back);
  return condition;
}

}  // namespace zev::selection
