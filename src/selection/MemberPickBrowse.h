// The members a dialog picks one by one in a browse of MITGLIED ("Mitglieder
// einzeln", "bereits erfasste Mitgl."): a number typed and confirmed (with
// the add button or Return) joins the picked members and the browse goes to
// him; Space or a Ctrl-click marks a member in the browse or takes the mark
// away; the program's member pool can be taken over. The picked members are drawn selected.
//
//   MemberPickBrowse pick(*this, data, {.browse = 2201, .entry = 2203, .count = 2204}, "Hinweis");
//   pick.makeBrowse(columns, "DATENEXPORT_EINZELN");   // in onInitDialog
//   case 2202: pick.addTyped(); return;
//   o.aMitglieder = pick.members();
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/BrowseColumn.h"
#include "framework/Dialog.h"
#include "selection/SingleMemberList.h"

namespace zev::data {
class AppData;
}

namespace zev::selection {

class MemberPickBrowse {
 public:
  struct Ids {
    int browse = 0;  // the member browse
    int entry = 0;   // the member number typed
    int count = 0;   // "<n> Mitglieder erfasst"
  };

  MemberPickBrowse(fw::Dialog& dialog, data::AppData& data, Ids ids, std::string title);

  // The browse over the application's member table in member-number order
  // (the columns of the dialog; `layout` names the stored column layout).
  void makeBrowse(std::vector<fw::BrowseColumn> columns, const std::string& layout);
  // The number in the entry field joins the picked members (a wrong or
  // doubled number is refused with a message); the browse shows him.
  bool addTyped();
  // The numbers of the program's member pool join, after those picked.
  void takePool(const std::vector<std::string>& pool);
  // Entry and browse usable or not.
  void enable(bool on);
  void clear();
  // Shows the count (also 0 at the start).
  void show() { picked_.show(); }

  const std::vector<std::string>& members() const { return picked_.members(); }

 private:
  void marked(int64_t record, bool on);
  void showRecord(int64_t record);
  int64_t recordOf(const std::string& memberNumber);

  fw::Dialog& dialog_;
  data::AppData& data_;
  Ids ids_;
  SingleMemberList picked_;
  std::map<int64_t, std::string> records_;  // MITGLIED record -> member number
};

}  // namespace zev::selection
