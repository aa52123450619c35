#include "framework/EditDialog.h"

#include "framework/Application.h"
#include "framework/BrowseGrid.h"
#include "framework/FrameworkTexts.h"
#include "framework/Ui.h"
#include "xbase/WorkArea.h"

namespace zev::fw {

EditDialog::EditDialog(Application& app, std::string cDlgName, Dialog* parent)
    : Dialog(app, std::move(cDlgName), parent) {}

void EditDialog::setRecordSource(DialogRecordSource* source) {
  source_ = source;
  setRecordFields(source);
}

int64_t EditDialog::gotoParam(int64_t record, bool noGrid) {
  return (record & 0xFFFFFFFF) | (noGrid ? static_cast<int64_t>(USR_NOGRID) << 32 : 0);
}

void EditDialog::setFollowingGrid(BrowseGrid* grid) {
  vlToScroll_ = grid;
  if (!grid || grid->bSelChange) return;
  grid->bSelChange = [this](int row, int64_t record) {
    if (movingGrid_ || row < 0 || record <= 0 || mode() != kModeView || record == nRecord) return;
    app_.postMessage(hwnd(), WM_DLGACTION, USR_GOTO, gotoParam(record, true));
  };
}

void EditDialog::onInitDialog() {
  if (source_ && nRecord <= 0) nRecord = source_->currentRecord();
  setRecord(nRecord);
  Dialog::onInitDialog();
}

void EditDialog::setRecord(int64_t record) {
  nRecord = record;
  recordMoved(record);
}

bool EditDialog::newRecordShown() const {
  char m = mode() == kModeSaveQuestion ? previousMode() : mode();
  return m == kModeNew || m == kModeCopy;
}

std::optional<int64_t> EditDialog::handleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_SETASKFORACTION:
      AskForAction = static_cast<int>(wParam);
      return 0;
    case WM_RECCHANGED:
    case WM_RECDELETED:
    case WM_RECAPPENDED:
      if (!source_) break;
      recordChangedElsewhere(msg, static_cast<int>(wParam), lParam);
      return 0;
    default:
      break;
  }
  return Dialog::handleMessage(msg, wParam, lParam);
}

void EditDialog::onCloseRequest() {
  if (lNoCancel) return;
  if (source_ && isEditing() && (AskForAction & kCloseSavesEdits)) {
    app_.postMessage(hwnd(), WM_DLGACTION, USR_SAVE, kCloseAfter);
    return;
  }
  Dialog::onCloseRequest();
}

void EditDialog::userContextMenu(int x, int y) {
  if (!lPopUp) return;
  int64_t at = (static_cast<int64_t>(y & 0xFFFF) << 16) | (x & 0xFFFF);
  app_.postMessage(kMainWindow, WM_CONTEXTMENU, mode(), at);
}

void EditDialog::releaseOnDestroy() {
  // A window closed in an edit mode keeps no lock behind.
  if (source_ && isEditing()) {
    source_->unlockRecord();
    if (DialogRecordSource* s = activeSource(); s && s != source_) s->unlockRecord();
  }
}

bool EditDialog::atEndOfData() {
  DialogRecordSource* s = activeSource();
  return nRecord <= 0 || !s->goTo(nRecord) || s->atEnd();
}

