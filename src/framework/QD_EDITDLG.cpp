#include "framework/QD_EDITDLG.h"

#include "framework/FrameworkTexts.h"
#include "framework/QD_APP.h"
#include "framework/QD_BROWSE.h"
#include "framework/Ui.h"
#include "xbase/WorkArea.h"

namespace zev::fw {

QD_EDITDLG::QD_EDITDLG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent)
    : QD_WDIALOG(app, std::move(cDlgName), parent) {}

void QD_EDITDLG::SetRecordSource(DialogRecordSource* source) {
  source_ = source;
  SetRecordFields(source);
}

int64_t QD_EDITDLG::GotoParam(int64_t record, bool noGrid) {
  return (record & 0xFFFFFFFF) | (noGrid ? static_cast<int64_t>(USR_NOGRID) << 32 : 0);
}

void QD_EDITDLG::SetVLToScroll(QD_BROWSE* grid) {
  vlToScroll_ = grid;
  if (!grid || grid->bSelChange) return;
  grid->bSelChange = [this](int row, int64_t record) {
    if (movingGrid_ || row < 0 || record <= 0 || cModus() != 'A' || record == nRecord) return;
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_GOTO, GotoParam(record, true));
  };
}

void QD_EDITDLG::OnInitDialog() {
  if (source_ && nRecord <= 0) nRecord = source_->currentRecord();
  SetRecord(nRecord);
  QD_WDIALOG::OnInitDialog();
}

void QD_EDITDLG::SetRecord(int64_t record) {
  nRecord = record;
  RecordMoved(record);
}

bool QD_EDITDLG::NewRecordShown() const {
  char m = cModus() == 'S' ? cOldModus() : cModus();
  return m == 'N' || m == 'D';
}

std::optional<int64_t> QD_EDITDLG::HandleMessage(int msg, int64_t wParam, int64_t lParam) {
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
  return QD_WDIALOG::HandleMessage(msg, wParam, lParam);
}

void QD_EDITDLG::OnCloseRequest() {
  if (lNoCancel) return;
  if (source_ && lEdit() && (AskForAction & kCloseSavesEdits)) {
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_SAVE, kCloseAfter);
    return;
  }
  QD_WDIALOG::OnCloseRequest();
}

void QD_EDITDLG::UserContextMenu(int x, int y) {
  if (!lPopUp) return;
  int64_t at = (static_cast<int64_t>(y & 0xFFFF) << 16) | (x & 0xFFFF);
  app_.PostMessage(kMainWindow, WM_CONTEXTMENU, cModus(), at);
}

void QD_EDITDLG::ReleaseOnDestroy() {
  // A window closed in an edit mode keeps no lock behind.
  if (source_ && lEdit()) {
    source_->unlockRecord();
    if (DialogRecordSource* s = ActiveSource(); s && s != source_) s->unlockRecord();
  }
}

bool QD_EDITDLG::atEndOfData() {
  DialogRecordSource* s = ActiveSource();
  return nRecord <= 0 || !s->goTo(nRecord) || s->atEnd();
}

