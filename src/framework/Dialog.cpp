#include "framework/Dialog.h"

#include <algorithm>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/Application.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"
#include "framework/FieldText.h"
#include "framework/FrameworkTexts.h"
#include "framework/MaskedField.h"
#include "framework/MemoField.h"
#include "framework/ChartModel.h"
#include "framework/ProgressBar.h"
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

Dialog::Dialog(Application& app, std::string cDlgName, Dialog* parent)
    : cIniEntry(cDlgName), app_(app), ui_(app.ui()), cDlgName_(std::move(cDlgName)), parent_(parent) {}

Dialog::~Dialog() {
  // Windows still showing a dialog that goes away without destroy() (the
  // application object ends) let go of it.
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->closing();
}

Ui& Dialog::ui() { return ui_; }

// ---------------------------------------------------------------------------
// Life

Status Dialog::create() {
  if (parent_ && !app_.hasWindow(parent_->hwnd())) {
    std::string text = "CreateDialog für " + cDlgName_ + " abgebrochen, weil das Parentfenster nicht gültig ist.";
    app_.logError(text);
    return Status::invalid(text);
  }
  ZEV_RETURN_IF_ERROR(beforeCreate());
  layout_ = std::make_unique<DialogLayout>(*this);
  declare(*layout_);
  if (controls_.empty()) {
    ui_.messageBox({frameworkText(kTextError), frameworkText(kTextTemplateNotFound) + cDlgName_, Buttons::Ok, MessageIcon::Stop, 0});
    app_.logError("Fehler in CreateDialog() von WDIALOG, Rückgabewert für hwnd==0",
                   "vermutlich ein Problem in den Resourcen, " + cDlgName_ + ", Behebung: Resourcen ueberpruefen");
    return Status::notFound(frameworkText(kTextTemplateNotFound) + cDlgName_);
  }
  // CheckIDS: ids declared twice are reported to the developer with the
  // next free id.
  int highest = 0;
  for (int id : order_) highest = std::max(highest, id);
  for (int id : declaredTwice_) {
    ui_.messageBox({cDlgName_, frameworkText(kTextDuplicateId) + std::to_string(id), Buttons::Ok, MessageIcon::Exclamation, 0});
    ui_.messageBox({cDlgName_, frameworkText(kTextNextFreeId) + std::to_string(highest + 1), Buttons::Ok, MessageIcon::Information, 0});
  }
  for (int id : order_) {
    Control& c = controls_.at(id);
    if (c.kind == ControlKind::Page && activePage_ == 0) activePage_ = id;
    if (c.progress) {
      c.progress->onChange = [this, id] { notifyControl(id); };
      c.progress->idle = [this](int area) { app_.localExec(area); };
    }
    if (c.chart) c.chart->onChange = [this, id] { notifyControl(id); };
  }
  hwnd_ = app_.addDialogHandle(*this);
  created_ = true;
  if (lDisableParent && parent_) parent_->enableDialog(false);
  onInitDialog();
  app_.dialogReady(*this);
  return Status::ok();
}

void Dialog::show() {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->showRequested();
}

void Dialog::ok() {
  result_ = 1;
  destroy();
}

void Dialog::cancel() {
  result_ = 0;
  app_.postMessage(hwnd_, WM_COMMAND, IDCANCEL, BN_CLICKED);
}

void Dialog::destroy() {
  if (destroyed_ || !created_) return;
  destroyed_ = true;
  releaseOnDestroy();
  onDestroy();
  app_.timers_.killAll(hwnd_);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->closing();
  observers_.clear();
  if (Status s = getWnd(); !s.isOk()) app_.logError("Fensterposition von " + cDlgName_ + " nicht gespeichert", s.message());
  if (lDisableParent && parent_ && app_.hasWindow(parent_->hwnd())) {
    parent_->enableDialog(true);
    app_.activate(parent_->hwnd());
  }
  app_.removeDialogHandle(hwnd_);
}

void Dialog::enableDialog(bool enabled) {
  enabled_ = enabled;
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->dialogEnabledChanged(enabled);
}

// ---------------------------------------------------------------------------
// Handlers

