#include "framework/QD_EDITDLG.h"

#include "framework/FrameworkTexts.h"
#include "framework/QD_APP.h"
#include "framework/Ui.h"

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

void QD_EDITDLG::OnInitDialog() {
  if (source_ && nRecord <= 0) nRecord = source_->currentRecord();
  QD_WDIALOG::OnInitDialog();
}

std::optional<int64_t> QD_EDITDLG::HandleMessage(int msg, int64_t wParam, int64_t lParam) {
  if (msg == WM_SETASKFORACTION) {
    AskForAction = static_cast<int>(wParam);
    return 0;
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

void QD_EDITDLG::ReleaseOnDestroy() {
  // A window closed in an edit mode keeps no lock behind.
  if (source_ && lEdit()) source_->unlockRecord();
}

std::optional<int64_t> QD_EDITDLG::OnDlgAction(int code, int64_t param) {
  if (!source_) return QD_WDIALOG::OnDlgAction(code, param);
  if (processing_) return 0;  // one command at a time
  if (!BeforeAction(code, param)) return 0;
  processing_ = true;
  if (code == USR_REFRESH) code = USR_GOTO;
  switch (code) {
    case USR_EDIT:
      if (cModus() != 'A') notApplicable();
      else edit();
      break;
    case USR_NEW:
    case USR_COPY:
      if (cModus() != 'A') notApplicable();
      else startNew(code == USR_COPY);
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
      else askDelete();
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
    default:
      break;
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
  ui_.messageBox({source_->alias(), text, Buttons::Ok, MessageIcon::Exclamation, 0});
}

void QD_EDITDLG::edit() {
  if (source_->atEnd() && nRecord <= 0) {
    // Nothing to change: a dialog with bound controls starts a new record.
    if (source_->canAppend()) startNew(false);
    return;
  }
  Status s = source_->lockRecord(nRecord);
  if (!s.isOk()) {
    lockFailed(s);
    app_.PostMessage(hwnd(), WM_DLGACTION, USR_CANCEL, 0);
    return;
  }
  recordBeforeEdit_ = nRecord;
  SetModus('E');
  EnableEdit();
}

void QD_EDITDLG::startNew(bool copy) {
  if (!source_->canAppend()) {
    notApplicable();
    return;
  }
  recordBeforeEdit_ = nRecord;
  SetModus(copy ? 'D' : 'N');
  if (!copy) {
    nRecord = source_->phantomRecord();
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
  char mode = cModus() == 'S' ? cOldModus() : cModus();
  SetModus(mode);
  // Values the fields cannot take are reported before anything is written:
  // the dialog stays in its edit mode and nothing is appended.
  if (!CheckGather().isOk()) return;
  if (mode == 'N' || mode == 'D') {
    auto appended = source_->appendBlank();
    if (!appended) {
      ui_.messageBox({source_->alias(), appended.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      return;
    }
    nRecord = *appended;
  } else if (Status s = source_->lockRecord(nRecord); !s.isOk()) {
    lockFailed(s);  // the fields are written all the same: the lock is usually still held
  }
  Status written = Gather();
  if (Status c = source_->commit(); !c.isOk() && written.isOk()) written = c;
  source_->unlockRecord();
  if (!written.isOk()) {
    ui_.messageBox({source_->alias(), written.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  }
  if (!aFieldWasChanged().empty() || mode != 'E') source_->notifyChange(mode == 'E' ? USR_EDIT : USR_NEW, nRecord);
  lSave = true;
  SetModus('A');
  EnableEdit();
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    finishForClose(param);
    return;
  }
  source_->goTo(nRecord);
  Scatter();
}

void QD_EDITDLG::cancel(int64_t param, bool saved) {
  bool wasEditing = lEdit();
  if (wasEditing) source_->unlockRecord();
  lSave = saved;
  if (param == kCloseAfter || param == kCloseAndRepeat) {
    SetModus('A');
    finishForClose(param);
    return;
  }
  if (!wasEditing) return;
  // Back to the record shown before the edit, as it is stored.
  nRecord = recordBeforeEdit_;
  source_->goTo(nRecord);
  SetModus('A');
  EnableEdit();
  Scatter();
}

void QD_EDITDLG::askDelete() {
  if (!source_->canDelete() || source_->atEnd() || nRecord <= 0) {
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

void QD_EDITDLG::deleteConfirmed() {
  SetModus('A');
  if (Status s = source_->lockRecord(nRecord); !s.isOk()) {
    lockFailed(s);
    return;
  }
  Status s = source_->deleteRecord(nRecord);
  if (s.isOk()) s = source_->commit();
  source_->unlockRecord();
  if (!s.isOk()) {
    ui_.messageBox({source_->alias(), s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  source_->notifyChange(USR_DEL, nRecord);
  nRecord = source_->recordAfterDelete(nRecord);
  if (nRecord > 0) source_->goTo(nRecord);
  Scatter();
}

void QD_EDITDLG::gotoRecord(int64_t param) {
  int64_t record = param & 0xFFFFFFFF;
  if (!source_->goTo(record)) return;
  nRecord = record;
  Scatter();
}

void QD_EDITDLG::finishForClose(int64_t param) { CloseForClosing(static_cast<int>(param)); }

}  // namespace zev::fw
