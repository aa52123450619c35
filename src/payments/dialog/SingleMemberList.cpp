#include "payments/dialog/SingleMemberList.h"

#include <algorithm>

#include "base/StringUtil.h"

namespace zev::payments {

SingleMemberList::SingleMemberList(fw::Dialog& dialog, Ids ids, std::string title)
    : dialog_(dialog), ids_(ids), title_(std::move(title)) {}

void SingleMemberList::message(const std::string& text) {
  dialog_.ui().messageBox({title_, text, Buttons::Ok, MessageIcon::Information, 0});
}

bool SingleMemberList::addEntered(const Lookup& exists) {
  const std::string nr(trim(dialog_.getText(ids_.entry)));
  if (nr.empty()) return false;
  if (std::find(members_.begin(), members_.end(), nr) != members_.end()) {
    message("Mitgl.Nr. " + nr + " bereits erfasst !");
    return false;
  }
  const std::optional<bool> known = exists(nr);
  if (!known) return false;
  if (!*known) {
    message("Mitgl.Nr. " + nr + " unbekannt !");
    return false;
  }
  members_.push_back(nr);
  show();
  dialog_.setText(ids_.entry, "");
  return true;
}

void SingleMemberList::clear() {
  members_.clear();
  show();
}

void SingleMemberList::show() {
  std::string list;
  for (const auto& m : members_) list += m + "\n";
  dialog_.setText(ids_.list, list);
  dialog_.setText(ids_.count, std::to_string(members_.size()) + " Mitglieder erfasst");
}

}  // namespace zev::payments
