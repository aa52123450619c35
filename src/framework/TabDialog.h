// Class QD_TABDLG: a record dialog whose tab pages show records of different tables:
//
//   setTabChildren({{2000, &persons_, 0}, {3000, &banks_, 0}});
//
// Page 2000 shows the record of persons_, page 3000 that of banks_, every
// other page (and the controls outside the pages) the dialog's own table.
// The record commands act on the table and record of the active page;
// pages that show the same table and record as the active page are saved
// together, and only their controls are written; in mode N every page of
// the active page's table shows the new record. The page cannot be changed
// during an edit (the tabs are enabled only while viewing).
#pragma once

#include <vector>

#include "framework/EditDialog.h"

namespace zev::fw {

class TabDialog : public EditDialog {
 public:
  struct TabChild {
    int pageId;
    DialogRecordSource* source;
    int64_t record;
  };

  TabDialog(Application& app, std::string cDlgName, Dialog* parent = nullptr);

  // The pages bound to tables of their own.
  void setTabChildren(std::vector<TabChild> childs);
  // The record a page shows; shown at once when the page is visible.
  void setTabRecord(int pageId, int64_t record);
  int64_t tabRecord(int pageId) const;
  DialogRecordSource* tabSource(int pageId) const;

  void onInitDialog() override;
  RecordFields* fieldsOf(int id) const override;
  int64_t recordOf(int id) const override;

 protected:
  DialogRecordSource* activeSource() const override;
  std::vector<int> savedControls() const override;
  void recordMoved(int64_t record) override;
  bool refreshPagesOf(int area) override;
  void pageActivated(int pageId) override;

 private:
  DialogRecordSource* sourceOfPage(int page) const;
  int64_t recordOfPage(int page) const;
  const TabChild* child(int pageId) const;
  TabChild* child(int pageId);
  int pageOf(int id) const;
  bool sameGroup(int page) const;

  std::vector<TabChild> childs_;
  int64_t mainRecord_ = 0;
  int commandPage_ = 0;  // the page the record commands act on
};

}  // namespace zev::fw
