#include "framework/QD_WDIALOG.h"

#include <algorithm>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/BrowseColumn.h"
#include "framework/FieldText.h"
#include "framework/FrameworkTexts.h"
#include "framework/QD_APP.h"
#include "framework/QD_BROWSE.h"
#include "framework/QD_MASKED.h"
#include "framework/QD_MEMOEDIT.h"
#include "framework/QD_PROGRESS.h"
#include "framework/Utf32.h"

namespace zev::fw {
namespace {

constexpr int kSeekTimerBase = 0x10000;  // seek timers: this + control id
constexpr int kSeekTickMs = 65;
double gSeekWait = 0.3;

std::string cutToChars(std::string_view text, int n) {
  std::u32string t = toU32(text);
  if (n > 0 && t.size() > static_cast<size_t>(n)) t.resize(n);
  return toUtf8(t);
}

bool isPageId(int id) { return id > 0 && id % 1000 == 0; }

}  // namespace

QD_WDIALOG::QD_WDIALOG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent)
    : cIniEntry(cDlgName), app_(app), ui_(app.ui()), cDlgName_(std::move(cDlgName)), parent_(parent) {}

QD_WDIALOG::~QD_WDIALOG() {
  // Windows still showing a dialog that goes away without Destroy() (the
  // application object ends) let go of it.
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->closing();
}

Ui& QD_WDIALOG::ui() { return ui_; }

// ---------------------------------------------------------------------------
// Life

Status QD_WDIALOG::Create() {
  if (parent_ && !app_.ISOBJWINDOW(parent_->hwnd())) {
    std::string text = "CreateDialog für " + cDlgName_ + " abgebrochen, weil das Parentfenster nicht gültig ist.";
    app_.QD_ERRLOG(text);
    return Status::invalid(text);
  }
  ZEV_RETURN_IF_ERROR(BeforeCreate());
  layout_ = std::make_unique<DialogLayout>(*this);
  Declare(*layout_);
  if (controls_.empty()) {
    ui_.messageBox({T2(208), T2(212) + cDlgName_, Buttons::Ok, MessageIcon::Stop, 0});
    app_.QD_ERRLOG("Fehler in CreateDialog() von WDIALOG, Rückgabewert für hwnd==0",
                   "vermutlich ein Problem in den Resourcen, " + cDlgName_ + ", Behebung: Resourcen ueberpruefen");
    return Status::notFound(T2(212) + cDlgName_);
  }
  // CheckIDS: ids declared twice are reported to the developer with the
  // next free id.
  int highest = 0;
  for (int id : order_) highest = std::max(highest, id);
  for (int id : declaredTwice_) {
    ui_.messageBox({cDlgName_, T2(209) + std::to_string(id), Buttons::Ok, MessageIcon::Exclamation, 0});
    ui_.messageBox({cDlgName_, T2(207) + std::to_string(highest + 1), Buttons::Ok, MessageIcon::Information, 0});
  }
  for (int id : order_) {
    Control& c = controls_.at(id);
    if (c.kind == ControlKind::Page && activePage_ == 0) activePage_ = id;
    if (c.progress) {
      c.progress->onChange = [this, id] { NotifyControl(id); };
      c.progress->idle = [this](int area) { app_.LocalExec(area); };
    }
  }
  hwnd_ = app_.AddDlgHandle(*this);
  created_ = true;
  if (lDisableParent && parent_) parent_->EnableDialog(false);
  OnInitDialog();
  app_.DialogReady(*this);
  return Status::ok();
}

void QD_WDIALOG::Show() {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->showRequested();
}

void QD_WDIALOG::Ok() {
  result_ = 1;
  Destroy();
}

void QD_WDIALOG::Cancel() {
  result_ = 0;
  app_.PostMessage(hwnd_, WM_COMMAND, IDCANCEL, BN_CLICKED);
}

void QD_WDIALOG::Destroy() {
  if (destroyed_ || !created_) return;
  destroyed_ = true;
  ReleaseOnDestroy();
  OnDestroy();
  app_.timers_.killAll(hwnd_);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->closing();
  observers_.clear();
  if (Status s = GetWnd(); !s.isOk()) app_.QD_ERRLOG("Fensterposition von " + cDlgName_ + " nicht gespeichert", s.message());
  if (lDisableParent && parent_ && app_.ISOBJWINDOW(parent_->hwnd())) {
    parent_->EnableDialog(true);
    app_.Activate(parent_->hwnd());
  }
  app_.DeleteDlgHandle(hwnd_);
}