std::optional<int64_t> QD_EDITDLG::OnDlgAction(int code, int64_t param) {
  if (!source_) return QD_WDIALOG::OnDlgAction(code, param);
  if (processing_) return 0;  // one command at a time
  if (!BeforeAction(code, param)) return 0;
  processing_ = true;
  if (code == USR_REFRESH) code = USR_GOTO;
  DialogRecordSource* s = ActiveSource();
  // The table stands on the record shown.
  if (cModus() == 'A' && nRecord > 0 && code != USR_GOTO) s->goTo(nRecord);
  // In mode E, new and delete while a grid has the focus are its Insert
  // and Delete keys.
  QD_BROWSE* focusedGrid = Browse(FocusedId());
  if (cModus() == 'E' && focusedGrid && (code == USR_NEW || code == USR_DEL)) {
    focusedGrid->UserKey(code == USR_NEW ? BrowseKey::Insert : BrowseKey::Delete);
  } else {
    switch (code) {
      case USR_EDIT:
        if (cModus() != 'A') notApplicable();
        else if (atEndOfData()) startNew(false);
        else edit();
        break;
      case USR_NEW:
        if (cModus() != 'A') notApplicable();
        else startNew(false);
        break;
      case USR_COPY:
        if (cModus() != 'A') notApplicable();
        else startNew(!atEndOfData());
        break;
      case USR_SAVE:
        save(param);
        break;
      case USR_SAVE_OK:
        if (lEdit()) saveConfirmed(param);
        else cancel(param, true);
        break;
      case USR_SAVE_BACK:
        if (cModus() == 'S') SetModus(cOldModus());
        break;
      case USR_CANCEL:
        cancel(param, false);
        break;
      case USR_DEL:
        if (cModus() != 'A') notApplicable();
        else if (!atEndOfData()) askDelete();
        break;
      case USR_DEL_OK:
        deleteConfirmed();
        break;
      case USR_DEL_NO:
        SetModus('A');
        break;
      case USR_GOTO:
        if (cModus() != 'A') notApplicable();
        else gotoRecord(param);
        break;
      case USR_LIST:
        if (bListe_) bListe_();
        break;
      case USR_PREV:
      case USR_NEXT:
      case USR_TOP:
      case USR_BOTTOM:
        if (cModus() != 'A') notApplicable();
        else move(code == USR_PREV ? NavStep::Previous
                  : code == USR_NEXT ? NavStep::Next
                  : code == USR_TOP  ? NavStep::First
                                     : NavStep::Last);
        break;
      case USR_ORDER:
        if (cModus() != 'A') notApplicable();
        else setOrder(param);
        break;
      default:
        break;
    }
  }
  processing_ = false;
  if (!lDestroyed()) AfterAction(code, param);
  app_.PostMessage(kMainWindow, WM_RECCHANGED, 0, 0);  // the tool bar follows the mode
  return 0;
}

void QD_EDITDLG::notApplicable() {
  ui_.beep();
  int text = 0;
  switch (cModus()) {
    case 'E': text = 101; break;
    case 'N': text = 102; break;
    case 'S': text = 103; break;
    case 'D': text = 104; break;
    default: break;
  }
  if (text) app_.STATBAR(T2(text));
}

void QD_EDITDLG::lockFailed(const Status& s) {
  std::string text = s.code() == StatusCode::Locked ? T2(206) : s.message();
  ui_.messageBox({ActiveSource()->alias(), text, Buttons::Ok, MessageIcon::Exclamation, 0});
}

void QD_EDITDLG::showError(const Status& s) {
  ui_.messageBox({ActiveSource()->alias(), s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
}

void QD_EDITDLG::edit() {
  DialogRecordSource* s = ActiveSource();
  Status locked = s->lockRecord(nRecord);
  if (!locked.isOk()) {
    lockFailed(locked);
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_CANCEL, 0);
    return;
  }
  // Deleted by another workstation since it was shown: nothing to change;
  // the dialog moves on.
  if (s->recordDeleted(nRecord)) {
    s->unlockRecord();
    Scatter();
    return;
  }
  recordBeforeEdit_ = nRecord;
  SetModus('E');
  // The clerk changes the record as it is stored now, not as it was shown:
  // another workstation may have saved it in between.
  s->goTo(nRecord);
  Scatter();
  EnableEdit();
}

void QD_EDITDLG::startNew(bool copy) {
  DialogRecordSource* s = ActiveSource();
  if (!s->canAppend()) {
    notApplicable();
    return;
  }
  recordBeforeEdit_ = nRecord;
  SetModus(copy ? 'D' : 'N');
  if (!copy) {
    SetRecord(s->phantomRecord());
    Scatter();  // every control gets the empty value of its field
  }
  EnableEdit();
}

void QD_EDITDLG::save(int64_t param) {
  char m = cModus();
  if (m == 'E' || m == 'N' || m == 'D' || m == 'S') {
    if (m != 'S') SetOldModus(m);
    SetModus('S');
    if (AskForAction & kAskBeforeSave) {
      Answer a = ui_.messageBox({T2(136), T2(203), Buttons::YesNoCancel, MessageIcon::Question, 0});
      int next = a == Answer::Yes ? USR_SAVE_OK : a == Answer::No ? USR_CANCEL : USR_SAVE_BACK;
      app_.PostMessage(hwnd(), WM_DLGACTION, next, param);
    } else {
      SetModus(cOldModus());
      app_.PostMessage(hwnd(), WM_DLGACTION, USR_SAVE_OK, param);
    }
    return;
  }
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    finishForClose(param);
    return;
  }
  notApplicable();
}

