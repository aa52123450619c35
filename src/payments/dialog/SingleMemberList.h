// The members a payment dialog takes one by one ("Mitglieder einzeln",
// "Lastschriften einzeln"): the clerk types a member number and clicks
// "&Hinzufügen"; a number taken already or unknown is refused with a
// message, a new one joins the list shown below the entry with its count
// ("3 Mitglieder erfasst").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Dialog.h"

namespace zev::payments {

class SingleMemberList {
 public:
  struct Ids {
    int entry = 0;  // the member number typed
    int count = 0;  // "<n> Mitglieder erfasst"
    int list = 0;   // the numbers taken, one a line
  };
  // Whether the member number exists in MITGLIED; nullopt when the table
  // could not be opened (the caller has said so).
  using Lookup = std::function<std::optional<bool>(const std::string& memberNumber)>;

  SingleMemberList(fw::Dialog& dialog, Ids ids, std::string title);

  // Takes the number of the entry field; true when it joined the list (the
  // entry is then emptied).
  bool addEntered(const Lookup& exists);
  void clear();
  // Shows the list and its count (also the empty list at the start).
  void show();

  const std::vector<std::string>& members() const { return members_; }
  bool empty() const { return members_.empty(); }

 private:
  void message(const std::string& text);

  fw::Dialog& dialog_;
  Ids ids_;
  std::string title_;
  std::vector<std::string> members_;
};

}  // namespace zev::payments
