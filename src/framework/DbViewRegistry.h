// What the table view TableViewDialog shows for each view type, and where its change,
// new and delete commands go. The view types are registered here by number;
// the Parts that bring further data add their types and maintenance dialogs:
//
//   registry.registerView(26, [](const DbViewRequest& r) -> Result<DbViewSpec> {
//     DbViewSpec s;
//     s.title = "Vermieter";
//     s.table = data::SharedTable::open(r.data.session(), r.data.cVERMIETR);
//     s.columns = {BrowseColumn::field("VERMTRNR", "Nr.", 60), ...};
//     return s;
//   });
//   registry.registerMaintenance(26, [](TableViewDialog& view, int command, int64_t record) {
//     view.app().open<M17_VERMIETER>(view, command == USR_NEW ? 'N' : 'E', record);
//   });
//
// Maintenance of the lookup types of TABELLE goes to the handler registered
// with registerLookupMaintenance (the dialog "TABELLE"), unless a type has
// its own. The password of the protected lookup codes is asked through the
// check the login part installs (setPasswordCheck).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/SharedTable.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"
#include "framework/RecordNavigation.h"
#include "framework/Value.h"

namespace zev::data {
class AppData;
}

namespace zev::fw {

class TableViewDialog;

// What an opener asks for.
struct DbViewRequest {
  int nTypDb = 0;
  std::string cFilter;     // a type code, a member number or a key prefix
  std::string cParameter;  // a second key part
  Value openerValue;       // the opener's current field value (positions the list)
  data::AppData& data;
};

// What a view type shows.
struct DbViewSpec {
  std::string title;
  data::SharedTable::Ptr table;           // released when the view closes
  int order = 0;                          // index order of the list (0: natural)
  std::vector<BrowseColumn> columns;
  std::vector<BrowseGrid::ColSort> colSort;  // titles that sort when clicked
  KeyRange scope;                         // the rows shown
  std::string seekPrefix;                 // typing searches behind this prefix
  Value initialKey;                       // sought (soft) for the first row shown
  std::string code;                       // the lookup code of TABELLE types ("" otherwise)
  bool maintainable = false;              // change/new/delete are handled by the view
};

using DbViewFactory = std::function<Result<DbViewSpec>(const DbViewRequest&)>;
// Opens the maintenance dialog of a view for a change (USR_EDIT) of the
// record or a new one (USR_NEW); the view is shown again at the record the
// dialog saved when it calls TableViewDialog::refresh.
using DbViewMaintenance = std::function<void(TableViewDialog& view, int command, int64_t record)>;
// The password prompt: true when password `level` was given (the prompt's
// window title names what it protects).
using PasswordCheck = std::function<bool(int level, const std::string& title)>;

class DbViewRegistry {
 public:
  DbViewRegistry() = default;
  // A registry with the view types whose data the program has.
  static DbViewRegistry withStandardTypes();
  // One such registry for the whole program, made on first use.
  static const DbViewRegistry& standard();

  void registerView(int type, DbViewFactory factory);
  void registerMaintenance(int type, DbViewMaintenance maintenance);
  void registerLookupMaintenance(DbViewMaintenance maintenance);
  void setPasswordCheck(PasswordCheck check) { passwordCheck_ = std::move(check); }

  bool has(int type) const { return factories_.count(type) != 0; }
  std::vector<int> types() const;
  Result<DbViewSpec> resolve(const DbViewRequest& request) const;
  // The maintenance of a view type (its own, or the lookup one for lookup
  // codes); empty when the type has none.
  DbViewMaintenance maintenanceFor(int type, const std::string& code) const;
  // Asks the password of a protected code; true for other codes. Without a
  // check installed a protected code stays closed.
  bool passwordGiven(const std::string& code) const;

 private:
  std::map<int, DbViewFactory> factories_;
  std::map<int, DbViewMaintenance> maintenance_;
  DbViewMaintenance lookupMaintenance_;
  PasswordCheck passwordCheck_;
};

}  // namespace zev::fw