void QD_EDITDLG::saveConfirmed(int64_t param) {
  DialogRecordSource* s = ActiveSource();
  char mode = cModus() == 'S' ? cOldModus() : cModus();
  SetModus(mode);
  std::vector<int> controls = SavedControls();
  // Values the fields cannot take are reported before anything is written:
  // the dialog stays in its edit mode and nothing is appended.
  if (!CheckGather(controls).isOk()) return;
  if (mode == 'N' || mode == 'D') {
    auto appended = s->appendBlank();
    if (!appended) {
      // Nothing was added: the clerk's entries stay, in mode N or D, to be
      // saved again.
      showError(appended.status());
      return;
    }
    SetRecord(*appended);
  } else if (!s->holdsLock(nRecord)) {
    // The lock was lost while the record was changed (the table was
    // released elsewhere in this program). Without it nothing is written:
    // the entries stay, in mode E, to be saved once the record is free.
    if (Status l = s->lockRecord(nRecord); !l.isOk()) {
      lockFailed(l);
      return;
    }
  }
  Status written = Gather(controls);
  if (Status c = s->commit(); !c.isOk() && written.isOk()) written = c;
  s->unlockRecord();
  if (!written.isOk()) showError(written);
  if (!aFieldWasChanged().empty() || mode != 'E') s->notifyChange(mode == 'E' ? USR_EDIT : USR_NEW, nRecord);
  lSave = true;
  SetModus('A');
  EnableEdit();
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    finishForClose(param);
    return;
  }
  s->goTo(nRecord);
  Scatter();
  refreshGrids(nRecord);
}

void QD_EDITDLG::cancel(int64_t param, bool saved) {
  bool wasEditing = lEdit();
  DialogRecordSource* s = ActiveSource();
  if (wasEditing) s->unlockRecord();
  lSave = saved;
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    SetModus('A');
    finishForClose(param);
    return;
  }
  if (!wasEditing) return;
  // Back to the record shown before the edit, as it is stored.
  SetRecord(recordBeforeEdit_);
  s->goTo(nRecord);
  SetModus('A');
  EnableEdit();
  Scatter();
}

void QD_EDITDLG::askDelete() {
  DialogRecordSource* s = ActiveSource();
  if (!s->canDelete() || nRecord <= 0) {
    notApplicable();
    return;
  }
  SetModus('R');
  if (AskForAction & kAskBeforeDelete) {
    bool yes = ui_.messageBox({T2(135), T2(204), Buttons::YesNo, MessageIcon::Question, 1}) == Answer::Yes;
    app_.PostMessage(hwnd(), WM_DLGACTION, yes ? USR_DEL_OK : USR_DEL_NO, 0);
  } else {
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_DEL_OK, 0);
  }
}

int64_t QD_EDITDLG::stepFrom(NavStep step, int64_t record) {
  auto r = ActiveSource()->navigate(step, record, Nav());
  if (!r) {
    showError(r.status());
    return 0;
  }
  return *r;
}

void QD_EDITDLG::deleteConfirmed() {
  DialogRecordSource* s = ActiveSource();
  SetModus('A');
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
  SetRecord(recordAfter(deleted));
  s->goTo(nRecord);
  Scatter();
  refreshGrids(nRecord);
}

// The record to show when `gone` is no more: the next one in the navigation
// order (the following grid's order, scope and filter), or the previous one
// at the end; the blank record when nothing is left.
int64_t QD_EDITDLG::recordAfter(int64_t gone) {
  DialogRecordSource* s = ActiveSource();
  int64_t next = 0;
  if (vlToScroll_) {
    movingGrid_ = true;
    vlToScroll_->RefreshPage();
    next = vlToScroll_->Get_nRecNo();
    movingGrid_ = false;
    if (next == gone) next = 0;
  } else {
    next = stepFrom(NavStep::Next, gone);
    if (next == 0) next = stepFrom(NavStep::Previous, gone);
    if (next == 0) next = s->recordAfterDelete(gone);
  }
  return next > 0 ? next : s->phantomRecord();
}

