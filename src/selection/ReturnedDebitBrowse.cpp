#include "selection/ReturnedDebitBrowse.h"

#include <algorithm>
#include <set>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/AppData.h"
#include "data/KeptPosition.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"

namespace zev::selection {
namespace {

constexpr int64_t kMostToMark = 4000;

std::string trimmedText(xbase::WorkArea& a, const char* field) { return std::string(trim(a.getText(field).valueOr(""))); }

}  // namespace

ReturnedDebitBrowse::ReturnedDebitBrowse(fw::Dialog& dialog, data::AppData& data, Ids ids)
    : dialog_(dialog), data_(data), ids_(ids) {}

ReturnedDebitBrowse::~ReturnedDebitBrowse() {
  if (nonzahl_) nonzahl_->release();
}

std::string ReturnedDebitBrowse::debitState(const std::string& memberNumber) const {
  xbase::WorkArea* bank = data_.oMitgBank && data_.oMitgBank->lOK ? data_.oMitgBank->area() : nullptr;
  if (!bank) return {};
  data::KeptPosition kept(*bank);
  if (!bank->setOrder("IMIMITGB").isOk()) return {};
  auto found = common::seekMemberNumber(*bank, memberNumber);
  if (!found.isOk() || !*found) return {};
  return trimmedText(*bank, "KZLS");
}

void ReturnedDebitBrowse::makeBrowse(const std::string& layout) {
  nonzahl_ = data::SharedTable::open(data_.session(), data_.cNONZAHL);
  if (!nonzahl_ || !nonzahl_->lOK || !nonzahl_->area()) return;
  xbase::WorkArea* n = nonzahl_->area();
  xbase::WorkArea* bank = data_.oMitgBank && data_.oMitgBank->lOK ? data_.oMitgBank->area() : nullptr;
  // The account holder and the state of the member's direct debit.
  auto bankField = [bank](xbase::WorkArea& a, bool state) -> fw::Value {
    if (!bank) return fw::Value(std::string());
    data::KeptPosition kept(*bank);
    const std::string nr = trimmedText(a, "MITGNR");
    if (!bank->setOrder("IMIMITGB").isOk()) return fw::Value(std::string());
    auto found = common::seekMemberNumber(*bank, nr);
    if (!found.isOk() || !*found) return fw::Value(std::string(state ? "gelöscht" : ""));
    if (!state) return fw::Value(trimmedText(*bank, "KTOINH"));
    const std::string kzls = trimmedText(*bank, "KZLS");
    return fw::Value(std::string(kzls == "B"                   ? "gebucht"
                                 : kzls == "R"                 ? "Rück-LS"
                                 : kzls.empty() || kzls == "L" ? "gültig"
                                                               : "?"));
  };
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitgl.Nr.", 90),
      fw::BrowseColumn::computed("Kontoinhaber", 200, [bankField](xbase::WorkArea& a) { return bankField(a, false); }),
      fw::BrowseColumn::computed("Status", 70, [bankField](xbase::WorkArea& a) { return bankField(a, true); }),
      fw::BrowseColumn::field("RBETRAG", "Gebühr, ", 70, 'N')};
  int order = 0;
  {
    data::KeptPosition kept(*n);
    if (n->setOrder("IMINONZA").isOk()) order = n->orderNumber();
  }
  fw::BrowseGrid* g = dialog_.newBrowse(ids_.browse, n, cols, layout, 0, 0, fw::BrowseGrid::kMultipleSelection);
  if (!g) return;
  if (order) (void)g->setIndexOrder(order);
  g->bSetSelection = [this](int64_t record) {
    return std::find(records_.begin(), records_.end(), record) != records_.end();
  };
  g->bSelectChange = [this](int, int64_t record, bool on) {
    std::erase(records_, record);
    if (on) records_.push_back(record);
  };
}

void ReturnedDebitBrowse::scope(const std::string& mandant) {
  fw::BrowseGrid* g = dialog_.browse(ids_.browse);
  if (!g) return;
  if (mandant.empty()) g->refreshAll();
  else g->setScope(fw::Value(mandant), fw::Value(mandant));
}

