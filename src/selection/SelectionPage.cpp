#include "selection/SelectionPage.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/KeptPosition.h"
#include "framework/Application.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"
#include "framework/Dialog.h"
#include "framework/DialogLayout.h"
#include "framework/TableViewDialog.h"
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

SelectionPage::SelectionPage(fw::Dialog& dialog, SelectionPageOptions options)
    : dialog_(dialog), options_(std::move(options)) {}

SelectionPage::~SelectionPage() = default;

void SelectionPage::declare(fw::DialogLayout& layout) {
  declareInto(layout.page(options_.ids.page(), options_.pageTitle));
}

void SelectionPage::declareInto(fw::LayoutBox& box) {
  const SelectionIds& ids = options_.ids;
  box.row().memo(ids.condition(), "Bedingung", 72, 5);
  box.row().browse(ids.fields(), "Felder", 72, 8);
  box.row()
      .button(ids.storedList(), "Standard Selektionen")
      .edit(ids.name(), "Name", 25, kQueryNameLength)
      .button(ids.check(), "Prüfen")
      .button(ids.save(), "Speichern");
  auto& flags = box.row().check(ids.asSql(), "als SQL ausführen");
  if (options_.indicatorOnPage) declareIndicator(flags);
}

void SelectionPage::declareIndicator(fw::LayoutRow& row) { row.check(SelectionIds::indicator(), "Selektion aktiv"); }

void SelectionPage::onInitDialog() {
  const SelectionIds& ids = options_.ids;
  data::AppData& data = options_.data;
  if (xbase::WorkArea* dictionary = fieldArea()) {
    using C = fw::BrowseColumn;
    std::vector<C> cols = {C::field("FIELD_NAME", "Feld", 90), C::field("FIELD_TYPE", "Typ", 35),
                           C::field("FIELD_LEN", "Länge", 45, 'N'), C::field("BEDEUTUNG", "Bedeutung", 230),
                           C::field("DBFNAME", "Datenbank", 80)};
    if (auto* grid = dialog_.newBrowse(ids.fields(), dictionary, std::move(cols), options_.fieldListName)) {
      grid->bDblClkBlock = [this](int64_t record, int, int) { insertField(record); };
    }
  }
  // Server mode only: translate the condition to SQL, checked by default.
  dialog_.showControl(ids.asSql(), data.lDBFNTXAX);
  dialog_.setCheck(ids.asSql(), data.lDBFNTXAX);
  dialog_.enable(ids.storedList(), options_.views != nullptr);
  if (dialog_.findControl(SelectionIds::indicator())) dialog_.enable(SelectionIds::indicator(), false);
  updateIndicator();
}

bool SelectionPage::onCommand(int id, int notifyCode) {
  const SelectionIds& ids = options_.ids;
  if (id == ids.condition()) {
    if (notifyCode == fw::EN_CHANGE) updateIndicator();
    return true;
  }
  if (notifyCode != fw::BN_CLICKED) return false;
  if (id == ids.check()) {
    checkSelection(true);
  } else if (id == ids.save()) {
    saveQuery();
  } else if (id == ids.storedList()) {
    openStoredList();
  } else {
    return false;
  }
  return true;
}

std::string SelectionPage::condition() const { return dialog_.getText(options_.ids.condition()); }

void SelectionPage::setCondition(std::string_view text) {
  dialog_.setText(options_.ids.condition(), text);
  updateIndicator();
}

std::string SelectionPage::queryName() const { return std::string(trim(dialog_.getText(options_.ids.name()))); }

bool SelectionPage::runAsSql() const {
  const fw::Control* c = dialog_.findControl(options_.ids.asSql());
  return options_.data.lDBFNTXAX && c && c->visible && c->checked;
}

void SelectionPage::updateIndicator() {
  if (!dialog_.findControl(SelectionIds::indicator())) return;
  dialog_.setCheck(SelectionIds::indicator(), !trim(condition()).empty());
}

xbase::WorkArea* SelectionPage::fieldArea() const {
  if (options_.fieldDictionary) return options_.fieldDictionary();
  data::AppData& data = options_.data;
  return data.oMITGLDF ? data.oMITGLDF->area() : nullptr;
}