std::optional<int64_t> EditDialog::onDlgAction(int code, int64_t param) {
  if (!source_) return Dialog::onDlgAction(code, param);
  if (processing_) return 0;  // one command at a time
  if (!beforeAction(code, param)) return 0;
  processing_ = true;
  if (code == USR_REFRESH) code = USR_GOTO;
  DialogRecordSource* s = activeSource();
  // The table stands on the record shown.
  if (mode() == kModeView && nRecord > 0 && code != USR_GOTO) s->goTo(nRecord);
  // In mode E, new and delete while a grid has the focus are its Insert
  // and Delete keys.
  BrowseGrid* focusedGrid = browse(focusedId());
  if (mode() == kModeEdit && focusedGrid && (code == USR_NEW || code == USR_DEL)) {
    focusedGrid->userKey(code == USR_NEW ? BrowseKey::Insert : BrowseKey::Delete);
  } else {
    switch (code) {
      case USR_EDIT:
        if (mode() != kModeView) notApplicable();
        else if (atEndOfData()) startNew(false);
        else edit();
        break;
      case USR_NEW:
        if (mode() != kModeView) notApplicable();
        else startNew(false);
        break;
      case USR_COPY:
        if (mode() != kModeView) notApplicable();
        else startNew(!atEndOfData());
        break;
      case USR_SAVE:
        save(param);
        break;
      case USR_SAVE_OK:
        if (isEditing()) saveConfirmed(param);
        else cancel(param, true);
        break;
      case USR_SAVE_BACK:
        if (mode() == kModeSaveQuestion) setMode(previousMode());
        break;
      case USR_CANCEL:
        cancel(param, false);
        break;
      case USR_DEL:
        if (mode() != kModeView) notApplicable();
        else if (!atEndOfData()) askDelete();
        break;
      case USR_DEL_OK:
        deleteConfirmed();
        break;
      case USR_DEL_NO:
        setMode(kModeView);
        break;
      case USR_GOTO:
        if (mode() != kModeView) notApplicable();
        else gotoRecord(param);
        break;
      case USR_LIST:
        if (bListe_) bListe_();
        break;
      case USR_PREV:
      case USR_NEXT:
      case USR_TOP:
      case USR_BOTTOM:
        if (mode() != kModeView) notApplicable();
        else move(code == USR_PREV ? NavStep::Previous
                  : code == USR_NEXT ? NavStep::Next
                  : code == USR_TOP  ? NavStep::First
                                     : NavStep::Last);
        break;
      case USR_ORDER:
        if (mode() != kModeView) notApplicable();
        else setOrder(param);
        break;
      default:
        break;
    }
  }
  processing_ = false;
  if (!isDestroyed()) afterAction(code, param);
  app_.postMessage(kMainWindow, WM_RECCHANGED, 0, 0);  // the tool bar follows the mode
  return 0;
}

void EditDialog::notApplicable() {
  ui_.beep();
  int text = 0;
  switch (mode()) {
    case kModeEdit: text = kTextNotWhileEditing; break;
    case kModeNew: text = kTextNotWhileNew; break;
    case kModeSaveQuestion: text = kTextNotWhileSaveQuestion; break;
    case kModeCopy: text = kTextNotWhileCopying; break;
    default: break;
  }
  if (text) app_.showStatusHint(frameworkText(text));
}

void EditDialog::lockFailed(const Status& s) {
  std::string text = s.code() == StatusCode::Locked ? frameworkText(kTextRecordLocked) : s.message();
  ui_.messageBox({activeSource()->alias(), text, Buttons::Ok, MessageIcon::Exclamation, 0});
}

