#include "selection/SelectionPage.h"

#include "base/StringUtil.h"
#include "common/SavedPosition.h"
#include "data/AppData.h"
#include "framework/BrowseColumn.h"
#include "framework/DBVIEW.h"
#include "framework/DialogLayout.h"
#include "framework/QD_APP.h"
#include "framework/QD_BROWSE.h"
#include "framework/QD_WDIALOG.h"
#include "framework/Utf32.h"

namespace zev::selection {
namespace {

// The table view that lists the stored conditions of a query type.
int viewTypeOf(char queryType) {
  switch (queryType) {
    case '1': return 22;
    case '2': return 36;
    case '3': return 42;
    case '4': return 45;
    case '5': return 65;
    default: return 13;
  }
}

}  // namespace

SelectionPage::SelectionPage(fw::QD_WDIALOG& dialog, SelectionPageOptions options)
    : dialog_(dialog), options_(std::move(options)) {}

SelectionPage::~SelectionPage() = default;

void SelectionPage::Declare(fw::DialogLayout& layout) {
  DeclareInto(layout.page(options_.ids.page(), options_.pageTitle));
}

void SelectionPage::DeclareInto(fw::LayoutBox& box) {
  const SelectionIds& ids = options_.ids;
  box.row().memo(ids.condition(), "Bedingung", 72, 5);
  box.row().browse(ids.fields(), "Felder", 72, 8);
  box.row()
      .button(ids.storedList(), "Standard Selektionen")
      .edit(ids.name(), "Name", 25, kQueryNameLength)
      .button(ids.check(), "Prüfen")
      .button(ids.save(), "Speichern");
  auto& flags = box.row().check(ids.asSql(), "als SQL ausführen");
  if (options_.indicatorOnPage) DeclareIndicator(flags);
}

void SelectionPage::DeclareIndicator(fw::LayoutRow& row) { row.check(SelectionIds::indicator(), "Selektion aktiv"); }

void SelectionPage::OnInitDialog() {
  const SelectionIds& ids = options_.ids;
  data::AppData& data = options_.data;
  if (data.oMITGLDF && data.oMITGLDF->area()) {
    using C = fw::BrowseColumn;
    std::vector<C> cols = {C::field("FIELD_NAME", "Feld", 90), C::field("FIELD_TYPE", "Typ", 35),
                           C::field("FIELD_LEN", "Länge", 45, 'N'), C::field("BEDEUTUNG", "Bedeutung", 230),
                           C::field("DBFNAME", "Datenbank", 80)};
    if (auto* grid = dialog_.NewBrowse(ids.fields(), data.oMITGLDF->area(), std::move(cols), "MITGLDF")) {
      grid->bDblClkBlock = [this](int64_t record, int, int) { InsertField(record); };
    }
  }
  // Server mode only: translate the condition to SQL, checked by default.
  dialog_.ShowCtl(ids.asSql(), data.lDBFNTXAX);
  dialog_.SetCheck(ids.asSql(), data.lDBFNTXAX);
  dialog_.Enable(ids.storedList(), options_.views != nullptr);
  if (dialog_.FindCtl(SelectionIds::indicator())) dialog_.Enable(SelectionIds::indicator(), false);
  updateIndicator();
}

bool SelectionPage::OnCommand(int id, int notifyCode) {
  const SelectionIds& ids = options_.ids;
  if (id == ids.condition()) {
    if (notifyCode == fw::EN_CHANGE) updateIndicator();
    return true;
  }
  if (notifyCode != fw::BN_CLICKED) return false;
  if (id == ids.check()) {
    CHECKSELEKTION(true);
  } else if (id == ids.save()) {
    SAVEQUERY();
  } else if (id == ids.storedList()) {
    OpenStoredList();
  } else {
    return false;
  }
  return true;
}

std::string SelectionPage::Condition() const { return dialog_.GetText(options_.ids.condition()); }

void SelectionPage::SetCondition(std::string_view text) {
  dialog_.SetText(options_.ids.condition(), text);
  updateIndicator();
}

std::string SelectionPage::QueryName() const { return std::string(trim(dialog_.GetText(options_.ids.name()))); }

bool SelectionPage::RunAsSql() const {
  const fw::Control* c = dialog_.FindCtl(options_.ids.asSql());
  return options_.data.lDBFNTXAX && c && c->visible && c->checked;
}

void SelectionPage::updateIndicator() {
  if (!dialog_.FindCtl(SelectionIds::indicator())) return;
  dialog_.SetCheck(SelectionIds::indicator(), !trim(Condition()).empty());
}

MemberSelectionSetup SelectionPage::defaultSetup() const {
  MemberSelectionSetup s = options_.setup ? options_.setup() : MemberSelectionSetup::FromAppData(options_.data);
  s.requireLogical = options_.requireLogical;
  return s;
}

Result<std::unique_ptr<MemberSelection>> SelectionPage::Prepare() { return Prepare(defaultSetup()); }

Result<std::unique_ptr<MemberSelection>> SelectionPage::Prepare(MemberSelectionSetup setup) {
  return MemberSelection::Prepare(Condition(), std::move(setup), &dialog_.ui());
}

bool SelectionPage::CHECKSELEKTION(bool show) {
  const std::string condition = Condition();
  auto sel = Prepare();
  if (!sel) return false;
  if (show && !trim(condition).empty()) dialog_.ui().show(SelectionAccepted(condition));
  return true;
}

QueryStore::Saved SelectionPage::SAVEQUERY() {
  data::AppData& data = options_.data;
  if (!data.oQuery) return QueryStore::Saved::Failed;
  QueryStore store(*data.oQuery, dialog_.ui());
  return store.SAVEQUERY(options_.queryType, QueryName(), Condition(), data.cUserid, data.platform().today());
}

void SelectionPage::InsertField(int64_t mitgldfRecord) {
  data::AppData& data = options_.data;
  xbase::WorkArea* area = data.oMITGLDF ? data.oMITGLDF->area() : nullptr;
  if (!area || mitgldfRecord <= 0) return;
  FieldRow row;
  {
    const common::SavedPosition before(*area);
    if (!area->goTo(static_cast<uint32_t>(mitgldfRecord)).isOk() || area->eof()) return;
    row.dbfName = area->getText("DBFNAME").valueOr("");
    row.fieldName = area->getText("FIELD_NAME").valueOr("");
    const std::string type = area->getText("FIELD_TYPE").valueOr("C");
    row.type = type.empty() ? 'C' : static_cast<char>(toUpperAscii(type)[0]);
    auto len = area->getDecimal("FIELD_LEN");
    row.length = len ? static_cast<int>(len->rescaled(0).units()) : 0;
    (void)before.restore(*area);
  }
  if (trim(row.fieldName).empty()) return;
  InsertionMode mode{data.lDBFNTXAX, options_.memberNumberLength};
  const std::string text =
      JoinCondition(Condition(), FieldInsertion(row, data.platform().today(), mode));
  // The caret to the end, then the text: the window shows both at once.
  dialog_.UserCaret(options_.ids.condition(), fw::toU32(text).size());
  SetCondition(text);
  dialog_.SetFocus(options_.ids.condition());
  CHECKSELEKTION(false);
}

fw::DBVIEW* SelectionPage::StoredListView() const {
  return dynamic_cast<fw::DBVIEW*>(dialog_.app().Dialog(viewHwnd_));
}

void SelectionPage::OpenStoredList() {
  if (!options_.views) return;
  fw::DBVIEW* view = fw::DBVIEW::OpenInSlot(
      dialog_.app(), StoredListView(), *options_.views, options_.data, &dialog_, viewTypeOf(options_.queryType), {},
      [this](fw::DBVIEW& v) {
        const fw::Value name = v.Field("QNAME");
        if (name.isText()) (void)TakeStored(name.text());
      });
  viewHwnd_ = view ? view->hwnd() : fw::kNoWindow;
}

Status SelectionPage::TakeStored(std::string_view name) {
  data::AppData& data = options_.data;
  if (!data.oQuery) return Status::invalid("QUERIES ist nicht geöffnet");
  QueryStore store(*data.oQuery, dialog_.ui());
  auto condition = store.Condition(options_.queryType, name);
  if (!condition) return condition.status();
  if (!*condition) return Status::notFound(std::string(name));
  dialog_.SetText(options_.ids.name(), trimRight(name));
  SetCondition(**condition);
  return Status::ok();
}

}  // namespace zev::selection