void QD_WDIALOG::EnableDialog(bool enabled) {
  enabled_ = enabled;
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->dialogEnabledChanged(enabled);
}

// ---------------------------------------------------------------------------
// Handlers

void QD_WDIALOG::OnInitDialog() {
  if (!bound_.empty()) Scatter();
  EnableEdit();
}

void QD_WDIALOG::OnCommand(int id, int notifyCode) {
  if (notifyCode != BN_CLICKED) return;
  if (id == IDOK) {
    Ok();
  } else if (id == IDCANCEL) {
    OnCloseRequest();
  } else if (isPageId(id)) {
    const Control* page = FindCtl(id);
    if (page && page->kind == ControlKind::Page && page->enabled && id != activePage_) SetActivePage(id);
  }
}

void QD_WDIALOG::OnCloseRequest() {
  if (lNoCancel) return;
  result_ = 0;
  Destroy();
}

std::optional<int64_t> QD_WDIALOG::OnDlgAction(int code, int64_t param) {
  // A dialog without a table honours only the commands that close it.
  if ((code == USR_SAVE || code == USR_SAVE_OK || code == USR_CANCEL) &&
      (param == kCloseAfter || param == kCloseAndRepeat)) {
    CloseForClosing(static_cast<int>(param));
  }
  return 0;
}

void QD_WDIALOG::CloseForClosing(int param) {
  Destroy();
  if (param == kCloseAndRepeat) app_.RepeatClose();
}

std::optional<int64_t> QD_WDIALOG::Dispatch(int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  return HandleMessage(msg, wParam, lParam);
}

std::optional<int64_t> QD_WDIALOG::HandleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_TIMER: {
      int id = static_cast<int>(wParam);
      if (id >= kSeekTimerBase) {
        auto it = seeks_.find(id - kSeekTimerBase);
        if (it == seeks_.end()) return 0;
        it->second.elapsedMs += kSeekTickMs;
        double wait = it->second.wait > 0 ? it->second.wait : gSeekWait;
        if (it->second.elapsedMs > static_cast<int>(wait * 1000)) {
          KillTimer(id);
          it->second.callback(GetText(it->first), it->first, it->second.lastKey);
        }
        return 0;
      }
      OnTimer(id);
      return 0;
    }
    case WM_ACTIVATE:
      OnActivate(wParam != 0);
      return 0;
    case WM_DLGACTION:
      return OnDlgAction(static_cast<int>(wParam), lParam);
    case WM_EDITMODEQUERY:
      return nDlgType() == 1 && lEdit() ? hwnd_ : 0;
    case WM_NOTIFYCLOSE:
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
    case WM_SEEKNOW: {
      auto it = seeks_.find(static_cast<int>(wParam));
      if (it != seeks_.end()) it->second.callback(GetText(it->first), it->first, 0);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------------------
// Controls

Control& QD_WDIALOG::AddDeclaredControl(int id, ControlKind kind, int page) {
  auto [it, inserted] = controls_.try_emplace(id, id, kind);
  if (!inserted) {
    declaredTwice_.push_back(id);
    return it->second;
  }
  it->second.page = page;
  order_.push_back(id);
  return it->second;
}

Control& QD_WDIALOG::Ctl(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    // A control the dialog does not have: logged for the developer, and a
    // stand-in absorbs whatever the caller does with it.
    app_.QD_ERRLOG("Control-Id gibts nicht " + cDlgName_, std::to_string(id));
    static Control standIn(0, ControlKind::Static);
    standIn = Control(0, ControlKind::Static);
    return standIn;
  }
  return it->second;
}

