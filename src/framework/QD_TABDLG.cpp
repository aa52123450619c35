#include "framework/QD_TABDLG.h"

#include <algorithm>

#include "framework/QD_APP.h"

namespace zev::fw {

QD_TABDLG::QD_TABDLG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent)
    : QD_EDITDLG(app, std::move(cDlgName), parent) {}

void QD_TABDLG::_Set_TabChilds(std::vector<TabChild> childs) {
  std::sort(childs.begin(), childs.end(), [](const TabChild& a, const TabChild& b) { return a.pageId < b.pageId; });
  childs_ = std::move(childs);
}

void QD_TABDLG::_Set_TabRecord(int pageId, int64_t record) {
  TabChild* c = child(pageId);
  if (!c) return;
  c->record = record;
  if (pageId == commandPage_ && !lEdit()) nRecord = record;
  if (pageId == ActivePage()) Scatter({pageId});
}

int64_t QD_TABDLG::TabRecord(int pageId) const { return recordOfPage(pageId); }
DialogRecordSource* QD_TABDLG::TabSource(int pageId) const { return sourceOfPage(pageId); }

const QD_TABDLG::TabChild* QD_TABDLG::child(int pageId) const {
  for (const auto& c : childs_)
    if (c.pageId == pageId) return &c;
  return nullptr;
}

QD_TABDLG::TabChild* QD_TABDLG::child(int pageId) {
  for (auto& c : childs_)
    if (c.pageId == pageId) return &c;
  return nullptr;
}

DialogRecordSource* QD_TABDLG::sourceOfPage(int page) const {
  const TabChild* c = child(page);
  return c && c->source ? c->source : RecordSource();
}

int64_t QD_TABDLG::recordOfPage(int page) const {
  const TabChild* c = child(page);
  return c && c->source ? c->record : mainRecord_;
}

int QD_TABDLG::pageOf(int id) const {
  const Control* c = FindCtl(id);
  return c ? c->page : 0;
}

void QD_TABDLG::OnInitDialog() {
  if (RecordSource()) mainRecord_ = nRecord > 0 ? nRecord : RecordSource()->currentRecord();
  for (auto& c : childs_)
    if (c.source && c.record <= 0) c.record = c.source->currentRecord();
  commandPage_ = ActivePage();
  nRecord = recordOfPage(commandPage_);
  SetRecordFields(ActiveSource());
  QD_EDITDLG::OnInitDialog();
}

DialogRecordSource* QD_TABDLG::ActiveSource() const { return sourceOfPage(commandPage_); }

RecordFields* QD_TABDLG::FieldsOf(int id) const {
  DialogRecordSource* s = sourceOfPage(pageOf(id));
  return s ? static_cast<RecordFields*>(s) : Fields();
}

int64_t QD_TABDLG::RecordOf(int id) const {
  int page = pageOf(id);
  // In mode N every page of the active page's table shows the new record.
  if (NewRecordShown() && sourceOfPage(page) == ActiveSource()) return nRecord;
  return page == commandPage_ ? nRecord : recordOfPage(page);
}

bool QD_TABDLG::sameGroup(int page) const {
  if (sourceOfPage(page) != ActiveSource()) return false;
  return NewRecordShown() || recordOfPage(page) == recordOfPage(commandPage_);
}

std::vector<int> QD_TABDLG::SavedControls() const {
  if (childs_.empty()) return {};
  std::vector<int> ids;
  for (int id : ControlIds())
    if (IsBound(id) && sameGroup(pageOf(id))) ids.push_back(id);
  if (ids.empty()) ids.push_back(-1);  // no control of this table: nothing to write
  return ids;
}

void QD_TABDLG::RecordMoved(int64_t record) {
  DialogRecordSource* s = ActiveSource();
  int64_t old = recordOfPage(commandPage_);
  // The pages that showed the same record of the same table go along (a
  // saved new record is then shown on all of them).
  for (auto& c : childs_)
    if (c.source == s && (c.record == old || c.pageId == commandPage_)) c.record = record;
  if (RecordSource() == s && (mainRecord_ == old || !child(commandPage_))) mainRecord_ = record;
}

void QD_TABDLG::PageActivated(int pageId) {
  // During an edit the commands stay with the page the edit began on.
  if (lEdit()) return;
  commandPage_ = pageId;
  nRecord = recordOfPage(pageId);
  SetRecordFields(ActiveSource());
}

bool QD_TABDLG::RefreshPagesOf(int area) {
  if (childs_.empty()) return false;
  std::vector<int> pages;
  for (int id : ControlIds()) {
    const Control* c = FindCtl(id);
    if (c && c->kind == ControlKind::Page && sourceOfPage(id)->areaNumber() == area) pages.push_back(id);
  }
  if (!pages.empty()) Scatter(pages);
  return true;
}

}  // namespace zev::fw