MemberSelectionSetup SelectionPage::defaultSetup() const {
  MemberSelectionSetup s = options_.setup ? options_.setup() : MemberSelectionSetup::fromAppData(options_.data);
  s.requireLogical = options_.requireLogical;
  return s;
}

Result<std::unique_ptr<MemberSelection>> SelectionPage::prepare() { return prepare(defaultSetup()); }

Result<std::unique_ptr<MemberSelection>> SelectionPage::prepare(MemberSelectionSetup setup) {
  return MemberSelection::prepare(condition(), std::move(setup), &dialog_.ui());
}

bool SelectionPage::checkSelection(bool show) {
  const std::string text = condition();
  if (options_.check) {
    const std::string fault = options_.check(text);
    if (!fault.empty()) {
      dialog_.ui().show(UserMessage{"Hinweis", fault, MessageIcon::Stop});
      return false;
    }
    if (show && !trim(text).empty()) dialog_.ui().show(selectionAccepted(text));
    return true;
  }
  auto sel = prepare();
  if (!sel) return false;
  if (show && !trim(text).empty()) dialog_.ui().show(selectionAccepted(text));
  return true;
}

QueryStore::Saved SelectionPage::saveQuery() {
  data::AppData& data = options_.data;
  if (!data.oQuery) return QueryStore::Saved::Failed;
  QueryStore store(*data.oQuery, dialog_.ui());
  return store.saveQuery(options_.queryType, queryName(), condition(), data.cUserid, data.platform().today());
}

void SelectionPage::insertField(int64_t mitgldfRecord) {
  data::AppData& data = options_.data;
  xbase::WorkArea* area = fieldArea();
  if (!area || mitgldfRecord <= 0) return;
  FieldRow row;
  {
    data::KeptPosition before(*area);
    if (!area->goTo(static_cast<uint32_t>(mitgldfRecord)).isOk() || area->eof()) return;
    row.dbfName = area->getText("DBFNAME").valueOr("");
    row.fieldName = area->getText("FIELD_NAME").valueOr("");
    const std::string type = area->getText("FIELD_TYPE").valueOr("C");
    row.type = type.empty() ? 'C' : static_cast<char>(toUpperAscii(type)[0]);
    auto len = area->getDecimal("FIELD_LEN");
    row.length = len ? static_cast<int>(len->rescaled(0).units()) : 0;
  }
  if (trim(row.fieldName).empty()) return;
  InsertionMode mode{data.lDBFNTXAX && options_.wrapForServer, options_.memberNumberLength, options_.mainTable};
  const std::string text =
      joinCondition(condition(), fieldInsertion(row, data.platform().today(), mode));
  // The caret to the end, then the text: the window shows both at once.
  dialog_.userCaret(options_.ids.condition(), fw::toU32(text).size());
  setCondition(text);
  dialog_.setFocus(options_.ids.condition());
  checkSelection(false);
}

fw::TableViewDialog* SelectionPage::storedListView() const {
  return dynamic_cast<fw::TableViewDialog*>(dialog_.app().dialog(viewHwnd_));
}

void SelectionPage::openStoredList() {
  if (!options_.views) return;
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      dialog_.app(), storedListView(), *options_.views, options_.data, &dialog_, viewTypeOf(options_.queryType), {},
      [this](fw::TableViewDialog& v) {
        const fw::Value name = v.field("QNAME");
        if (name.isText()) (void)takeStored(name.text());
      });
  viewHwnd_ = view ? view->hwnd() : fw::kNoWindow;
}

Status SelectionPage::takeStored(std::string_view name) {
  data::AppData& data = options_.data;
  if (!data.oQuery) return Status::invalid("QUERIES ist nicht geöffnet");
  QueryStore store(*data.oQuery, dialog_.ui());
  auto condition = store.condition(options_.queryType, name);
  if (!condition) return condition.status();
  if (!*condition) return Status::notFound(std::string(name));
  dialog_.setText(options_.ids.name(), trimRight(name));
  setCondition(**condition);
  return Status::ok();
}

}  // namespace zev::selection