void QD_EDITDLG::gotoRecord(int64_t param) {
  int64_t record = param & 0xFFFFFFFF;
  bool noGrid = ((param >> 32) & 0xFFFF) == USR_NOGRID;
  if (!ActiveSource()->goTo(record)) return;
  SetRecord(record);
  Scatter();  // moves on when the record was deleted elsewhere
  if (!noGrid && vlToScroll_) {
    movingGrid_ = true;
    vlToScroll_->VLGoTo(nRecord);
    movingGrid_ = false;
  }
}

void QD_EDITDLG::move(NavStep step) {
  int64_t record = 0;
  if (vlToScroll_) {
    // The grid's order, scope and filter decide.
    movingGrid_ = true;
    if (vlToScroll_->Get_nRecNo() != nRecord) vlToScroll_->VLGoTo(nRecord);
    bool moved = step == NavStep::Next       ? vlToScroll_->Down()
                 : step == NavStep::Previous ? vlToScroll_->Up()
                 : step == NavStep::First    ? vlToScroll_->Home()
                                             : vlToScroll_->End();
    movingGrid_ = false;
    if (moved) record = vlToScroll_->Get_nRecNo();
  } else {
    record = stepFrom(step, nRecord);
  }
  // At the end of the range the dialog stays on its record.
  if (record <= 0 || record == nRecord) {
    ActiveSource()->goTo(nRecord);
    return;
  }
  SetRecord(record);
  ActiveSource()->goTo(record);
  Scatter();
}

void QD_EDITDLG::setOrder(int64_t order) {
  Status s = ActiveSource()->setOrder(static_cast<int>(order));
  if (!s.isOk()) {
    showError(s);
    return;
  }
  nIndOrder = static_cast<int>(order);
  if (vlToScroll_) (void)vlToScroll_->SetIndexOrder(nIndOrder);
}

void QD_EDITDLG::BeforeScatter() {
  DialogRecordSource* s = ActiveSource();
  if (!s || cModus() != 'A' || nRecord <= 0 || !s->recordDeleted(nRecord)) return;
  // Deleted elsewhere (deleted records are hidden): the following record in
  // the navigation order is shown instead, or the one before it at the end.
  SetRecord(recordAfter(nRecord));
  s->goTo(nRecord);
}

void QD_EDITDLG::refreshGrids(int64_t record) {
  movingGrid_ = true;
  for (QD_BROWSE* g : aBrowseObj()) {
    if (g != vlToScroll_) {
      g->RefreshPage();
    } else {
      // A new or copied record is added to the grid that follows.
      g->RefreshPage();
      g->VLGoTo(record);
    }
  }
  movingGrid_ = false;
}

void QD_EDITDLG::recordChangedElsewhere(int msg, int area, int64_t record) {
  // Grids over the changed table show the change.
  movingGrid_ = true;
  for (QD_BROWSE* g : aBrowseObj()) {
    xbase::WorkArea* a = g->Get_SelBereich();
    if (a && a->number() == area) g->RecordChangedElsewhere(msg, record);
  }
  movingGrid_ = false;
  if (cModus() != 'A' || msg == WM_RECAPPENDED) return;
  if (RefreshPagesOf(area)) {
    // The active page's record itself may be gone.
    if (ActiveSource()->areaNumber() == area && record == nRecord && ActiveSource()->recordDeleted(nRecord))
      app_.PostMessage(hwnd(), WM_DLGACTION, USR_REFRESH, GotoParam(nRecord));
    return;
  }
  if (ActiveSource()->areaNumber() == area && record == nRecord)
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_REFRESH, GotoParam(nRecord));
}

void QD_EDITDLG::finishForClose(int64_t param) { CloseForClosing(static_cast<int>(param)); }

}  // namespace zev::fw