void ReturnedDebitBrowse::seekTyped(const std::string& mandant) {
  fw::BrowseGrid* g = dialog_.browse(ids_.browse);
  xbase::WorkArea* n = nonzahl_ ? nonzahl_->area() : nullptr;
  const std::string nr(trim(dialog_.getText(ids_.entry)));
  if (!g || !n || nr.empty()) return;
  int64_t record = 0;
  {
    data::KeptPosition kept(*n);
    for (Status s = n->goTop(); s.isOk() && !n->eof() && !record; s = n->skip())
      if (trimmedText(*n, "MITGNR") == nr && (mandant.empty() || trimmedText(*n, "MDT") == mandant))
        record = n->recNo();
  }
  if (record) (void)g->goToRecord(record);
}

size_t ReturnedDebitBrowse::selectReturned(const std::string& mandant) {
  xbase::WorkArea* n = nonzahl_ ? nonzahl_->area() : nullptr;
  if (!n) return 0;
  if (n->recCount() > kMostToMark) {
    dialog_.ui().info("Hinweis", "Mehr als 4000 Datensätze !");
    return 0;
  }
  std::vector<int64_t> found;
  {
    data::KeptPosition kept(*n);
    for (Status s = n->goTop(); s.isOk() && !n->eof(); s = n->skip()) {
      if (n->isDeleted() || (!mandant.empty() && trimmedText(*n, "MDT") != mandant)) continue;
      if (debitState(trimmedText(*n, "MITGNR")) == "R") found.push_back(n->recNo());
    }
  }
  if (found.empty()) {
    dialog_.ui().info("Hinweis", "Keine Mitglieder mit Rücklastschrift gefunden !");
    return 0;
  }
  records_ = std::move(found);
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->refreshPage();
  return records_.size();
}

size_t ReturnedDebitBrowse::selectSlot(const std::string& mandant) {
  fw::BrowseGrid* g = dialog_.browse(ids_.browse);
  xbase::WorkArea* n = nonzahl_ ? nonzahl_->area() : nullptr;
  if (!g || !n || g->rows().empty() || g->currentRecord() <= 0) return 0;
  data::KeptPosition kept(*n);
  if (!n->goTo(static_cast<uint32_t>(g->currentRecord())).isOk() || n->eof()) return 0;
  const std::string slot = n->getText("LSFACH").valueOr("");
  for (Status s = n->goTop(); s.isOk() && !n->eof(); s = n->skip()) {
    if (n->isDeleted() || n->getText("LSFACH").valueOr("") != slot) continue;
    if (!mandant.empty() && trimmedText(*n, "MDT") != mandant) continue;
    if (std::find(records_.begin(), records_.end(), n->recNo()) == records_.end()) records_.push_back(n->recNo());
  }
  g->refreshPage();
  return records_.size();
}

void ReturnedDebitBrowse::enable(bool on) {
  dialog_.enable(ids_.entry, on);
  dialog_.enable(ids_.browse, on);
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->setEnabled(on);
}

void ReturnedDebitBrowse::clear() {
  records_.clear();
  if (fw::BrowseGrid* g = dialog_.browse(ids_.browse)) g->refreshPage();
}

std::vector<std::string> ReturnedDebitBrowse::memberNumbers() const {
  std::vector<std::string> numbers;
  xbase::WorkArea* n = nonzahl_ ? nonzahl_->area() : nullptr;
  if (!n) return numbers;
  data::KeptPosition kept(*n);
  std::set<std::string> seen;
  for (int64_t record : records_) {
    if (!n->goTo(static_cast<uint32_t>(record)).isOk() || n->isDeleted()) continue;
    std::string nr = trimmedText(*n, "MITGNR");
    if (!nr.empty() && seen.insert(nr).second) numbers.push_back(std::move(nr));
  }
  return numbers;
}

}  // namespace zev::selection