void EditDialog::showError(const Status& s) {
  ui_.messageBox({activeSource()->alias(), s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
}

void EditDialog::edit() {
  DialogRecordSource* s = activeSource();
  Status locked = s->lockRecord(nRecord);
  if (!locked.isOk()) {
    lockFailed(locked);
    app_.postMessage(hwnd(), WM_DLGACTION, USR_CANCEL, 0);
    return;
  }
  // Deleted by another workstation since it was shown: nothing to change;
  // the dialog moves on.
  if (s->recordDeleted(nRecord)) {
    s->unlockRecord();
    scatter();
    return;
  }
  recordBeforeEdit_ = nRecord;
  setMode(kModeEdit);
  // The clerk changes the record as it is stored now, not as it was shown:
  // another workstation may have saved it in between.
  s->goTo(nRecord);
  scatter();
  enableEdit();
}

void EditDialog::startNew(bool copy) {
  DialogRecordSource* s = activeSource();
  if (!s->canAppend()) {
    notApplicable();
    return;
  }
  recordBeforeEdit_ = nRecord;
  setMode(copy ? kModeCopy : kModeNew);
  if (!copy) {
    setRecord(s->phantomRecord());
    scatter();  // every control gets the empty value of its field
  }
  enableEdit();
}

void EditDialog::save(int64_t param) {
  char m = mode();
  // "Speichern" chosen by the clerk is the answer already; the question is
  // for a record left by other means (Enter, closing, moving on).
  const bool asked = param == kSaveAsked;
  if (asked) param = 0;
  if (m == kModeEdit || m == kModeNew || m == kModeCopy || m == kModeSaveQuestion) {
    if (m != kModeSaveQuestion) setPreviousMode(m);
    setMode(kModeSaveQuestion);
    if ((AskForAction & kAskBeforeSave) && !asked) {
      Answer a = ui_.messageBox({frameworkText(kTextSaveTitle), frameworkText(kTextSaveQuestion), Buttons::YesNoCancel, MessageIcon::Question, 0});
      int next = a == Answer::Yes ? USR_SAVE_OK : a == Answer::No ? USR_CANCEL : USR_SAVE_BACK;
      app_.postMessage(hwnd(), WM_DLGACTION, next, param);
    } else {
      setMode(previousMode());
      app_.postMessage(hwnd(), WM_DLGACTION, USR_SAVE_OK, param);
    }
    return;
  }
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    finishForClose(param);
    return;
  }
  notApplicable();
}

void EditDialog::saveConfirmed(int64_t param) {
  DialogRecordSource* s = activeSource();
  char editMode = mode() == kModeSaveQuestion ? previousMode() : mode();
  setMode(editMode);
  std::vector<int> controls = savedControls();
  // Values the fields cannot take are reported before anything is written:
  // the dialog stays in its edit mode and nothing is appended.
  if (!checkGather(controls).isOk()) return;
  if (editMode == kModeNew || editMode == kModeCopy) {
    auto appended = s->appendBlank();
    if (!appended) {
      // Nothing was added: the clerk's entries stay, in mode N or D, to be
      // saved again.
      showError(appended.status());
      return;
    }
    setRecord(*appended);
  } else if (!s->holdsLock(nRecord)) {
    // The lock was lost while the record was changed (the table was
    // released elsewhere in this program). Without it nothing is written:
    // the entries stay, in mode E, to be saved once the record is free.
    if (Status l = s->lockRecord(nRecord); !l.isOk()) {
      lockFailed(l);
      return;
    }
  }
  Status written = gather(controls);
  if (Status c = s->commit(); !c.isOk() && written.isOk()) written = c;
  s->unlockRecord();
  if (!written.isOk()) showError(written);
  if (!changedFields().empty() || editMode != kModeEdit) s->notifyChange(editMode == kModeEdit ? USR_EDIT : USR_NEW, nRecord);
  lSave = true;
  setMode(kModeView);
  enableEdit();
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    finishForClose(param);
    return;
  }
  s->goTo(nRecord);
  scatter();
  refreshGrids(nRecord);
}

void EditDialog::cancel(int64_t param, bool saved) {
  bool wasEditing = isEditing();
  DialogRecordSource* s = activeSource();
  if (wasEditing) s->unlockRecord();
  lSave = saved;
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    setMode(kModeView);
    finishForClose(param);
    return;
  }
  if (!wasEditing) return;
  // Back to the record shown before the edit, as it is stored.
  setRecord(recordBeforeEdit_);
  s->goTo(nRecord);
  setMode(kModeView);
  enableEdit();
  scatter();
}

void EditDialog::askDelete() {
  DialogRecordSource* s = activeSource();
  if (!s->canDelete() || nRecord <= 0) {
    notApplicable();
    return;
  }
  setMode(kModeDeleteQuestion);
  if (AskForAction & kAskBeforeDelete) {
    bool yes = ui_.messageBox({frameworkText(kTextDeleteTitle), frameworkText(kTextDeleteQuestion), Buttons::YesNo, MessageIcon::Question, 1}) == Answer::Yes;
    app_.postMessage(hwnd(), WM_DLGACTION, yes ? USR_DEL_OK : USR_DEL_NO, 0);
  } else {
    app_.postMessage(hwnd(), WM_DLGACTION, USR_DEL_OK, 0);
  }
}

int64_t EditDialog::stepFrom(NavStep step, int64_t record) {
  auto r = activeSource()->navigate(step, record, nav());
  if (!r) {
    showError(r.status());
    return 0;
  }
  return *r;
}

void EditDialog::deleteConfirmed() {
  DialogRecordSource* s = activeSource();
  setMode(kModeView);
  if (Status l = s->lockRecord(nRecord); !l.isOk()) {
    lockFailed(l);
    return;
  }
  Status d = s->deleteRecord(nRecord);
  if (d.isOk()) d = s->commit();
  s->unlockRecord();
  if (!d.isOk()) {
    showError(d);
    return;
  }
  int64_t deleted = nRecord;
  s->notifyChange(USR_DEL, deleted);
  setRecord(recordAfter(deleted));
  s->goTo(nRecord);
  scatter();
  refreshGrids(nRecord);
}