Control* QD_WDIALOG::FindCtl(int id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

const Control* QD_WDIALOG::FindCtl(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

QD_MASKED& QD_WDIALOG::NewMasked(int id, const Value& xValue, std::string_view cPicture) {
  Control& c = Ctl(id);
  c.masked = std::make_unique<QD_MASKED>(app_.MaskedContextFor(), xValue, cPicture);
  return *c.masked;
}

QD_MASKED* QD_WDIALOG::Masked(int id) {
  Control* c = FindCtl(id);
  return c ? c->masked.get() : nullptr;
}

QD_BROWSE* QD_WDIALOG::NewBrowse(int id, xbase::WorkArea* area, std::vector<BrowseColumn> columns, std::string name,
                                 int64_t startRecord, int flags, int options, int linesPerRow) {
  Control* c = FindCtl(id);
  if (!c || c->kind != ControlKind::Browse) {
    ui_.messageBox({"Fataler Fehler", "Browser Id " + std::to_string(id) + " gibt es nicht!", Buttons::Ok,
                    MessageIcon::Stop, 0});
    return nullptr;
  }
  c->browse = std::make_unique<QD_BROWSE>(*this, id, area, std::move(columns), std::move(name), startRecord, flags,
                                          options, linesPerRow);
  NotifyControl(id);
  return c->browse.get();
}

QD_BROWSE* QD_WDIALOG::Browse(int id) {
  Control* c = FindCtl(id);
  return c ? c->browse.get() : nullptr;
}

std::vector<QD_BROWSE*> QD_WDIALOG::aBrowseObj() {
  std::vector<QD_BROWSE*> out;
  for (int id : order_)
    if (QD_BROWSE* b = controls_.at(id).browse.get()) out.push_back(b);
  return out;
}

std::string QD_WDIALOG::GetText(int id) const {
  const Control* c = FindCtl(id);
  if (!c) return {};
  if (c->masked) return c->masked->Text();
  if (c->kind == ControlKind::ComboBox && !c->editable)
    return c->curSel >= 0 && c->curSel < static_cast<int>(c->items.size()) ? c->items[c->curSel] : std::string();
  return c->text;
}

void QD_WDIALOG::SetText(int id, std::string_view text) {
  Control* c = FindCtl(id);
  if (!c) return;
  if (c->masked) c->masked->SetText(text);
  else if (c->kind == ControlKind::Memo) c->text = QD_MEMOEDIT::Limit(text);
  else c->text = std::string(text);
  NotifyControl(id);
}

void QD_WDIALOG::SetLabel(int id, std::string label) {
  if (Control* c = FindCtl(id)) {
    c->label = std::move(label);
    NotifyControl(id);
  }
}

void QD_WDIALOG::Enable(int id, bool enabled) {
  if (Control* c = FindCtl(id)) {
    c->enabled = enabled;
    NotifyControl(id);
  }
}

void QD_WDIALOG::ShowCtl(int id, bool visible) {
  if (Control* c = FindCtl(id)) {
    c->visible = visible && std::find(hidden_.begin(), hidden_.end(), id) == hidden_.end();
    NotifyControl(id);
  }
}

void QD_WDIALOG::SetReadOnly(int id, bool readOnly) {
  if (Control* c = FindCtl(id)) {
    c->readOnly = readOnly;
    if (c->masked) c->masked->lReadOnly = readOnly;
    NotifyControl(id);
  }
}

void QD_WDIALOG::SetCheck(int id, bool checked) {
  Control* c = FindCtl(id);
  if (!c) return;
  if (checked && c->kind == ControlKind::Radio) {
    for (auto& [otherId, other] : controls_) {
      if (otherId != id && other.kind == ControlKind::Radio && other.radioGroup == c->radioGroup && other.checked) {
        other.checked = false;
        NotifyControl(otherId);
      }
    }
  }
  c->checked = checked;
  NotifyControl(id);
}

bool QD_WDIALOG::IsChecked(int id) const {
  const Control* c = FindCtl(id);
  return c && c->checked;
}

void QD_WDIALOG::SetItems(int id, std::vector<std::string> items) {
  if (Control* c = FindCtl(id)) {
    c->items = std::move(items);
    if (c->curSel >= static_cast<int>(c->items.size())) c->curSel = -1;
    NotifyControl(id);
  }
}

void QD_WDIALOG::SetCurSel(int id, int index) {
  if (Control* c = FindCtl(id)) {
    c->curSel = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
    if (c->editable && c->curSel >= 0) c->text = c->items[c->curSel];
    NotifyControl(id);
  }
}

int QD_WDIALOG::CurSel(int id) const {
  const Control* c = FindCtl(id);
  return c ? c->curSel : -1;
}

void QD_WDIALOG::SetTextColour(int id, Colour colour) {
  if (Control* c = FindCtl(id)) {
    c->textColour = colour;
    NotifyControl(id);
  }
}

void QD_WDIALOG::SetLabelColour(int id, Colour colour) {
  if (Control* c = FindCtl(id)) {
    c->labelColour = colour;
    NotifyControl(id);
  }
}

void QD_WDIALOG::_Set_aHiddenCtrls(std::vector<int> ids) {
  hidden_ = std::move(ids);
  for (int id : hidden_) ShowCtl(id, false);
}

bool QD_WDIALOG::takesFocus(const Control& c) const {
  switch (c.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Page:
    case ControlKind::Progress:
      return false;
    default:
      break;
  }
  return c.visible && c.enabled && c.tabStop && (c.page == 0 || c.page == activePage_);
}

void QD_WDIALOG::SetFocus(int id) {
  Control* c = FindCtl(id);
  if (!c) return;
  if (c->page != 0 && c->page != activePage_) SetActivePage(c->page);
  focusMoved(id);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->focusRequested(id);
}

void QD_WDIALOG::FocusNext(bool backwards) {
  std::vector<int> candidates;
  for (int id : order_)
    if (takesFocus(controls_.at(id))) candidates.push_back(id);
  if (candidates.empty()) return;
  auto it = std::find(candidates.begin(), candidates.end(), focus_);
  size_t i = it == candidates.end() ? 0 : static_cast<size_t>(it - candidates.begin());
  size_t n = candidates.size();
  size_t next = it == candidates.end() ? (backwards ? n - 1 : 0) : (backwards ? (i + n - 1) % n : (i + 1) % n);
  SetFocus(candidates[next]);
}

void QD_WDIALOG::focusMoved(int to) {
  if (to == focus_) return;
  int from = focus_;
  if (Control* c = FindCtl(from); c && c->masked) {
    std::string before = c->masked->Text();
    c->masked->Leave();
    if (c->masked->Text() != before) changedByUser(*c);
    NotifyControl(from);
  }
  focus_ = to;
  if (Control* c = FindCtl(to); c && c->masked) {
    std::string before = c->masked->Text();
    c->masked->Enter();
    if (c->masked->Text() != before) changedByUser(*c);
    NotifyControl(to);
  }
  OnFocusChange(from, to);
}

void QD_WDIALOG::SetActivePage(int pageId) {
  if (pageId == activePage_) return;
  activePage_ = pageId;
  PageActivated(pageId);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->pageChanged(pageId);
  EnableEdit();
}

void QD_WDIALOG::SetCaptionText(std::string text) {
  caption_ = std::move(text);
  NotifyCaption();
}

std::string QD_WDIALOG::Caption() const {
  switch (modus_) {
    case 'E': return caption_ + " : " + T2(201);
    case 'N': return caption_ + " : " + T2(202);
    case 'S': return caption_ + " : " + T2(203);
    case 'R': return caption_ + " : " + T2(204);
    case 'D': return caption_ + ": " + T2(205);
    default: return caption_;
  }
}

void QD_WDIALOG::SetModus(char modus) {
  modus_ = modus;
  NotifyCaption();
}

// ---------------------------------------------------------------------------
// Bound controls

void QD_WDIALOG::AddControl(int nId, QD_MASKED* masked, Getter bGet, Setter bSet, int nFlag, int nWidth) {
  Control* c = FindCtl(nId);
  if (!c) {
    app_.QD_ERRLOG("AddControl(..), Id gibts nicht " + cDlgName_, std::to_string(nId));
    return;
  }
  if (Bound* existing = bound(nId)) {
    *existing = Bound{nId, std::move(bGet), std::move(bSet), masked, nFlag, nWidth, {}};
  } else {
    bound_.push_back({nId, std::move(bGet), std::move(bSet), masked, nFlag, nWidth, {}});
  }
  if (nWidth > 0 && nFlag != kNeverEditable && c->isTextControl() && !c->masked) c->maxLength = nWidth;
}

void QD_WDIALOG::AddControl(int nId, int nFlag) { AddControl(nId, nullptr, nullptr, nullptr, nFlag, 0); }

void QD_WDIALOG::Bind(int nId, std::string field, int nFlag) {
  Control* c = FindCtl(nId);
  if (!c) {
    app_.QD_ERRLOG("AddControl(..), Id gibts nicht " + cDlgName_, std::to_string(nId));
    return;
  }
  int width = 0;
  if (RecordFields* f = FieldsOf(nId)) {
    if (auto spec = f->fieldSpec(field)) {
      if (spec->type == 'C') width = spec->width;
      if (c->masked && spec->type == 'C' && c->masked->GetType() == 'C' && c->masked->MaxLength() == 0)
        c->masked->SetMaxLength(spec->width);
    } else {
      app_.QD_ERRLOG("Bind(..), Feld gibts nicht " + cDlgName_, field + ", Id: " + std::to_string(nId));
    }
  }
  Getter get = [this, field, nId](int64_t record) {
    RecordFields* f = FieldsOf(nId);
    return f ? f->readField(record, field) : Value();
  };
  Setter set = [this, field](int64_t record, const Value& v) { return SaveField(record, v, field).status(); };
  AddControl(nId, c->masked.get(), std::move(get), std::move(set), nFlag, width);
  bound(nId)->field = std::move(field);
}

int QD_WDIALOG::BoundFlag(int id) const {
  for (const auto& b : bound_)
    if (b.id == id) return b.flag;
  return 0;
}

bool QD_WDIALOG::IsBound(int nId) const {
  return std::any_of(bound_.begin(), bound_.end(), [&](const Bound& b) { return b.id == nId; });
}

QD_WDIALOG::Bound* QD_WDIALOG::bound(int id) {
  for (auto& b : bound_)
    if (b.id == id) return &b;
  return nullptr;
}

void QD_WDIALOG::Set_NewEditFlag(const std::vector<int>& ids, int nFlag) {
  std::vector<int> changed;
  for (int id : ids) {
    Bound* b = bound(id);
    if (b && b->flag != nFlag) {
      b->flag = nFlag;
      changed.push_back(id);
    }
  }
  if (!changed.empty()) EnableEdit(changed);
}

bool QD_WDIALOG::Editable(int flag) const {
  return !(flag == kNeverEditable || (flag == kEditInEditModes && !lEdit()) || (flag == kEditWhileViewing && lEdit()));
}

void QD_WDIALOG::EnableEdit(const std::vector<int>& ids) {
  bool all = ids.empty();
  for (const Bound& b : bound_) {
    if (!all && std::find(ids.begin(), ids.end(), b.id) == ids.end()) continue;
    Control& c = controls_.at(b.id);
    bool editable = Editable(b.flag);
    switch (c.kind) {
      case ControlKind::Edit:
      case ControlKind::Memo:
        c.readOnly = !editable;
        c.tabStop = editable;
        if (c.masked) c.masked->lReadOnly = !editable;
        break;
      case ControlKind::Browse:
        // Grids bound for the edit modes are told the edit state; a grid
        // for viewing (search lists) is usable only while viewing.
        if (b.flag == kEditWhileViewing) {
          c.enabled = editable;
          if (c.browse) c.browse->SetEnabled(editable);
        } else if (b.flag != kNeverEditable && c.browse) {
          c.browse->SetEdit(editable);
        }
        break;
      default:
        c.enabled = editable;
        break;
    }
    NotifyControl(b.id);
  }
  if (!all) return;
  // Page tabs: only while viewing may the page be changed.
  for (int id : order_) {
    Control& c = controls_.at(id);
    if (c.kind != ControlKind::Page) continue;
    bool enabled = id == activePage_ || (lEnableTabs && !lEdit());
    if (c.enabled != enabled) {
      c.enabled = enabled;
      NotifyControl(id);
    }
  }
  // The focus goes to the first editable control, or else to the first one
  // that takes the focus and is neither a read-only edit nor a button.
  for (const Bound& b : bound_) {
    const Control& c = controls_.at(b.id);
    if (Editable(b.flag) && takesFocus(c) && !c.readOnly) {
      SetFocus(b.id);
      return;
    }
  }
  if (focus_ != 0) return;
  for (int id : order_) {
    const Control& c = controls_.at(id);
    if (takesFocus(c) && !(c.isTextControl() && c.readOnly) && c.kind != ControlKind::Button &&
        c.kind != ControlKind::BitmapButton) {
      SetFocus(id);
      return;
    }
  }
}

void QD_WDIALOG::applyValue(Control& c, const Bound& b, const Value& v) {
  if (v.isNil()) return;  // the getter set the control itself
  switch (c.kind) {
    case ControlKind::Edit:
      if (c.masked) c.masked->SetValue(v);
      else c.text = displayText(v);
      break;
    case ControlKind::Memo:
      c.text = QD_MEMOEDIT::Limit(displayText(v));
      c.caret = 0;
      break;
    case ControlKind::Static:
      c.text = displayText(v);
      break;
    case ControlKind::ComboBox:
      if (v.isNumber()) {
        int i = static_cast<int>(v.number().rescaled(0).units());
        c.curSel = i >= 0 && i < static_cast<int>(c.items.size()) ? i : -1;
      } else {
        std::string t = displayText(v);
        c.curSel = -1;
        for (size_t i = 0; i < c.items.size(); ++i)
          if (trim(c.items[i]) == trim(t)) c.curSel = static_cast<int>(i);
        if (c.editable) c.text = t;
      }
      break;
    case ControlKind::CheckBox:
    case ControlKind::Radio:
      c.checked = v.isLogical() ? v.logical() : displayText(v) == "J" || toUpperAscii(trim(displayText(v))) == "T";
      break;
    default:
      break;
  }
}

void QD_WDIALOG::Scatter(const std::vector<int>& ids) {
  if (ids.empty()) BeforeScatter();
  scattering_ = true;
  for (const Bound& b : bound_) {
    Control& c = controls_.at(b.id);
    if (!ids.empty()) {
      bool listed = std::any_of(ids.begin(), ids.end(), [&](int e) {
        return e == b.id || (e == 0 && c.page == 0) || (isPageId(e) && c.page == e);
      });
      if (!listed) continue;
    }
    if (b.get) applyValue(c, b, b.get(RecordOf(b.id)));
    c.modified = false;
    if (c.masked) c.masked->ClearModified();
    NotifyControl(b.id);
  }
  scattering_ = false;
}

Value QD_WDIALOG::ControlValue(const Control& c) const {
  switch (c.kind) {
    case ControlKind::Edit:
      return c.masked ? c.masked->GetValue() : Value(c.text);
    case ControlKind::ComboBox:
      if (c.editable) return Value(c.text);
      return Value(c.curSel >= 0 && c.curSel < static_cast<int>(c.items.size()) ? c.items[c.curSel] : std::string());
    case ControlKind::CheckBox:
    case ControlKind::Radio:
      return Value(c.checked);
    default:
      return Value(c.text);
  }
}

void QD_WDIALOG::FinishFocusedEntry() {
  Control* c = FindCtl(focus_);
  if (!c || !c->masked) return;
  std::string before = c->masked->Text();
  c->masked->FinishEntry();
  if (c->masked->Text() != before) {
    changedByUser(*c);
    NotifyControl(c->id);
  }
}

Status QD_WDIALOG::CheckGather(const std::vector<int>& only) {
  FinishFocusedEntry();
  int year = app_.CurrentYear();
  for (const Bound& b : bound_) {
    if (!only.empty() && std::find(only.begin(), only.end(), b.id) == only.end()) continue;
    RecordFields* fields = FieldsOf(b.id);
    if (!b.set || b.field.empty() || !fields) continue;
    auto spec = fields->fieldSpec(b.field);
    Status problem;
    if (!spec) problem = Status::notFound("Feld " + b.field + " gibt es nicht.");
    else if (auto v = toFieldValue(ControlValue(controls_.at(b.id)), *spec, year, toUpperAscii(b.field)); !v)
      problem = v.status();
    if (!problem.isOk()) {
      ui_.messageBox({T2(208), problem.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      SetFocus(b.id);
      return problem;
    }
  }
  return Status::ok();
}

Status QD_WDIALOG::Gather(const std::vector<int>& only) {
  changes_.clear();
  ZEV_RETURN_IF_ERROR(CheckGather(only));
  auto selected = [&](const Bound& b) {
    return only.empty() || std::find(only.begin(), only.end(), b.id) != only.end();
  };
  Status first;
  for (const Bound& b : bound_) {
    if (!selected(b) || !b.set) continue;
    Status s = b.set(nRecord, ControlValue(controls_.at(b.id)));
    if (!s.isOk() && first.isOk()) first = s;
  }
  if (!first.isOk()) {
    app_.QD_ERRLOG("Fehler in der Method GATHER() in QD_EDITDLG: " + cDlgName_, first.message());
    ui_.messageBox({T2(208), first.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  }
  return first;
}

zev::Result<bool> QD_WDIALOG::SaveField(int64_t record, const Value& value, std::string_view field) {
  if (!fields_) return Status::invalid("Kein Datensatz für das Feld " + std::string(field) + ".");
  std::string name = toUpperAscii(field);
  auto spec = fields_->fieldSpec(field);
  if (!spec) return Status::notFound("Feld " + name + " gibt es nicht.");
  auto converted = toFieldValue(value, *spec, app_.CurrentYear(), name);
  if (!converted) return converted.status();
  if (converted->isNil()) return false;
  Value old = fields_->readField(record, field);
  if (sameFieldValue(old, *converted)) return false;
  ZEV_RETURN_IF_ERROR(fields_->writeField(record, field, *converted));
  changes_.push_back({name, old, *converted});
  return true;
}

bool QD_WDIALOG::lChanged() const {
  for (const auto& [id, c] : controls_)
    if (c.modified) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Timers and search

void QD_WDIALOG::SetTimer(int id, int intervalMs) { app_.SetTimer(hwnd_, id, intervalMs); }
void QD_WDIALOG::KillTimer(int id) { app_.KillTimer(hwnd_, id); }

void QD_WDIALOG::SeekControl(int nId, SeekCallback bSeek, double waitSeconds) {
  // Set-up errors are the developer's: shown in English, as the framework
  // always has.
  const Control* c = FindCtl(nId);
  std::string problem;
  if (!c) problem = "Listseek-Element " + std::to_string(nId) + " not found!";
  else if (c->kind == ControlKind::ComboBox && !c->editable)
    problem = "Seek-Combobox " + std::to_string(nId) + " has not an Edit-Child!";
  else if (c->kind != ControlKind::Edit && c->kind != ControlKind::ComboBox)
    problem = "Seek-Element " + std::to_string(nId) + " is not an Editelement! (" + c->label + ")";
  else if (!bSeek)
    problem = "Seek-Block for Id" + std::to_string(nId) + " missing!";
  if (!problem.empty()) {
    ui_.messageBox({"Error", problem, Buttons::Ok, MessageIcon::Stop, 0});
    return;
  }
  seeks_[nId] = Seek{std::move(bSeek), waitSeconds};
}

void QD_WDIALOG::SETSEEKWAITTIME(double seconds) { gSeekWait = std::clamp(seconds, 0.1, 2.0); }
double QD_WDIALOG::SeekWaitTime() { return gSeekWait; }

void QD_WDIALOG::seekKey(int id, int key) {
  auto it = seeks_.find(id);
  if (it == seeks_.end()) return;
  if (scattering_ && modus_ == 'N') return;  // showing a new record: no search
  it->second.elapsedMs = 0;
  it->second.lastKey = key;
  SetTimer(kSeekTimerBase + id, kSeekTickMs);
}

// ---------------------------------------------------------------------------
// Input from the window

void QD_WDIALOG::changedByUser(Control& c) {
  c.modified = true;
  PostCommand(c.id, EN_CHANGE);
}

void QD_WDIALOG::PostCommand(int id, int notifyCode) { app_.PostMessage(hwnd_, WM_COMMAND, id, notifyCode); }

void QD_WDIALOG::UserSetText(int id, std::string_view text) {
  Control* c = FindCtl(id);
  if (!c) return;
  if (c->readOnly || !c->enabled || !enabled_) {
    NotifyControl(id);  // the window shows the model's text again
    return;
  }
  std::string t = c->kind == ControlKind::Memo ? QD_MEMOEDIT::Limit(text) : std::string(text);
  if (c->maxLength > 0) t = cutToChars(t, c->maxLength);
  if (c->masked) {
    if (t == c->masked->Text()) return;
    c->masked->SetText(t);
  } else {
    if (t == c->text) return;
    c->text = t;
  }
  changedByUser(*c);
  seekKey(id, 0);
  NotifyControl(id);
}

KeyOutcome QD_WDIALOG::UserKey(int id, const KeyStroke& key) {
  Control* c = FindCtl(id);
  if (!c || !c->masked || !enabled_) return KeyOutcome::Refused;
  std::string before = c->masked->Text();
  KeyOutcome outcome = c->masked->Key(key);
  switch (outcome) {
    case KeyOutcome::Handled:
      if (c->masked->Text() != before) {
        changedByUser(*c);
        seekKey(id, key.key == Key::Char ? static_cast<int>(key.ch) : 0);
      }
      NotifyControl(id);
      break;
    case KeyOutcome::PressDefault:
      if (int def = DefaultButton()) UserClick(def);
      break;
    case KeyOutcome::PressCancel:
      if (FindCtl(IDCANCEL)) UserClick(IDCANCEL);
      else UserClose();
      break;
    case KeyOutcome::FocusNext:
    case KeyOutcome::FocusPrevious:
      FocusNext(outcome == KeyOutcome::FocusPrevious);
      break;
    case KeyOutcome::Refused:
      NotifyControl(id);
      break;
  }
  return outcome;
}

bool QD_WDIALOG::UserPaste(int id, std::string_view text) {
  Control* c = FindCtl(id);
  if (!c || !enabled_) return false;
  if (!c->masked) {
    UserSetText(id, c->text + std::string(text));
    return true;
  }
  std::string before = c->masked->Text();
  bool ok = c->masked->_Paste(text);
  if (ok && c->masked->Text() != before) changedByUser(*c);
  NotifyControl(id);
  return ok;
}

void QD_WDIALOG::UserCaret(int id, size_t caret, std::optional<size_t> anchor) {
  Control* c = FindCtl(id);
  if (!c) return;
  if (c->masked) {
    c->masked->SetCaret(caret, anchor);
    return;
  }
  c->caret = caret;
  if (c->memo) {
    auto p = QD_MEMOEDIT::Position(toU32(c->text), caret);
    if (int line = c->memo->LineCounter()) SetText(line, std::to_string(p.line));
    if (int col = c->memo->ColumnCounter()) SetText(col, std::to_string(p.column));
  }
}

size_t QD_WDIALOG::Caret(int id) const {
  const Control* c = FindCtl(id);
  if (!c) return 0;
  return c->masked ? c->masked->Caret() : c->caret;
}

std::optional<size_t> QD_WDIALOG::Anchor(int id) const {
  const Control* c = FindCtl(id);
  if (!c || !c->masked) return std::nullopt;
  return c->masked->Anchor();
}

void QD_WDIALOG::UserDoubleClick(int id, size_t pos) {
  Control* c = FindCtl(id);
  if (!c) return;
  std::optional<SafeLink> link;
  if (c->masked) {
    link = c->masked->DoubleClick(pos);
    NotifyControl(id);
  } else if (c->kind == ControlKind::Memo || c->kind == ControlKind::Edit) {
    link = QD_MEMOEDIT::DoubleClick(toU32(c->text), pos);
  }
  if (link) ui_.openLink(*link);
}

void QD_WDIALOG::UserSetCheck(int id, bool checked) {
  Control* c = FindCtl(id);
  if (!c || !c->enabled || !enabled_) {
    NotifyControl(id);
    return;
  }
  if (c->checked == checked) return;
  SetCheck(id, checked);
  c->modified = true;
  PostCommand(id, BN_CLICKED);
}

void QD_WDIALOG::UserSelect(int id, int index) {
  Control* c = FindCtl(id);
  if (!c || !c->enabled || !enabled_) {
    NotifyControl(id);
    return;
  }
  if (c->curSel == index) return;
  SetCurSel(id, index);
  c->modified = true;
  PostCommand(id, CBN_SELCHANGE);
}

void QD_WDIALOG::UserClick(int id) {
  const Control* c = FindCtl(id);
  if (!c || !c->enabled || !c->visible || !enabled_) return;
  PostCommand(id, BN_CLICKED);
}

void QD_WDIALOG::UserFocus(int id) {
  if (FindCtl(id)) focusMoved(id);
}

void QD_WDIALOG::UserPage(int pageId) {
  // At once, so that a tab the dialog refuses snaps back before it is drawn.
  app_.SendMessage(hwnd_, WM_COMMAND, pageId, BN_CLICKED);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->pageChanged(activePage_);
}

void QD_WDIALOG::UserClose() { app_.SendMessage(hwnd_, WM_NOTIFYCLOSE); }

// ---------------------------------------------------------------------------
// Window

void QD_WDIALOG::AddObserver(DialogObserver* o) { observers_.push_back(o); }

void QD_WDIALOG::RemoveObserver(DialogObserver* o) { std::erase(observers_, o); }

void QD_WDIALOG::NotifyControl(int id) {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->controlChanged(id);
}

void QD_WDIALOG::NotifyCaption() {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->captionChanged();
}

int QD_WDIALOG::DefaultButton() const {
  for (int id : order_)
    if (controls_.at(id).isDefault) return id;
  return 0;
}

Rect QD_WDIALOG::SetWnd(int width, int height, const Rect& screen, std::optional<Rect> parent) {
  if (!parent && parent_ && parent_->geometry_) parent = parent_->geometry_;
  Rect r = WindowPlacement::restoreDialog(app_.settings(), cIniEntry, width, height, lResizable, parent, screen);
  geometry_ = r;
  return r;
}

Status QD_WDIALOG::GetWnd() {
  if (!geometry_) return Status::ok();
  return WindowPlacement::saveDialog(app_.settings(), cIniEntry, *geometry_, lResizable);
}

}  // namespace zev::fw
