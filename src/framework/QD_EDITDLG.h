// The record-editing dialog: shows a record in bound controls and switches
// between viewing ("A"), changing ("E"), a new record ("N"), a copy ("D") and
// the confirmations of saving ("S") and deleting ("R"). Record commands
// arrive as WM_DLGACTION with a code (USR_EDIT, USR_SAVE, ...), from the main
// window, the tool bar, the keyboard or the dialog itself.
//
// The data behind it is a DialogRecordSource: the record is locked while it
// is changed, a new record is appended only when it is saved, and the
// changed fields are written through the bound setters (Gather).
//
// A dialog adds its own checks before and reactions after the framework's
// handling of a command:
//
//   bool BeforeAction(int code, int64_t) override {
//     return code != USR_SAVE || CheckFields();   // false: the command is dropped
//   }
//   void AfterAction(int code, int64_t) override {
//     if (code == USR_SAVE_OK) RefreshList();
//   }
#pragma once

#include "framework/DialogRecordSource.h"
#include "framework/QD_WDIALOG.h"

namespace zev::fw {

// Confirmation policy bits (AskForAction).
inline constexpr int kAskBeforeSave = 1;
inline constexpr int kAskBeforeDelete = 2;
inline constexpr int kCloseSavesEdits = 4;  // closing the window in an edit mode goes through saving

class QD_EDITDLG : public QD_WDIALOG {
 public:
  QD_EDITDLG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent = nullptr);

  // Type 1 with data behind it; without, it behaves like a plain dialog.
  int nDlgType() const override { return source_ ? 1 : 0; }

  void SetRecordSource(DialogRecordSource* source);
  DialogRecordSource* RecordSource() const { return source_; }

  int AskForAction = kAskBeforeSave | kAskBeforeDelete | kCloseSavesEdits;
  bool lSave = false;  // false after a cancel, true after a save

  // USR_GOTO's parameter: the record number, and whether the grid stays.
  static int64_t GotoParam(int64_t record, bool noGrid = false);

  // Hooks of the dialog around each record command.
  virtual bool BeforeAction(int code, int64_t param) { return true; }
  virtual void AfterAction(int code, int64_t param) {}

  void OnInitDialog() override;
  std::optional<int64_t> HandleMessage(int msg, int64_t wParam, int64_t lParam) override;
  std::optional<int64_t> OnDlgAction(int code, int64_t param) override;
  void OnCloseRequest() override;

 protected:
  void ReleaseOnDestroy() override;

 private:
  void edit();
  void startNew(bool copy);
  void save(int64_t param);
  void saveConfirmed(int64_t param);
  void cancel(int64_t param, bool saved);
  void askDelete();
  void deleteConfirmed();
  void gotoRecord(int64_t param);
  void notApplicable();
  void lockFailed(const Status& s);
  void finishForClose(int64_t param);

  DialogRecordSource* source_ = nullptr;
  bool processing_ = false;
  int64_t recordBeforeEdit_ = 0;
};

}  // namespace zev::fw
