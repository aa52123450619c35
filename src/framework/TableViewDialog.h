// Window DBVIEW, the table view: a small record dialog with one grid (list 102) that lets
// the person pick a value, look at related rows or maintain a small table.
// The view type decides the data (DbViewRegistry); the view opens over its
// opener, which is disabled until the view closes. Choosing a row runs the
// opener's callback with the view standing on that record; a double-click
// runs it and closes the view.
//
//   auto* view = app.open<TableViewDialog>(registry, data, this, 5, "ANRD",
//       [this](TableViewDialog& v) { setText(1064, v.field("TABNR").text()); }, Value(getText(1064)));
//
// Change, new and delete (WM_DLGACTION 1000, 1001, 1009) are handled for
// maintainable types: a protected lookup code first asks password 1;
// change and new open the type's maintenance dialog (registered), delete is
// the record dialog's own delete (question, lock, delete) and the grid is
// shown again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/DbViewRegistry.h"
#include "framework/EditDialog.h"
#include "framework/NetTableSource.h"

namespace zev::data {
class AppData;
}

namespace zev::fw {

class TableViewDialog : public EditDialog {
 public:
  static constexpr int kList = 102;
  using UserBlock = std::function<void(TableViewDialog& view)>;

  TableViewDialog(Application& app, const DbViewRegistry& registry, data::AppData& data, Dialog* oOpener, int nTypDb,
         std::string cFilter = {}, UserBlock bUserBlock = {}, Value openerValue = {}, std::string cParameter = {});
  ~TableViewDialog() override;

  // A view in a dialog slot: the same type is brought to the front; a view
  // of another type must be closed first ("Bitte aktive Tabelle/Übersicht
  // erst schließen !") and is focused. Returns the view to use, or nullptr.
  static TableViewDialog* openInSlot(Application& app, Dialog* slot, const DbViewRegistry& registry, data::AppData& data,
                            Dialog* oOpener, int nTypDb, std::string cFilter = {}, UserBlock bUserBlock = {},
                            Value openerValue = {}, std::string cParameter = {});

  int typeNumber() const { return nTypDb_; }
  const std::string& filter() const { return cFilter_; }
  const std::string& parameter() const { return cParameter_; }
  BrowseGrid* grid() { return browse(kList); }
  const DbViewSpec& spec() const { return spec_; }
  // A field of the chosen record.
  Value field(std::string_view name);
  // Shows the rows again, standing on `record` (0: the current one); the
  // maintenance dialogs call it after a save.
  void refresh(int64_t record = 0);
  // The view's filter is published while it is open (the context menus
  // read it).
  void setFilterPublisher(std::function<void(const std::string&)> publish) { publishFilter_ = std::move(publish); }

  void declare(DialogLayout& d) override;
  Status beforeCreate() override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  void evalUserBlock();
  void choose();

  const DbViewRegistry& registry_;
  data::AppData& data_;
  int nTypDb_;
  std::string cFilter_;
  std::string cParameter_;
  UserBlock bUserBlock_;
  Value openerValue_;
  DbViewSpec spec_;
  std::unique_ptr<NetTableSource> viewSource_;
  std::function<void(const std::string&)> publishFilter_;
};

}  // namespace zev::fw
