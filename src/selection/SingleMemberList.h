// The members a dialog takes one by one ("Mitglieder einzeln",
// "Lastschriften einzeln"): the clerk types a member number and confirms
// it; a number taken already or unknown is refused with a message, a new
// one joins the list and the count is shown ("3 Mitglieder erfasst").
// Dialogs that show the members in a browse leave the text list out
// (`list` 0), add numbers the clerk marked there and remove them again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Dialog.h"

namespace zev::selection {

class SingleMemberList {
 public:
  struct Ids {
    int entry = 0;  // the member number typed
    int count = 0;  // "<n> Mitglieder erfasst"
    int list = 0;   // the numbers taken, one a line (0: shown elsewhere)
  };
  // Whether the member number exists in MITGLIED; nullopt when the table
  // could not be opened (the caller has said so).
  using Lookup = std::function<std::optional<bool>(const std::string& memberNumber)>;

  SingleMemberList(fw::Dialog& dialog, Ids ids, std::string title);

  // Takes the number of the entry field; true when it joined the list (the
  // entry is then emptied).
  bool addEntered(const Lookup& exists);
  // Takes a number the same way, without the entry field.
  bool add(const std::string& memberNumber, const Lookup& exists);
  // Takes a number known to exist (a member marked in a browse, the
  // program's member pool); false when it is taken already.
  bool addKnown(const std::string& memberNumber);
  // Drops a number; false when it was not taken.
  bool remove(const std::string& memberNumber);
  bool contains(const std::string& memberNumber) const;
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

}  // namespace zev::selection