void Dialog::onInitDialog() {
  if (!bound_.empty()) scatter();
  enableEdit();
}

void Dialog::onCommand(int id, int notifyCode) {
  if (notifyCode != BN_CLICKED) return;
  if (id == IDOK) {
    ok();
  } else if (id == IDCANCEL) {
    onCloseRequest();
  } else if (isPageId(id)) {
    const Control* page = findControl(id);
    if (page && page->kind == ControlKind::Page && page->enabled && id != activePage_) setActivePage(id);
  }
}

void Dialog::onCloseRequest() {
  if (lNoCancel) return;
  result_ = 0;
  destroy();
}

std::optional<int64_t> Dialog::onDlgAction(int code, int64_t param) {
  // A dialog without a table honours only the commands that close it.
  if ((code == USR_SAVE || code == USR_SAVE_OK || code == USR_CANCEL) &&
      (param == kCloseAfter || param == kCloseAndRepeat)) {
    closeForClosing(static_cast<int>(param));
  }
  return 0;
}

void Dialog::closeForClosing(int param) {
  destroy();
  if (param == kCloseAndRepeat) app_.repeatClose();
}

std::optional<int64_t> Dialog::dispatch(int msg, int64_t wParam, int64_t lParam) {
  if (destroyed_) return std::nullopt;
  return handleMessage(msg, wParam, lParam);
}

std::optional<int64_t> Dialog::handleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      commandByReturn_ = id == returnPressed_ && id != 0;
      if (commandByReturn_) returnPressed_ = 0;
      onCommand(id, static_cast<int>(lParam));
      commandByReturn_ = false;
      return 0;
    }
    case WM_TIMER: {
      int id = static_cast<int>(wParam);
      if (id >= kSeekTimerBase) {
        auto it = seeks_.find(id - kSeekTimerBase);
        if (it == seeks_.end()) return 0;
        it->second.elapsedMs += kSeekTickMs;
        double wait = it->second.wait > 0 ? it->second.wait : gSeekWait;
        if (it->second.elapsedMs > static_cast<int>(wait * 1000)) {
          killTimer(id);
          it->second.callback(getText(it->first), it->first, it->second.lastKey);
        }
        return 0;
      }
      onTimer(id);
      return 0;
    }
    case WM_ACTIVATE:
      onActivate(wParam != 0);
      return 0;
    case WM_DLGACTION:
      return onDlgAction(static_cast<int>(wParam), lParam);
    case WM_EDITMODEQUERY:
      return dialogType() == 1 && isEditing() ? hwnd_ : 0;
    case WM_NOTIFYCLOSE:
    case WM_CLOSE:
      onCloseRequest();
      return 0;
    case WM_SEEKNOW: {
      auto it = seeks_.find(static_cast<int>(wParam));
      if (it != seeks_.end()) it->second.callback(getText(it->first), it->first, 0);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------------------
// Controls

Control& Dialog::addDeclaredControl(int id, ControlKind kind, int page) {
  auto [it, inserted] = controls_.try_emplace(id, id, kind);
  if (!inserted) {
    declaredTwice_.push_back(id);
    return it->second;
  }
  it->second.page = page;
  order_.push_back(id);
  return it->second;
}

Control& Dialog::control(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    // A control the dialog does not have: logged for the developer, and a
    // stand-in absorbs whatever the caller does with it.
    app_.logError("Control-Id gibts nicht " + cDlgName_, std::to_string(id));
    static Control standIn(0, ControlKind::Static);
    standIn = Control(0, ControlKind::Static);
    return standIn;
  }
  return it->second;
}