// The record to show when `gone` is no more: the next one in the navigation
// order (the following grid's order, scope and filter), or the previous one
// at the end; the blank record when nothing is left.
int64_t EditDialog::recordAfter(int64_t gone) {
  DialogRecordSource* s = activeSource();
  int64_t next = 0;
  if (vlToScroll_) {
    movingGrid_ = true;
    vlToScroll_->refreshPage();
    next = vlToScroll_->currentRecord();
    movingGrid_ = false;
    if (next == gone) next = 0;
  } else {
    next = stepFrom(NavStep::Next, gone);
    if (next == 0) next = stepFrom(NavStep::Previous, gone);
    if (next == 0) next = s->recordAfterDelete(gone);
  }
  return next > 0 ? next : s->phantomRecord();
}

void EditDialog::gotoRecord(int64_t param) {
  int64_t record = param & 0xFFFFFFFF;
  bool noGrid = ((param >> 32) & 0xFFFF) == USR_NOGRID;
  if (!activeSource()->goTo(record)) return;
  setRecord(record);
  scatter();  // moves on when the record was deleted elsewhere
  if (!noGrid && vlToScroll_) {
    movingGrid_ = true;
    vlToScroll_->goToRecord(nRecord);
    movingGrid_ = false;
  }
}

void EditDialog::move(NavStep step) {
  int64_t record = 0;
  if (vlToScroll_) {
    // The grid's order, scope and filter decide.
    movingGrid_ = true;
    if (vlToScroll_->currentRecord() != nRecord) vlToScroll_->goToRecord(nRecord);
    bool moved = step == NavStep::Next       ? vlToScroll_->down()
                 : step == NavStep::Previous ? vlToScroll_->up()
                 : step == NavStep::First    ? vlToScroll_->home()
                                             : vlToScroll_->end();
    movingGrid_ = false;
    if (moved) record = vlToScroll_->currentRecord();
  } else {
    record = stepFrom(step, nRecord);
  }
  // At the end of the range the dialog stays on its record.
  if (record <= 0 || record == nRecord) {
    activeSource()->goTo(nRecord);
    return;
  }
  setRecord(record);
  activeSource()->goTo(record);
  scatter();
}

void EditDialog::setOrder(int64_t order) {
  Status s = activeSource()->setOrder(static_cast<int>(order));
  if (!s.isOk()) {
    showError(s);
    return;
  }
  nIndOrder = static_cast<int>(order);
  if (vlToScroll_) (void)vlToScroll_->setIndexOrder(nIndOrder);
}

void EditDialog::beforeScatter() {
  DialogRecordSource* s = activeSource();
  if (!s || mode() != kModeView || nRecord <= 0 || !s->recordDeleted(nRecord)) return;
  // Deleted elsewhere (deleted records are hidden): the following record in
  // the navigation order is shown instead, or the one before it at the end.
  setRecord(recordAfter(nRecord));
  s->goTo(nRecord);
}

void EditDialog::refreshGrids(int64_t record) {
  movingGrid_ = true;
  for (BrowseGrid* g : grids()) {
    if (g != vlToScroll_) {
      g->refreshPage();
    } else {
      // A new or copied record is added to the grid that follows.
      g->refreshPage();
      g->goToRecord(record);
    }
  }
  movingGrid_ = false;
}

void EditDialog::recordChangedElsewhere(int msg, int area, int64_t record) {
  // Grids over the changed table show the change.
  movingGrid_ = true;
  for (BrowseGrid* g : grids()) {
    xbase::WorkArea* a = g->workArea();
    if (a && a->number() == area) g->recordChangedElsewhere(msg, record);
  }
  movingGrid_ = false;
  if (mode() != kModeView || msg == WM_RECAPPENDED) return;
  if (refreshPagesOf(area)) {
    // The active page's record itself may be gone.
    if (activeSource()->areaNumber() == area && record == nRecord && activeSource()->recordDeleted(nRecord))
      app_.postMessage(hwnd(), WM_DLGACTION, USR_REFRESH, gotoParam(nRecord));
    return;
  }
  if (activeSource()->areaNumber() == area && record == nRecord)
    app_.postMessage(hwnd(), WM_DLGACTION, USR_REFRESH, gotoParam(nRecord));
}

void EditDialog::finishForClose(int64_t param) { closeForClosing(static_cast<int>(param)); }

}  // namespace zev::fw
