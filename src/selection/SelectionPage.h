// The "Selektion" page of an evaluation dialog: the condition edit, the field
// list over MITGLDF (a double click inserts the field with a comparison
// template), the stored conditions ("Standard Selektionen"), the name,
// "Prüfen", "Speichern", "als SQL ausführen" (server mode only) and the
// indicator "Selektion aktiv". Framework-level: no Qt; the generic window
// layer shows it like every other page.
//
// How a dialog adds the page (three forwarding lines, nothing else):
//
//   class ListsDialog : public fw::TabDialog {
//     selection::SelectionPage selection_;
//    public:
//     ListsDialog(fw::Application& app, data::AppData& data, const fw::DbViewRegistry& views)
//         : TabDialog(app, "LISTEN"), selection_(*this, {data, &views}) {}
//     void declare(fw::DialogLayout& d) override {
//       ... the dialog's own pages ...
//       selection_.declare(d);                 // page 2000 "Selektion" (offset: 3000, 4000)
//     }
//     void onInitDialog() override {
//       selection_.onInitDialog();             // field list, indicator, SQL box
//       TabDialog::onInitDialog();
//     }
//     void onCommand(int id, int code) override {
//       if (selection_.onCommand(id, code)) return;
//       ... the dialog's own buttons; on "Start":
//       auto sel = selection_.prepare();       // checked, compiled; an error: the clerk was told
//       if (!sel) return;
//       (*sel)->forEachSelected(...);          // see MemberSelection.h
//       TabDialog::onCommand(id, code);
//     }
//   };
//
// A dialog whose page has another number passes {.ids = {1000}} (3003, 3161,
// ...) or {2000}. The indicator 1112 lies on the page unless the dialog
// declares it elsewhere itself (indicatorOnPage = false, declareIndicator on
// a row of its own page).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "framework/Messages.h"
#include "selection/FieldInsertion.h"
#include "selection/MemberSelection.h"
#include "selection/QueryStore.h"
#include "selection/SelectionIds.h"

namespace zev::data {
class AppData;
}

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {
class Dialog;
class DialogLayout;
class LayoutBox;
class LayoutRow;
class DbViewRegistry;
class TableViewDialog;
}  // namespace zev::fw

namespace zev::selection {

struct SelectionPageOptions {
  data::AppData& data;                         // MITGLDF, QUERIES, MITGLIED and the related tables, user, mode
  const fw::DbViewRegistry* views = nullptr;   // the list of stored conditions (nullptr: button disabled)
  SelectionIds ids = {};                       // offset 0, 1000 or 2000
  std::string pageTitle = "Selektion";
  char queryType = '0';                        // QUERIES.TYP of the page's conditions
  bool requireLogical = true;                  // member conditions must be logical
  bool indicatorOnPage = true;                 // 1112 declared on the page
  int memberNumberLength = 12;                 // MITGNR in server-mode insertions (the picture's length)
  // The tables a check and a run work on (default: the application's
  // MITGLIED with RECHTSCH, MITGBANK and MIPERSON; requireLogical is taken
  // from above).
  std::function<MemberSelectionSetup()> setup = {};
  // Conditions over another table than the members (the history): its field
  // dictionary (default MITGLDF; asked when the page is set up), the name
  // its list keeps its columns under, the table whose fields are inserted
  // bare, whether character fields are wrapped for the server, and the
  // check ("" when the condition is sound, else the message; default: the
  // member selection's).
  std::function<xbase::WorkArea*()> fieldDictionary = {};
  std::string fieldListName = "MITGLDF";
  std::string mainTable = "MITGLIED";
  bool wrapForServer = true;
  std::function<std::string(const std::string& condition)> check = {};
};

class SelectionPage {
 public:
  SelectionPage(fw::Dialog& dialog, SelectionPageOptions options);
  ~SelectionPage();
  SelectionPage(const SelectionPage&) = delete;
  SelectionPage& operator=(const SelectionPage&) = delete;

  // In the dialog's Declare: the page (its id ids.page()) with its controls.
  void declare(fw::DialogLayout& layout);
  // The controls into a box the dialog made itself (its own page or group).
  void declareInto(fw::LayoutBox& box);
  // The indicator on a row of the dialog's choice (indicatorOnPage false).
  static void declareIndicator(fw::LayoutRow& row);

  // In the dialog's onInitDialog: the field list, the indicator, the SQL box.
  void onInitDialog();
  // First thing in the dialog's onCommand: true when the command was the
  // page's (its buttons and its condition edit).
  bool onCommand(int id, int notifyCode);

  // The condition as typed (UTF-8) and the name.
  std::string condition() const;
  void setCondition(std::string_view text);
  std::string queryName() const;
  // "als SQL ausführen": checked and visible (server mode only).
  bool runAsSql() const;

  // "Prüfen" (CHECKSELEKTION): true when the condition is empty or valid; a
  // fault is shown; `show` also shows "Aktive Bedingung: ..." for a valid one.
  bool checkSelection(bool show);
  // "Speichern" (SAVEQUERY) of the condition under the name.
  QueryStore::Saved saveQuery();
  // Double click on the field list: inserts the field of the dictionary's
  // record (MITGLDF or the page's own dictionary).
  void insertField(int64_t mitgldfRecord);
  // Opens the stored conditions; choosing one fills condition and name.
  void openStoredList();
  // Fills condition and name from the stored condition of that name.
  Status takeStored(std::string_view name);

  // Checks and compiles the condition for a run over the members (an error
  // when it is faulty; the clerk was told). `setup` defaults to the
  // application's permanently open member tables.
  Result<std::unique_ptr<MemberSelection>> prepare();
  Result<std::unique_ptr<MemberSelection>> prepare(MemberSelectionSetup setup);

  const SelectionIds& ids() const { return options_.ids; }
  // The stored-conditions view this page opened (nullptr when none is open).
  fw::TableViewDialog* storedListView() const;

 private:
  void updateIndicator();
  MemberSelectionSetup defaultSetup() const;
  xbase::WorkArea* fieldArea() const;

  fw::Dialog& dialog_;
  SelectionPageOptions options_;
  fw::HWND viewHwnd_ = fw::kNoWindow;
};

}  // namespace zev::selection
