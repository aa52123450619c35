// A record dialog whose tab pages show records of different tables:
//
//   _Set_TabChilds({{2000, &persons_, 0}, {3000, &banks_, 0}});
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

#include "framework/QD_EDITDLG.h"

namespace zev::fw {

class QD_TABDLG : public QD_EDITDLG {
 public:
  struct TabChild {
    int pageId;
    DialogRecordSource* source;
    int64_t record;
  };

  QD_TABDLG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent = nullptr);

  // The pages bound to tables of their own.
  void _Set_TabChilds(std::vector<TabChild> childs);
  // The record a page shows; shown at once when the page is visible.
  void _Set_TabRecord(int pageId, int64_t record);
  int64_t TabRecord(int pageId) const;
  DialogRecordSource* TabSource(int pageId) const;

  void OnInitDialog() override;
  RecordFields* FieldsOf(int id) const override;
  int64_t RecordOf(int id) const override;

 protected:
  DialogRecordSource* ActiveSource() const override;
  std::vector<int> SavedControls() const override;
  void RecordMoved(int64_t record) override;
  bool RefreshPagesOf(int area) override;
  void PageActivated(int pageId) override;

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
