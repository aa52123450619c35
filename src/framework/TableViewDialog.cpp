#include "framework/TableViewDialog.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/DataTexts.h"
#include "framework/Application.h"
#include "framework/BrowseGrid.h"
#include "xbase/WorkArea.h"

namespace zev::fw {

TableViewDialog::TableViewDialog(Application& app, const DbViewRegistry& registry, data::AppData& data, Dialog* oOpener, int nTypDb,
               std::string cFilter, UserBlock bUserBlock, Value openerValue, std::string cParameter)
    : EditDialog(app, "DBVIEW_S", oOpener),
      registry_(registry),
      data_(data),
      nTypDb_(nTypDb),
      cFilter_(std::move(cFilter)),
      cParameter_(std::move(cParameter)),
      bUserBlock_(std::move(bUserBlock)),
      openerValue_(std::move(openerValue)) {
  // The opener waits until the view is closed.
  lDisableParent = oOpener != nullptr;
  lResizable = true;
  cIniEntry = "DBVIEW" + std::to_string(nTypDb);
}

TableViewDialog::~TableViewDialog() = default;

TableViewDialog* TableViewDialog::openInSlot(Application& app, Dialog* slot, const DbViewRegistry& registry, data::AppData& data,
                           Dialog* oOpener, int nTypDb, std::string cFilter, UserBlock bUserBlock,
                           Value openerValue, std::string cParameter) {
  if (auto* open = dynamic_cast<TableViewDialog*>(slot); open && app.hasWindow(open->hwnd())) {
    if (open->typeNumber() != nTypDb)
      app.ui().messageBox({"Hinweis", data::DataTexts::nachricht(6), Buttons::Ok, MessageIcon::Exclamation, 0});
    app.activate(open->hwnd());
    open->show();
    return open->typeNumber() == nTypDb ? open : nullptr;
  }
  return app.open<TableViewDialog>(registry, data, oOpener, nTypDb, std::move(cFilter), std::move(bUserBlock),
                          std::move(openerValue), std::move(cParameter));
}

Status TableViewDialog::beforeCreate() {
  DbViewRequest request{nTypDb_, cFilter_, cParameter_, openerValue_, data_};
  auto spec = registry_.resolve(request);
  if (!spec) {
    ui().messageBox({"Hinweis", spec.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return spec.status();
  }
  spec_ = std::move(*spec);
  viewSource_ = std::make_unique<NetTableSource>(spec_.table, app().changeNotice());
  setRecordSource(viewSource_.get());
  setCaptionText(spec_.title);
  // With the association setting UPD04 = "N" nothing asks before saving.
  if (data_.oZev && data_.oZev->area()) {
    auto upd04 = data_.oZev->area()->getText("UPD04");
    if (upd04 && trim(*upd04) == "N") AskForAction = kAskBeforeDelete;
  }
  return Status::ok();
}

void TableViewDialog::declare(DialogLayout& d) {
  d.row().browse(kList, "", 70, 15);
  d.buttons().button(IDOK, "Übernehmen", true).button(IDCANCEL, "Schließen");
}

void TableViewDialog::onInitDialog() {
  BrowseGrid* grid = newBrowse(kList, viewSource_->area(), spec_.columns, "DBVIEW" + std::to_string(nTypDb_), 0,
                              BrowseGrid::kNoFill);
  if (grid) {
    grid->lSeekChar = true;
    grid->IndexVorWert = spec_.seekPrefix;
    if (!spec_.colSort.empty()) grid->setColSort(spec_.colSort);
    else if (spec_.order > 0) (void)grid->setIndexOrder(spec_.order);
    grid->setScope(spec_.scope.first, spec_.scope.last);
    if (!KeyRange::open(spec_.initialKey)) grid->seekKey(spec_.initialKey, true);
    setFollowingGrid(grid);
    grid->bSelChange = [this](int row, int64_t record) {
      if (row < 0 || record <= 0 || mode() != kModeView) return;
      setRecord(record);
      evalUserBlock();
    };
    grid->bDblClkBlock = [this](int64_t, int, int) { choose(); };
    nRecord = grid->currentRecord();
  }
  if (publishFilter_) publishFilter_(cFilter_);
  EditDialog::onInitDialog();
}

Value TableViewDialog::field(std::string_view name) { return viewSource_ ? viewSource_->readField(nRecord, name) : Value(); }

void TableViewDialog::evalUserBlock() {
  if (!bUserBlock_ || mode() != kModeView || nRecord <= 0) return;
  viewSource_->goTo(nRecord);
  bUserBlock_(*this);
}

void TableViewDialog::choose() {
  evalUserBlock();
  ok();
}

void TableViewDialog::refresh(int64_t record) {
  BrowseGrid* g = grid();
  if (!g) return;
  g->refreshPage();
  if (record > 0) g->goToRecord(record);
  setRecord(g->currentRecord());
}

void TableViewDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == BN_CLICKED && id == IDOK) {
    choose();
    return;
  }
  EditDialog::onCommand(id, notifyCode);
}

bool TableViewDialog::beforeAction(int code, int64_t) {
  if (code != USR_EDIT && code != USR_NEW && code != USR_DEL && code != USR_COPY) return true;
  if (!spec_.maintainable || code == USR_COPY) {
    ui().beep();
    return false;
  }
  // A protected lookup code asks password 1 first; without it nothing happens.
  if (!registry_.passwordGiven(spec_.code)) return false;
  if (code == USR_DEL) return true;  // the record dialog's delete
  DbViewMaintenance maintain = registry_.maintenanceFor(nTypDb_, spec_.code);
  if (!maintain) {
    ui().beep();
    return false;
  }
  maintain(*this, code, code == USR_EDIT ? nRecord : 0);
  return false;
}

void TableViewDialog::onDestroy() {
  if (publishFilter_) publishFilter_("");
  if (viewSource_) viewSource_->unlockRecord();
  if (spec_.table) spec_.table->release();
}

}  // namespace zev::fw
