#include "framework/TabDialog.h"

#include <algorithm>

#include "framework/Application.h"

namespace zev::fw {

TabDialog::TabDialog(Application& app, std::string cDlgName, Dialog* parent)
    : EditDialog(app, std::move(cDlgName), parent) {}

void TabDialog::setTabChildren(std::vector<TabChild> childs) {
  std::sort(childs.begin(), childs.end(), [](const TabChild& a, const TabChild& b) { return a.pageId < b.pageId; });
  childs_ = std::move(childs);
}

void TabDialog::setTabRecord(int pageId, int64_t record) {
  TabChild* c = child(pageId);
  if (!c) return;
  c->record = record;
  if (pageId == commandPage_ && !isEditing()) nRecord = record;
  if (pageId == activePage()) scatter({pageId});
}

int64_t TabDialog::tabRecord(int pageId) const { return recordOfPage(pageId); }
DialogRecordSource* TabDialog::tabSource(int pageId) const { return sourceOfPage(pageId); }

const TabDialog::TabChild* TabDialog::child(int pageId) const {
  for (const auto& c : childs_)
    if (c.pageId == pageId) return &c;
  return nullptr;
}

TabDialog::TabChild* TabDialog::child(int pageId) {
  for (auto& c : childs_)
    if (c.pageId == pageId) return &c;
  return nullptr;
}

DialogRecordSource* TabDialog::sourceOfPage(int page) const {
  const TabChild* c = child(page);
  return c && c->source ? c->source : recordSource();
}

int64_t TabDialog::recordOfPage(int page) const {
  const TabChild* c = child(page);
  return c && c->source ? c->record : mainRecord_;
}

int TabDialog::pageOf(int id) const {
  const Control* c = findControl(id);
  return c ? c->page : 0;
}

void TabDialog::onInitDialog() {
  if (recordSource()) mainRecord_ = nRecord > 0 ? nRecord : recordSource()->currentRecord();
  for (auto& c : childs_)
    if (c.source && c.record <= 0) c.record = c.source->currentRecord();
  commandPage_ = activePage();
  nRecord = recordOfPage(commandPage_);
  setRecordFields(activeSource());
  EditDialog::onInitDialog();
}

DialogRecordSource* TabDialog::activeSource() const { return sourceOfPage(commandPage_); }

RecordFields* TabDialog::fieldsOf(int id) const {
  DialogRecordSource* s = sourceOfPage(pageOf(id));
  return s ? static_cast<RecordFields*>(s) : fields();
}

int64_t TabDialog::recordOf(int id) const {
  int page = pageOf(id);
  // In mode N every page of the active page's table shows the new record.
  if (newRecordShown() && sourceOfPage(page) == activeSource()) return nRecord;
  return page == commandPage_ ? nRecord : recordOfPage(page);
}

bool TabDialog::sameGroup(int page) const {
  if (sourceOfPage(page) != activeSource()) return false;
  return newRecordShown() || recordOfPage(page) == recordOfPage(commandPage_);
}

std::vector<int> TabDialog::savedControls() const {
  if (childs_.empty()) return {};
  std::vector<int> ids;
  for (int id : controlIds())
    if (isBound(id) && sameGroup(pageOf(id))) ids.push_back(id);
  if (ids.empty()) ids.push_back(-1);  // no control of this table: nothing to write
  return ids;
}

void TabDialog::recordMoved(int64_t record) {
  DialogRecordSource* s = activeSource();
  int64_t old = recordOfPage(commandPage_);
  // The pages that showed the same record of the same table go along (a
  // saved new record is then shown on all of them).
  for (auto& c : childs_)
    if (c.source == s && (c.record == old || c.pageId == commandPage_)) c.record = record;
  if (recordSource() == s && (mainRecord_ == old || !child(commandPage_))) mainRecord_ = record;
}

void TabDialog::pageActivated(int pageId) {
  // During an edit the commands stay with the page the edit began on.
  if (isEditing()) return;
  commandPage_ = pageId;
  nRecord = recordOfPage(pageId);
  setRecordFields(activeSource());
}

bool TabDialog::refreshPagesOf(int area) {
  if (childs_.empty()) return false;
  std::vector<int> pages;
  for (int id : controlIds()) {
    const Control* c = findControl(id);
    if (c && c->kind == ControlKind::Page && sourceOfPage(id)->areaNumber() == area) pages.push_back(id);
  }
  if (!pages.empty()) scatter(pages);
  return true;
}

}  // namespace zev::fw
