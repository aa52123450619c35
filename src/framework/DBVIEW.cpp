#include "framework/DBVIEW.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "data/DataTexts.h"
#include "framework/QD_APP.h"
#include "framework/QD_BROWSE.h"
#include "xbase/WorkArea.h"

namespace zev::fw {

DBVIEW::DBVIEW(QD_APP& app, const DbViewRegistry& registry, data::AppData& data, QD_WDIALOG* oOpener, int nTypDb,
               std::string cFilter, UserBlock bUserBlock, Value openerValue, std::string cParameter)
    : QD_EDITDLG(app, "DBVIEW_S", oOpener),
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

DBVIEW::~DBVIEW() = default;

DBVIEW* DBVIEW::OpenInSlot(QD_APP& app, QD_WDIALOG* slot, const DbViewRegistry& registry, data::AppData& data,
                           QD_WDIALOG* oOpener, int nTypDb, std::string cFilter, UserBlock bUserBlock,
                           Value openerValue, std::string cParameter) {
  if (auto* open = dynamic_cast<DBVIEW*>(slot); open && app.ISOBJWINDOW(open->hwnd())) {
    if (open->Get_nTypDB() != nTypDb)
      app.ui().messageBox({"Hinweis", data::DataTexts::nachricht(6), Buttons::Ok, MessageIcon::Exclamation, 0});
    app.Activate(open->hwnd());
    open->Show();
    return open->Get_nTypDB() == nTypDb ? open : nullptr;
  }
  return app.Open<DBVIEW>(registry, data, oOpener, nTypDb, std::move(cFilter), std::move(bUserBlock),
                          std::move(openerValue), std::move(cParameter));
}

Status DBVIEW::BeforeCreate() {
  DbViewRequest request{nTypDb_, cFilter_, cParameter_, openerValue_, data_};
  auto spec = registry_.Resolve(request);
  if (!spec) {
    ui().messageBox({"Hinweis", spec.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return spec.status();
  }
  spec_ = std::move(*spec);
  viewSource_ = std::make_unique<NetTableSource>(spec_.table, app().ChangeNotice());
  SetRecordSource(viewSource_.get());
  SetCaptionText(spec_.title);
  // With the association setting UPD04 = "N" nothing asks before saving.
  if (data_.oZev && data_.oZev->area()) {
    auto upd04 = data_.oZev->area()->getText("UPD04");
    if (upd04 && trim(*upd04) == "N") AskForAction = kAskBeforeDelete;
  }
  return Status::ok();
}

void DBVIEW::Declare(DialogLayout& d) {
  d.row().browse(kList, "", 70, 15);
  d.buttons().button(IDOK, "Übernehmen", true).button(IDCANCEL, "Schließen");
}

void DBVIEW::OnInitDialog() {
  QD_BROWSE* grid = NewBrowse(kList, viewSource_->area(), spec_.columns, "DBVIEW" + std::to_string(nTypDb_), 0,
                              QD_BROWSE::kNoFill);
  if (grid) {
    grid->lSeekChar = true;
    grid->IndexVorWert = spec_.seekPrefix;
    if (!spec_.colSort.empty()) grid->SetColSort(spec_.colSort);
    else if (spec_.order > 0) (void)grid->SetIndexOrder(spec_.order);
    grid->SetScope(spec_.scope.first, spec_.scope.last);
    if (!KeyRange::open(spec_.initialKey)) grid->VLSeek(spec_.initialKey, true);
    SetVLToScroll(grid);
    grid->bSelChange = [this](int row, int64_t record) {
      if (row < 0 || record <= 0 || cModus() != 'A') return;
      SetRecord(record);
      evalUserBlock();
    };
    grid->bDblClkBlock = [this](int64_t, int, int) { choose(); };
    nRecord = grid->Get_nRecNo();
  }
  if (publishFilter_) publishFilter_(cFilter_);
  QD_EDITDLG::OnInitDialog();
}

Value DBVIEW::Field(std::string_view name) { return viewSource_ ? viewSource_->readField(nRecord, name) : Value(); }

void DBVIEW::evalUserBlock() {
  if (!bUserBlock_ || cModus() != 'A' || nRecord <= 0) return;
  viewSource_->goTo(nRecord);
  bUserBlock_(*this);
}

void DBVIEW::choose() {
  evalUserBlock();
  Ok();
}

void DBVIEW::Refresh(int64_t record) {
  QD_BROWSE* grid = oVLdb();
  if (!grid) return;
  grid->RefreshPage();
  if (record > 0) grid->VLGoTo(record);
  SetRecord(grid->Get_nRecNo());
}

void DBVIEW::OnCommand(int id, int notifyCode) {
  if (notifyCode == BN_CLICKED && id == IDOK) {
    choose();
    return;
  }
  QD_EDITDLG::OnCommand(id, notifyCode);
}

bool DBVIEW::BeforeAction(int code, int64_t) {
  if (code != USR_EDIT && code != USR_NEW && code != USR_DEL && code != USR_COPY) return true;
  if (!spec_.maintainable || code == USR_COPY) {
    ui().beep();
    return false;
  }
  // A protected lookup code asks password 1 first; without it nothing happens.
  if (!registry_.PasswordGiven(spec_.code)) return false;
  if (code == USR_DEL) return true;  // the record dialog's delete
  DbViewMaintenance maintain = registry_.MaintenanceFor(nTypDb_, spec_.code);
  if (!maintain) {
    ui().beep();
    return false;
  }
  maintain(*this, code, code == USR_EDIT ? nRecord : 0);
  return false;
}

void DBVIEW::OnDestroy() {
  if (publishFilter_) publishFilter_("");
  if (viewSource_) viewSource_->unlockRecord();
  if (spec_.table) spec_.table->Axit();
}

}  // namespace zev::fw
