#include "selection/MemberPickBrowse.h"

#include <optional>
#include <utility>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/AppData.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/Control.h"
#include "framework/MaskedField.h"

namespace zev::selection {

MemberPickBrowse::MemberPickBrowse(fw::Dialog& dialog, data::AppData& data, Ids ids, std::string title)
    : dialog_(dialog),
      data_(data),
      ids_(ids),
      picked_(dialog, {.entry = ids.entry, .count = ids.count, .list = 0}, std::move(title)) {}

void MemberPickBrowse::makeBrowse(std::vector<fw::BrowseColumn> columns, const std::string& layout) {
  // Return in the number entry confirms the number as the add button does.
  if (fw::Control* entry = dialog_.findControl(ids_.entry); entry && entry->masked)
    entry->masked->bAction = [this](const std::string& text) {
      if (trim(text).empty()) return false;
      addTyped();
      return true;
    };
  xbase::WorkArea* m = data_.oMitglieder && data_.oMitglieder->lOK ? data_.oMitglieder->area() : nullptr;
  if (!m) return;
  int order = 0;
  {
    data::KeptPosition kept(*m);
    if (m->setOrder("IMITGNR").isOk()) order = m->orderNumber();
  }
  fw::BrowseGrid* g = dialog_.newBrowse(ids_.browse, m, std::move(columns), layout, 0, 0, fw::BrowseGrid::kMultipleSelection);
  if (!g) return;
  if (order) g->setColSort({{1, order}});
  g->bSetSelection = [this](int64_t record) { return records_.count(record) > 0; };
  g->bSelectChange = [this](int, int64_t record, bool on) { marked(record, on); };
}

int64_t MemberPickBrowse::recordOf(const std::string& memberNumber) {
  xbase::WorkArea* m = data_.oMitglieder ? data_.oMitglieder->area() : nullptr;
  if (!m) return 0;
  data::KeptPosition kept(*m);
  if (!m->setOrder("IMITGNR").isOk()) return 0;
  auto found = common::seekMemberNumber(*m, memberNumber);
  return found.isOk() && *found ? static_cast<int64_t>(m->recNo()) : 0;
}

bool MemberPickBrowse::addTyped() {
  int64_t record = 0;
  const bool added = picked_.addEntered([this, &record](const std::string& nr) -> std::optional<bool> {
    if (!data_.oMitglieder || !data_.oMitglieder->area()) return std::nullopt;
    record = recordOf(nr);
    return record != 0;
  });
  if (!added) return false;
  records_[record] = picked_.members().back();
  showRecord(record);
  return true;
}

void MemberPickBrowse::takePool(const std::vector<std::string>& pool) {
  for (const std::string& n : pool) {
    if (!picked_.addKnown(n)) continue;
    if (int64_t record = recordOf(n)) records_[record] = n;
  }
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->refreshPage();
  picked_.show();
}

void MemberPickBrowse::marked(int64_t record, bool on) {
  auto known = records_.find(record);
  if (!on) {
    if (known != records_.end()) picked_.remove(known->second);
    records_.erase(record);
  } else if (xbase::WorkArea* m = data_.oMitglieder ? data_.oMitglieder->area() : nullptr) {
    std::string nr;
    {
      data::KeptPosition kept(*m);
      if (m->goTo(static_cast<uint32_t>(record)).isOk()) nr = std::string(trim(m->getText("MITGNR").valueOr("")));
    }
    if (!nr.empty()) {
      picked_.addKnown(nr);
      records_[record] = nr;
    }
  }
  picked_.show();
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->refreshPage();
}

void MemberPickBrowse::showRecord(int64_t record) {
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) {
    (void)g->goToRecord(record);
    g->refreshPage();
  }
}

void MemberPickBrowse::enable(bool on) {
  dialog_.enable(ids_.entry, on);
  dialog_.enable(ids_.browse, on);
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->setEnabled(on);
}

void MemberPickBrowse::clear() {
  picked_.clear();
  records_.clear();
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->refreshPage();
  picked_.show();
}

}  // namespace zev::selection
