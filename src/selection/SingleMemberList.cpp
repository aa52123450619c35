#include "selection/SingleMemberList.h"

#include <algorithm>

#include "base/StringUtil.h"

namespace zev::selection {

SingleMemberList::SingleMemberList(fw::Dialog& dialog, Ids ids, std::string title)
    : dialog_(dialog), ids_(ids), title_(std::move(title)) {}

void SingleMemberList::message(const std::string& text) {
  dialog_.ui().messageBox({title_, text, Buttons::Ok, MessageIcon::Information, 0});
}

bool SingleMemberList::contains(const std::string& memberNumber) const {
  return std::find(members_.begin(), members_.end(), memberNumber) != members_.end();
}

bool SingleMemberList::addEntered(const Lookup& exists) {
  if (!add(std::string(trim(dialog_.getText(ids_.entry))), exists)) return false;
  dialog_.setText(ids_.entry, "");
  return true;
}

bool SingleMemberList::add(const std::string& memberNumber, const Lookup& exists) {
  const std::string nr(trim(memberNumber));
  if (nr.empty()) return false;
  if (contains(nr)) {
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
  return true;
}

bool SingleMemberList::addKnown(const std::string& memberNumber) {
  const std::string nr(trim(memberNumber));
  if (nr.empty() || contains(nr)) return false;
  members_.push_back(nr);
  show();
  return true;
}

bool SingleMemberList::remove(const std::string& memberNumber) {
  const auto at = std::find(members_.begin(), members_.end(), std::string(trim(memberNumber)));
  if (at == members_.end()) return false;
  members_.erase(at);
  show();
  return true;
}

void SingleMemberList::clear() {
  members_.clear();
  show();
}

void SingleMemberList::show() {
  if (ids_.list) {
    std::string list;
    for (const auto& m : members_) list += m + "\n";
    dialog_.setText(ids_.list, list);
  }
  dialog_.setText(ids_.count, std::to_string(members_.size()) + " Mitglieder erfasst");
}

}  // namespace zev::selection
