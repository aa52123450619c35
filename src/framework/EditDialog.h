// Class QD_EDITDLG, the record-editing dialog: shows a record in bound controls and switches
// between viewing ("A"), changing ("E"), a new record ("N"), a copy ("D") and
// the confirmations of saving ("S") and deleting ("R"). Record commands
// arrive as WM_DLGACTION with a code (USR_EDIT, USR_SAVE, USR_NEXT, ...),
// from the main window, the tool bar, the keyboard or the dialog itself.
//
// The data behind it is a DialogRecordSource (over a table: NetTableSource):
// the record is locked while it is changed, a new record is appended only
// when it is saved, and the changed fields are written through the bound
// setters (gather). Navigation runs in the order nIndOrder within the key
// range cnFirstKey .. cnLastKey, or through a grid that follows it
// (setFollowingGrid).
//
// A dialog adds its own checks before and reactions after the framework's
// handling of a command:
//
//   bool beforeAction(int code, int64_t) override {
//     return code != USR_SAVE || CheckFields();   // false: the command is dropped
//   }
//   void afterAction(int code, int64_t) override {
//     if (code == USR_SAVE_OK) RefreshList();
//   }
#pragma once

#include <functional>

#include "framework/Dialog.h"
#include "framework/DialogRecordSource.h"
#include "framework/RecordNavigation.h"

namespace zev::fw {

class BrowseGrid;

// Confirmation policy bits (AskForAction).
inline constexpr int kAskBeforeSave = 1;
inline constexpr int kAskBeforeDelete = 2;
inline constexpr int kCloseSavesEdits = 4;  // closing the window in an edit mode goes through saving

class EditDialog : public Dialog {
 public:
  EditDialog(Application& app, std::string cDlgName, Dialog* parent = nullptr);

  // Type 1 with data behind it; without, it behaves like a plain dialog.
  int dialogType() const override { return source_ ? 1 : 0; }

  void setRecordSource(DialogRecordSource* source);
  DialogRecordSource* recordSource() const { return source_; }

  int AskForAction = kAskBeforeSave | kAskBeforeDelete | kCloseSavesEdits;
  bool lSave = false;  // false after a cancel, true after a save

  // Navigation: the order (0: the table's current one) and the key range.
  int nIndOrder = 0;
  Value cnFirstKey;
  Value cnLastKey;
  Navigation nav() const { return {nIndOrder, {cnFirstKey, cnLastKey}}; }
  // Right-click asks the main window for the context menu.
  bool lPopUp = true;
  // A grid that follows the record navigation: USR_PREV/NEXT/TOP/BOTTOM
  // move its current row (its order and filter), a row chosen in it is
  // shown (unless the grid has its own bSelChange).
  void setFollowingGrid(BrowseGrid* grid);
  BrowseGrid* followingGrid() const { return vlToScroll_; }
  // The list callback of USR_LIST.
  void setListCallback(std::function<void()> bListe) { bListe_ = std::move(bListe); }

  // USR_GOTO's parameter: the whole record number, and whether the grid
  // stays where it is.
  static int64_t gotoParam(int64_t record, bool noGrid = false);

  // Hooks of the dialog around each record command.
  virtual bool beforeAction(int code, int64_t param) { return true; }
  virtual void afterAction(int code, int64_t param) {}

  void onInitDialog() override;
  std::optional<int64_t> handleMessage(int msg, int64_t wParam, int64_t lParam) override;
  std::optional<int64_t> onDlgAction(int code, int64_t param) override;
  void onCloseRequest() override;
  // With lPopUp the main window is asked for the context menu
  // (WM_CONTEXTMENU: the mode letter, the position x low word, y high word).
  void userContextMenu(int x, int y) override;

 protected:
  // The data the commands act on: a tabbed dialog answers with the active
  // page's table.
  virtual DialogRecordSource* activeSource() const { return source_; }
  // The controls a save writes; empty: all.
  virtual std::vector<int> savedControls() const { return {}; }
  // The record shown changed (tabbed dialogs remember it for the page).
  virtual void recordMoved(int64_t record) {}
  // A record of area `area` changed elsewhere while viewing: a tabbed
  // dialog with page tables shows those pages again (true).
  virtual bool refreshPagesOf(int area) { return false; }
  // Whether the controls are showing a record being made (N, D, or their
  // save question).
  bool newRecordShown() const;

  void releaseOnDestroy() override;
  void beforeScatter() override;
  // nRecord := record, and the page remembers it.
  void setRecord(int64_t record);

 private:
  void edit();
  void startNew(bool copy);
  void save(int64_t param);
  void saveConfirmed(int64_t param);
  void cancel(int64_t param, bool saved);
  void askDelete();
  void deleteConfirmed();
  void gotoRecord(int64_t param);
  void move(NavStep step);
  void setOrder(int64_t order);
  void notApplicable();
  void lockFailed(const Status& s);
  void showError(const Status& s);
  void finishForClose(int64_t param);
  void recordChangedElsewhere(int msg, int area, int64_t record);
  int64_t stepFrom(NavStep step, int64_t record);
  int64_t recordAfter(int64_t gone);
  void refreshGrids(int64_t record);
  bool atEndOfData();

  DialogRecordSource* source_ = nullptr;
  BrowseGrid* vlToScroll_ = nullptr;
  std::function<void()> bListe_;
  bool processing_ = false;
  bool movingGrid_ = false;
  int64_t recordBeforeEdit_ = 0;
};

}  // namespace zev::fw