Control* Dialog::findControl(int id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

const Control* Dialog::findControl(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

MaskedField& Dialog::newMasked(int id, const Value& xValue, std::string_view cPicture) {
  Control& c = control(id);
  c.masked = std::make_unique<MaskedField>(app_.maskedContextFor(), xValue, cPicture);
  return *c.masked;
}

MaskedField* Dialog::masked(int id) {
  Control* c = findControl(id);
  return c ? c->masked.get() : nullptr;
}

BrowseGrid* Dialog::newBrowse(int id, xbase::WorkArea* area, std::vector<BrowseColumn> columns, std::string name,
                                 int64_t startRecord, int flags, int options, int linesPerRow) {
  Control* c = findControl(id);
  if (!c || c->kind != ControlKind::Browse) {
    ui_.messageBox({"Fataler Fehler", "Browser Id " + std::to_string(id) + " gibt es nicht!", Buttons::Ok,
                    MessageIcon::Stop, 0});
    return nullptr;
  }
  c->browse = std::make_unique<BrowseGrid>(*this, id, area, std::move(columns), std::move(name), startRecord, flags,
                                          options, linesPerRow);
  notifyControl(id);
  return c->browse.get();
}

BrowseGrid* Dialog::browse(int id) {
  Control* c = findControl(id);
  return c ? c->browse.get() : nullptr;
}

std::vector<BrowseGrid*> Dialog::grids() {
  std::vector<BrowseGrid*> out;
  for (int id : order_)
    if (BrowseGrid* b = controls_.at(id).browse.get()) out.push_back(b);
  return out;
}

std::string Dialog::getText(int id) const {
  const Control* c = findControl(id);
  if (!c) return {};
  if (c->masked) return c->masked->text();
  if (c->kind == ControlKind::ComboBox && !c->editable)
    return c->curSel >= 0 && c->curSel < static_cast<int>(c->items.size()) ? c->items[c->curSel] : std::string();
  return c->text;
}

void Dialog::setText(int id, std::string_view text) {
  Control* c = findControl(id);
  if (!c) return;
  if (c->masked) c->masked->setText(text);
  else if (c->kind == ControlKind::Memo) c->text = MemoField::limit(text);
  else c->text = std::string(text);
  notifyControl(id);
}

void Dialog::setLabel(int id, std::string label) {
  if (Control* c = findControl(id)) {
    c->label = std::move(label);
    notifyControl(id);
  }
}

void Dialog::enable(int id, bool enabled) {
  if (Control* c = findControl(id)) {
    c->enabled = enabled;
    notifyControl(id);
  }
}

void Dialog::showControl(int id, bool visible) {
  if (Control* c = findControl(id)) {
    c->visible = visible && std::find(hidden_.begin(), hidden_.end(), id) == hidden_.end();
    notifyControl(id);
  }
}

void Dialog::setReadOnly(int id, bool readOnly) {
  if (Control* c = findControl(id)) {
    c->readOnly = readOnly;
    if (c->masked) c->masked->lReadOnly = readOnly;
    notifyControl(id);
  }
}

void Dialog::setCheck(int id, bool checked) {
  Control* c = findControl(id);
  if (!c) return;
  if (checked && c->kind == ControlKind::Radio) {
    for (auto& [otherId, other] : controls_) {
      if (otherId != id && other.kind == ControlKind::Radio && other.radioGroup == c->radioGroup && other.checked) {
        other.checked = false;
        notifyControl(otherId);
      }
    }
  }
  c->checked = checked;
  notifyControl(id);
}

bool Dialog::isChecked(int id) const {
  const Control* c = findControl(id);
  return c && c->checked;
}

void Dialog::setItems(int id, std::vector<std::string> items) {
  if (Control* c = findControl(id)) {
    c->items = std::move(items);
    if (c->curSel >= static_cast<int>(c->items.size())) c->curSel = -1;
    notifyControl(id);
  }
}

void Dialog::setCurSel(int id, int index) {
  if (Control* c = findControl(id)) {
    c->curSel = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
    if (c->editable && c->curSel >= 0) c->text = c->items[c->curSel];
    notifyControl(id);
  }
}

int Dialog::curSel(int id) const {
  const Control* c = findControl(id);
  return c ? c->curSel : -1;
}

void Dialog::setTextColour(int id, Colour colour) {
  if (Control* c = findControl(id)) {
    c->textColour = colour;
    notifyControl(id);
  }
}

void Dialog::setLabelColour(int id, Colour colour) {
  if (Control* c = findControl(id)) {
    c->labelColour = colour;
    notifyControl(id);
  }
}

void Dialog::setHiddenControls(std::vector<int> ids) {
  hidden_ = std::move(ids);
  for (int id : hidden_) showControl(id, false);
}

bool Dialog::takesFocus(const Control& c) const {
  switch (c.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Page:
    case ControlKind::Progress:
    case ControlKind::Chart:
      return false;
    default:
      break;
  }
  return c.visible && c.enabled && c.tabStop && (c.page == 0 || c.page == activePage_);
}

void Dialog::setFocus(int id) {
  Control* c = findControl(id);
  if (!c) return;
  if (c->page != 0 && c->page != activePage_) setActivePage(c->page);
  focusMoved(id);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->focusRequested(id);
}

void Dialog::focusNext(bool backwards) {
  std::vector<int> candidates;
  for (int id : order_)
    if (takesFocus(controls_.at(id))) candidates.push_back(id);
  if (candidates.empty()) return;
  auto it = std::find(candidates.begin(), candidates.end(), focus_);
  size_t i = it == candidates.end() ? 0 : static_cast<size_t>(it - candidates.begin());
  size_t n = candidates.size();
  size_t next = it == candidates.end() ? (backwards ? n - 1 : 0) : (backwards ? (i + n - 1) % n : (i + 1) % n);
  setFocus(candidates[next]);
}

void Dialog::focusMoved(int to) {
  if (to == focus_) return;
  int from = focus_;
  if (Control* c = findControl(from); c && c->masked) {
    std::string before = c->masked->text();
    c->masked->leave();
    if (c->masked->text() != before) changedByUser(*c);
    notifyControl(from);
  }
  focus_ = to;
  if (Control* c = findControl(to); c && c->masked) {
    std::string before = c->masked->text();
    c->masked->enter();
    if (c->masked->text() != before) changedByUser(*c);
    notifyControl(to);
  }
  onFocusChange(from, to);
}

void Dialog::setActivePage(int pageId) {
  if (pageId == activePage_) return;
  activePage_ = pageId;
  pageActivated(pageId);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->pageChanged(pageId);
  enableEdit();
}

void Dialog::setCaptionText(std::string text) {
  caption_ = std::move(text);
  notifyCaption();
}

std::string Dialog::caption() const {
  switch (modus_) {
    case kModeEdit: return caption_ + " : " + frameworkText(kTextModeEdit);
    case kModeNew: return caption_ + " : " + frameworkText(kTextModeNew);
    case kModeSaveQuestion: return caption_ + " : " + frameworkText(kTextSaveQuestion);
    case kModeDeleteQuestion: return caption_ + " : " + frameworkText(kTextDeleteQuestion);
    case kModeCopy: return caption_ + ": " + frameworkText(kTextModeCopy);
    default: return caption_;
  }
}

void Dialog::setMode(char modus) {
  modus_ = modus;
  notifyCaption();
}

// ---------------------------------------------------------------------------
// Bound controls

void Dialog::addControl(int nId, MaskedField* masked, Getter bGet, Setter bSet, int nFlag, int nWidth) {
  Control* c = findControl(nId);
  if (!c) {
    app_.logError("AddControl(..), Id gibts nicht " + cDlgName_, std::to_string(nId));
    return;
  }
  if (Bound* existing = bound(nId)) {
    *existing = Bound{nId, std::move(bGet), std::move(bSet), masked, nFlag, nWidth, {}};
  } else {
    bound_.push_back({nId, std::move(bGet), std::move(bSet), masked, nFlag, nWidth, {}});
  }
  if (nWidth > 0 && nFlag != kNeverEditable && c->isTextControl() && !c->masked) c->maxLength = nWidth;
}

void Dialog::addControl(int nId, int nFlag) { addControl(nId, nullptr, nullptr, nullptr, nFlag, 0); }

void Dialog::bind(int nId, std::string field, int nFlag) {
  Control* c = findControl(nId);
  if (!c) {
    app_.logError("AddControl(..), Id gibts nicht " + cDlgName_, std::to_string(nId));
    return;
  }
  int width = 0;
  if (RecordFields* f = fieldsOf(nId)) {
    if (auto spec = f->fieldSpec(field)) {
      if (spec->type == 'C') width = spec->width;
      if (c->masked && spec->type == 'C' && c->masked->fieldType() == 'C' && c->masked->maxLength() == 0)
        c->masked->setMaxLength(spec->width);
    } else {
      app_.logError("Bind(..), Feld gibts nicht " + cDlgName_, field + ", Id: " + std::to_string(nId));
    }
  }
  Getter get = [this, field, nId](int64_t record) {
    RecordFields* f = fieldsOf(nId);
    return f ? f->readField(record, field) : Value();
  };
  Setter set = [this, field](int64_t record, const Value& v) { return saveField(record, v, field).status(); };
  addControl(nId, c->masked.get(), std::move(get), std::move(set), nFlag, width);
  bound(nId)->field = std::move(field);
}

int Dialog::boundFlag(int id) const {
  for (const auto& b : bound_)
    if (b.id == id) return b.flag;
  return 0;
}

bool Dialog::isBound(int nId) const {
  return std::any_of(bound_.begin(), bound_.end(), [&](const Bound& b) { return b.id == nId; });
}

Dialog::Bound* Dialog::bound(int id) {
  for (auto& b : bound_)
    if (b.id == id) return &b;
  return nullptr;
}

void Dialog::setEditFlag(const std::vector<int>& ids, int nFlag) {
  std::vector<int> changed;
  for (int id : ids) {
    Bound* b = bound(id);
    if (b && b->flag != nFlag) {
      b->flag = nFlag;
      changed.push_back(id);
    }
  }
  if (!changed.empty()) enableEdit(changed);
}

bool Dialog::editable(int flag) const {
  return !(flag == kNeverEditable || (flag == kEditInEditModes && !isEditing()) || (flag == kEditWhileViewing && isEditing()));
}

void Dialog::enableEdit(const std::vector<int>& ids) {
  bool all = ids.empty();
  for (const Bound& b : bound_) {
    if (!all && std::find(ids.begin(), ids.end(), b.id) == ids.end()) continue;
    Control& c = controls_.at(b.id);
    bool mayEdit = editable(b.flag);
    switch (c.kind) {
      case ControlKind::Edit:
      case ControlKind::Memo:
        c.readOnly = !mayEdit;
        c.tabStop = mayEdit;
        if (c.masked) c.masked->lReadOnly = !mayEdit;
        break;
      case ControlKind::Browse:
        // Grids bound for the edit modes are told the edit state; a grid
        // for viewing (search lists) is usable only while viewing.
        if (b.flag == kEditWhileViewing) {
          c.enabled = mayEdit;
          if (c.browse) c.browse->setEnabled(mayEdit);
        } else if (b.flag != kNeverEditable && c.browse) {
          c.browse->setEdit(mayEdit);
        }
        break;
      default:
        c.enabled = mayEdit;
        break;
    }
    notifyControl(b.id);
  }
  if (!all) return;
  // Page tabs: only while viewing may the page be changed.
  for (int id : order_) {
    Control& c = controls_.at(id);
    if (c.kind != ControlKind::Page) continue;
    bool enabled = id == activePage_ || (lEnableTabs && !isEditing());
    if (c.enabled != enabled) {
      c.enabled = enabled;
      notifyControl(id);
    }
  }
  // The focus goes to the first editable control, or else to the first one
  // that takes the focus and is neither a read-only edit nor a button.
  for (const Bound& b : bound_) {
    const Control& c = controls_.at(b.id);
    if (editable(b.flag) && takesFocus(c) && !c.readOnly) {
      setFocus(b.id);
      return;
    }
  }
  if (focus_ != 0) return;
  for (int id : order_) {
    const Control& c = controls_.at(id);
    if (takesFocus(c) && !(c.isTextControl() && c.readOnly) && c.kind != ControlKind::Button &&
        c.kind != ControlKind::BitmapButton) {
      setFocus(id);
      return;
    }
  }
}

void Dialog::applyValue(Control& c, const Bound& b, const Value& v) {
  if (v.isNil()) return;  // the getter set the control itself
  switch (c.kind) {
    case ControlKind::Edit:
      if (c.masked) c.masked->setValue(v);
      else c.text = displayText(v);
      break;
    case ControlKind::Memo:
      c.text = MemoField::limit(displayText(v));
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

void Dialog::scatter(const std::vector<int>& ids) {
  if (ids.empty()) beforeScatter();
  scattering_ = true;
  for (const Bound& b : bound_) {
    Control& c = controls_.at(b.id);
    if (!ids.empty()) {
      bool listed = std::any_of(ids.begin(), ids.end(), [&](int e) {
        return e == b.id || (e == 0 && c.page == 0) || (isPageId(e) && c.page == e);
      });
      if (!listed) continue;
    }
    if (b.get) applyValue(c, b, b.get(recordOf(b.id)));
    c.modified = false;
    if (c.masked) c.masked->clearModified();
    notifyControl(b.id);
  }
  scattering_ = false;
}

Value Dialog::controlValue(const Control& c) const {
  switch (c.kind) {
    case ControlKind::Edit:
      return c.masked ? c.masked->getValue() : Value(c.text);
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

void Dialog::finishFocusedEntry() {
  Control* c = findControl(focus_);
  if (!c || !c->masked) return;
  std::string before = c->masked->text();
  c->masked->finishEntry();
  if (c->masked->text() != before) {
    changedByUser(*c);
    notifyControl(c->id);
  }
}

int Dialog::refuseEntriesThatAreNoDate(const std::vector<int>& only) {
  for (const Bound& b : bound_) {
    if (!only.empty() && std::find(only.begin(), only.end(), b.id) == only.end()) continue;
    auto c = controls_.find(b.id);
    if (c == controls_.end() || !c->second.masked || !c->second.masked->refuseNoDate()) continue;
    if (c->second.page) setActivePage(c->second.page);
    setFocus(b.id);
    return b.id;
  }
  return 0;
}

Status Dialog::checkGather(const std::vector<int>& only) {
  // A date that cannot be taken keeps the dialog in its mode at the field;
  // the stored date stays as it was.
  if (refuseEntriesThatAreNoDate(only)) return Status::invalid("Kein gültiges Datum.");
  finishFocusedEntry();
  int year = app_.currentYear();
  for (const Bound& b : bound_) {
    if (!only.empty() && std::find(only.begin(), only.end(), b.id) == only.end()) continue;
    RecordFields* fields = fieldsOf(b.id);
    if (!b.set || b.field.empty() || !fields) continue;
    auto spec = fields->fieldSpec(b.field);
    Status problem;
    if (!spec) problem = Status::notFound("Feld " + b.field + " gibt es nicht.");
    else if (auto v = toFieldValue(controlValue(controls_.at(b.id)), *spec, year, toUpperAscii(b.field)); !v)
      problem = v.status();
    if (!problem.isOk()) {
      ui_.messageBox({frameworkText(kTextError), problem.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(b.id);
      return problem;
    }
  }
  return Status::ok();
}

Status Dialog::gather(const std::vector<int>& only) {
  changes_.clear();
  ZEV_RETURN_IF_ERROR(checkGather(only));
  auto selected = [&](const Bound& b) {
    return only.empty() || std::find(only.begin(), only.end(), b.id) != only.end();
  };
  Status first;
  for (const Bound& b : bound_) {
    if (!selected(b) || !b.set) continue;
    Status s = b.set(nRecord, controlValue(controls_.at(b.id)));
    if (!s.isOk() && first.isOk()) first = s;
  }
  if (!first.isOk()) {
    app_.logError("Fehler in der Method GATHER() in QD_EDITDLG: " + cDlgName_, first.message());
    ui_.messageBox({frameworkText(kTextError), first.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  }
  return first;
}

zev::Result<bool> Dialog::saveField(int64_t record, const Value& value, std::string_view field) {
  if (!fields_) return Status::invalid("Kein Datensatz für das Feld " + std::string(field) + ".");
  std::string name = toUpperAscii(field);
  auto spec = fields_->fieldSpec(field);
  if (!spec) return Status::notFound("Feld " + name + " gibt es nicht.");
  auto converted = toFieldValue(value, *spec, app_.currentYear(), name);
  if (!converted) return converted.status();
  if (converted->isNil()) return false;
  Value old = fields_->readField(record, field);
  if (sameFieldValue(old, *converted)) return false;
  ZEV_RETURN_IF_ERROR(fields_->writeField(record, field, *converted));
  changes_.push_back({name, old, *converted});
  return true;
}

bool Dialog::isChanged() const {
  for (const auto& [id, c] : controls_)
    if (c.modified) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Timers and search

void Dialog::setTimer(int id, int intervalMs) { app_.setTimer(hwnd_, id, intervalMs); }
void Dialog::killTimer(int id) { app_.killTimer(hwnd_, id); }

void Dialog::seekControl(int nId, SeekCallback bSeek, double waitSeconds) {
  // Set-up errors are the developer's: shown in English, as the framework
  // always has.
  const Control* c = findControl(nId);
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

void Dialog::setSeekWaitTime(double seconds) { gSeekWait = std::clamp(seconds, 0.1, 2.0); }
double Dialog::seekWaitTime() { return gSeekWait; }

void Dialog::seekKey(int id, int key) {
  auto it = seeks_.find(id);
  if (it == seeks_.end()) return;
  if (scattering_ && modus_ == kModeNew) return;  // showing a new record: no search
  it->second.elapsedMs = 0;
  it->second.lastKey = key;
  setTimer(kSeekTimerBase + id, kSeekTickMs);
}

// ---------------------------------------------------------------------------
// Input from the window

void Dialog::changedByUser(Control& c) {
  c.modified = true;
  postCommand(c.id, EN_CHANGE);
}

void Dialog::postCommand(int id, int notifyCode) { app_.postMessage(hwnd_, WM_COMMAND, id, notifyCode); }

void Dialog::userSetText(int id, std::string_view text) {
  Control* c = findControl(id);
  if (!c) return;
  if (c->readOnly || !c->enabled || !enabled_) {
    notifyControl(id);  // the window shows the model's text again
    return;
  }
  std::string t = c->kind == ControlKind::Memo ? MemoField::limit(text) : std::string(text);
  if (c->maxLength > 0) t = cutToChars(t, c->maxLength);
  if (c->masked) {
    if (t == c->masked->text()) return;
    c->masked->setText(t);
  } else {
    if (t == c->text) return;
    c->text = t;
  }
  changedByUser(*c);
  seekKey(id, 0);
  notifyControl(id);
}

KeyOutcome Dialog::userKey(int id, const KeyStroke& key) {
  Control* c = findControl(id);
  if (!c || !c->masked || !enabled_) return KeyOutcome::Refused;
  std::string before = c->masked->text();
  KeyOutcome outcome = c->masked->key(key);
  switch (outcome) {
    case KeyOutcome::Handled:
      if (c->masked->text() != before && !acceptsTypedEntry(id)) {
        (void)c->masked->key(KeyStroke::of(Key::Undo));
        notifyControl(id);
        return KeyOutcome::Refused;
      }
      if (c->masked->text() != before) {
        changedByUser(*c);
        seekKey(id, key.key == Key::Char ? static_cast<int>(key.ch) : 0);
      }
      notifyControl(id);
      break;
    case KeyOutcome::PressDefault:
      userPressDefault();
      break;
    case KeyOutcome::PressCancel:
      if (findControl(IDCANCEL)) userClick(IDCANCEL);
      else userClose();
      break;
    case KeyOutcome::FocusNext:
    case KeyOutcome::FocusPrevious:
      focusNext(outcome == KeyOutcome::FocusPrevious);
      break;
    case KeyOutcome::Refused:
      notifyControl(id);
      onKeyRefused(id, key);
      break;
  }
  return outcome;
}

bool Dialog::userPaste(int id, std::string_view text) {
  Control* c = findControl(id);
  if (!c || !enabled_) return false;
  if (!c->masked) {
    userSetText(id, c->text + std::string(text));
    return true;
  }
  std::string before = c->masked->text();
  bool ok = c->masked->paste(text);
  if (ok && c->masked->text() != before) changedByUser(*c);
  notifyControl(id);
  return ok;
}

void Dialog::userCaret(int id, size_t caret, std::optional<size_t> anchor) {
  Control* c = findControl(id);
  if (!c) return;
  if (c->masked) {
    c->masked->setCaret(caret, anchor);
    return;
  }
  c->caret = caret;
  if (c->memo) {
    auto p = MemoField::position(toU32(c->text), caret);
    if (int line = c->memo->lineCounter()) setText(line, std::to_string(p.line));
    if (int col = c->memo->columnCounter()) setText(col, std::to_string(p.column));
  }
}

size_t Dialog::caret(int id) const {
  const Control* c = findControl(id);
  if (!c) return 0;
  return c->masked ? c->masked->caret() : c->caret;
}

std::optional<size_t> Dialog::anchor(int id) const {
  const Control* c = findControl(id);
  if (!c || !c->masked) return std::nullopt;
  return c->masked->anchor();
}

void Dialog::userDoubleClick(int id, size_t pos) {
  Control* c = findControl(id);
  if (!c) return;
  std::optional<SafeLink> link;
  if (c->masked) {
    link = c->masked->doubleClick(pos);
    notifyControl(id);
  } else if (c->kind == ControlKind::Memo || c->kind == ControlKind::Edit) {
    link = MemoField::doubleClick(toU32(c->text), pos);
  }
  if (link) ui_.openLink(*link);
}

void Dialog::userSetCheck(int id, bool checked) {
  Control* c = findControl(id);
  if (!c || !c->enabled || !enabled_) {
    notifyControl(id);
    return;
  }
  if (c->checked == checked) return;
  setCheck(id, checked);
  c->modified = true;
  postCommand(id, BN_CLICKED);
}

void Dialog::userSelect(int id, int index) {
  Control* c = findControl(id);
  if (!c || !c->enabled || !enabled_) {
    notifyControl(id);
    return;
  }
  if (c->curSel == index) return;
  setCurSel(id, index);
  c->modified = true;
  postCommand(id, CBN_SELCHANGE);
}

void Dialog::userClick(int id) {
  const Control* c = findControl(id);
  if (!c || !c->enabled || !c->visible || !enabled_) return;
  postCommand(id, BN_CLICKED);
}

void Dialog::userPressDefault() {
  const int def = defaultButton();
  const Control* c = def ? findControl(def) : nullptr;
  if (!c || !c->enabled || !c->visible || !enabled_) return;
  returnPressed_ = def;
  postCommand(def, BN_CLICKED);
}

void Dialog::userFocus(int id) {
  if (findControl(id)) focusMoved(id);
}

void Dialog::userPage(int pageId) {
  // At once, so that a tab the dialog refuses snaps back before it is drawn.
  app_.sendMessage(hwnd_, WM_COMMAND, pageId, BN_CLICKED);
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->pageChanged(activePage_);
}

void Dialog::userClose() { app_.sendMessage(hwnd_, WM_NOTIFYCLOSE); }

// ---------------------------------------------------------------------------
// Window

void Dialog::addObserver(DialogObserver* o) { observers_.push_back(o); }

void Dialog::removeObserver(DialogObserver* o) { std::erase(observers_, o); }

void Dialog::notifyControl(int id) {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->controlChanged(id);
}

void Dialog::notifyCaption() {
  for (auto* o : std::vector<DialogObserver*>(observers_)) o->captionChanged();
}

int Dialog::defaultButton() const {
  for (int id : order_)
    if (controls_.at(id).isDefault) return id;
  return 0;
}

Rect Dialog::setWnd(int width, int height, const Rect& screen, std::optional<Rect> parent) {
  if (!parent && parent_ && parent_->geometry_) parent = parent_->geometry_;
  Rect r = WindowPlacement::restoreDialog(app_.settings(), cIniEntry, width, height, lResizable, parent, screen);
  // A sub-window (a lookup, a detail of another dialog) opens centred on the
  // window it belongs to, wherever that stands now.
  if (parent_ && parent) {
    r.x = parent->x + (parent->width - r.width) / 2;
    r.y = parent->y + (parent->height - r.height) / 2;
    r = WindowPlacement::keepOnScreen(r, screen);
  }
  geometry_ = r;
  return r;
}

Status Dialog::getWnd() {
  if (!geometry_) return Status::ok();
  return WindowPlacement::saveDialog(app_.settings(), cIniEntry, *geometry_, lResizable);
}

}  // namespace zev::fw
