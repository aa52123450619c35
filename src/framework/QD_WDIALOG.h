// The base dialog: a modeless window registered with the application object,
// made of the controls its Declare() lists, driven by handler methods, with
// controls bound to record fields by getter and setter callbacks.
//
// A dialog is a class:
//
//   class PERSON : public QD_EDITDLG {
//    public:
//     PERSON(QD_APP& app, ...) : QD_EDITDLG(app, "PERSON") { SetCaptionText("Person"); }
//     void Declare(DialogLayout& d) override { ...controls and their arrangement... }
//     void OnInitDialog() override {
//       Bind(1103, "VNAME");                    // shows and saves a field
//       AddControl(1120, nullptr, [this](int64_t) { return Value(Summe()); }, nullptr, 1);
//       QD_EDITDLG::OnInitDialog();             // shows the record, applies the enabling
//     }
//     bool BeforeAction(int code, int64_t) override { return code != USR_SAVE || Checks(); }
//   };
//
// Getters return the value to show; the framework formats it for the control
// (Scatter). Setters receive the control's value at save time (Gather) and
// usually write it with SaveField, which converts by the field's type and
// records what changed (aFieldWasChanged).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "framework/Control.h"
#include "framework/DialogLayout.h"
#include "framework/DialogObserver.h"
#include "framework/KeyStroke.h"
#include "framework/MessageTarget.h"
#include "framework/Messages.h"
#include "framework/RecordFields.h"
#include "framework/Ui.h"
#include "framework/Value.h"
#include "framework/WindowPlacement.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {

class QD_APP;
class QD_BROWSE;
class QD_MASKED;
struct BrowseColumn;


using Getter = std::function<Value(int64_t nRecord)>;
using Setter = std::function<Status(int64_t nRecord, const Value& value)>;

// Editability flags of bound controls (AddControl's nFlag).
inline constexpr int kNeverEditable = 1;   // display only
inline constexpr int kAlwaysEditable = 2;
inline constexpr int kEditInEditModes = 3; // E, N, D (the default)
inline constexpr int kEditWhileViewing = 4;  // search fields, lists

// One entry of aFieldWasChanged: a field whose stored value a save changed.
struct FieldChange {
  std::string field;
  Value oldValue;
  Value newValue;
  friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

class QD_WDIALOG : public MessageTarget {
 public:
  QD_WDIALOG(QD_APP& app, std::string cDlgName, QD_WDIALOG* parent = nullptr);
  ~QD_WDIALOG() override;
  QD_WDIALOG(const QD_WDIALOG&) = delete;
  QD_WDIALOG& operator=(const QD_WDIALOG&) = delete;

  // --- Identity ------------------------------------------------------------
  HWND hwnd() const { return hwnd_; }
  const std::string& cDlgName() const { return cDlgName_; }
  QD_WDIALOG* oParent() const { return parent_; }
  // 0 = any dialog, 1 = record-editing dialog with a table.
  virtual int nDlgType() const { return 0; }
  QD_APP& app() { return app_; }
  Ui& ui();
  // Name under which the placement is stored (default: the dialog name).
  std::string cIniEntry;
  // The person may resize the window (its size is remembered too).
  bool lResizable = false;
  // A sub-dialog that must not run beside its opener: the opener is disabled
  // while it is open and enabled and focused again when it closes.
  bool lDisableParent = false;
  // Closing by the close button or Escape is not allowed.
  bool lNoCancel = false;

  // --- Life --------------------------------------------------------------
  // Declares the controls, checks their ids, registers the dialog and runs
  // OnInitDialog. Called by QD_APP::Open.
  Status Create();
  void Show();
  // Closes with result 1.
  void Ok();
  // Posts the cancel command (id 2); result 0.
  void Cancel();
  // Destroys the window: OnDestroy, placement saved, unregistered.
  void Destroy();
  bool lDestroyed() const { return destroyed_; }
  int Result() const { return result_; }
  bool IsEnabled() const { return enabled_; }
  void EnableDialog(bool enabled);

  // --- Handlers (override) ------------------------------------------------
  // Runs before the controls are declared; a failure stops the creation
  // (the dialog tells the person itself).
  virtual Status BeforeCreate() { return Status::ok(); }
  // The controls and their arrangement.
  virtual void Declare(DialogLayout& layout) = 0;
  // Binds controls (AddControl, Bind) and sets the dialog up; the framework's
  // version shows the bound values and applies the enabling.
  virtual void OnInitDialog();
  // Buttons, menu commands, control notifications (EN_CHANGE, ...). The
  // framework's version handles OK, Cancel and the page tabs.
  virtual void OnCommand(int id, int notifyCode);
  // Called first for every message; a value ends the processing. Overrides
  // call the framework's version for everything they do not handle.
  virtual std::optional<int64_t> HandleMessage(int msg, int64_t wParam, int64_t lParam);
  virtual void OnDestroy() {}
  virtual void OnActivate(bool active) {}
  virtual void OnTimer(int id) {}
  // The focus moved from one control to another (0: none).
  virtual void OnFocusChange(int fromId, int toId) {}
  // The close button or Escape.
  virtual void OnCloseRequest();
  // A record command; a plain dialog honours only the closing ones.
  virtual std::optional<int64_t> OnDlgAction(int code, int64_t param);

  std::optional<int64_t> Dispatch(int msg, int64_t wParam, int64_t lParam) override;

  // --- Controls ------------------------------------------------------------
  const DialogLayout& Layout() const { return *layout_; }
  Control& Ctl(int id);
  Control* FindCtl(int id);
  const Control* FindCtl(int id) const;
  // Control ids in declaration order (which is also the tab order).
  const std::vector<int>& ControlIds() const { return order_; }
  // Creates a control (the layout does this; dialogs rarely need it).
  Control& AddDeclaredControl(int id, ControlKind kind, int page);
  // Turns an edit into a masked edit (QD_MASKED():New on the edit).
  QD_MASKED& NewMasked(int id, const Value& xValue, std::string_view cPicture);
  QD_MASKED* Masked(int id);
  // Makes the browse grid of list control `id` over a work area (see
  // QD_BROWSE); nullptr when the dialog has no such list ("Browser Id ...
  // gibt es nicht!").
  QD_BROWSE* NewBrowse(int id, xbase::WorkArea* area, std::vector<BrowseColumn> columns, std::string name,
                       int64_t startRecord = 0, int flags = 0, int options = 0, int linesPerRow = 1);
  QD_BROWSE* Browse(int id);
  // The grids of the dialog, in declaration order (aBrowseObj).
  std::vector<QD_BROWSE*> aBrowseObj();

  std::string GetText(int id) const;
  void SetText(int id, std::string_view text);
  void SetLabel(int id, std::string label);
  void Enable(int id, bool enabled);
  void ShowCtl(int id, bool visible);
  void SetReadOnly(int id, bool readOnly);
  void SetCheck(int id, bool checked);
  bool IsChecked(int id) const;
  void SetItems(int id, std::vector<std::string> items);
  void SetCurSel(int id, int index);
  int CurSel(int id) const;
  void SetTextColour(int id, Colour c);
  void SetLabelColour(int id, Colour c);
  void SetFocus(int id);
  int FocusedId() const { return focus_; }
  // Moves the focus to the next (or previous) control that takes it.
  void FocusNext(bool backwards = false);
  // Controls listed here are never shown.
  void _Set_aHiddenCtrls(std::vector<int> ids);

  // Pages.
  int ActivePage() const { return activePage_; }
  void SetActivePage(int pageId);
  // Tabs are enabled only while viewing (lEnableTabs).
  bool lEnableTabs = true;

  // Caption: the dialog's own text plus the mode suffix.
  void SetCaptionText(std::string text);
  const std::string& cCaptionText() const { return caption_; }
  std::string Caption() const;

  // --- Bound controls --------------------------------------------------------
  // Binds control nId: masked the control's masked edit (or nullptr), the
  // getter and setter (either may be empty), the editability flag and, for
  // plain edits that may be typed into, the most characters.
  void AddControl(int nId, QD_MASKED* masked, Getter bGet, Setter bSet, int nFlag = kEditInEditModes,
                  int nWidth = 0);
  // A control that only takes part in the enabling.
  void AddControl(int nId, int nFlag);
  // The usual binding: shows field `field` of the record and saves the
  // control's value into it with SaveField.
  void Bind(int nId, std::string field, int nFlag = kEditInEditModes);
  // Changes the flags of bound controls and applies the enabling to them.
  void Set_NewEditFlag(const std::vector<int>& ids, int nFlag);
  bool IsBound(int nId) const;

  // The record storage SaveField and Bind use.
  void SetRecordFields(RecordFields* fields) { fields_ = fields; }
  RecordFields* Fields() const { return fields_; }
  // Where the field of a bound control lives and which record it shows
  // (tabbed dialogs whose pages show other tables answer per page).
  virtual RecordFields* FieldsOf(int id) const { return fields_; }
  virtual int64_t RecordOf(int id) const { return nRecord; }
  int64_t nRecord = 0;

  // Shows the record nRecord in all bound controls (or those listed; an
  // entry that is a page id or 0 selects all controls of that page).
  void Scatter(const std::vector<int>& ids = {});
  // Saves every bound control through its setter. Controls bound to fields
  // are checked first: a value the field cannot take is reported and nothing
  // is written.
  Status Gather(const std::vector<int>& only = {});
  // The check Gather starts with: every control bound to a field holds a
  // value the field can take; the first that does not is reported, focused
  // and returned.
  Status CheckGather(const std::vector<int>& only = {});
  // Writes a value into a field of the record storage, converted by the
  // field's type; true when the stored value changed.
  zev::Result<bool> SaveField(int64_t record, const Value& value, std::string_view field);
  const std::vector<FieldChange>& aFieldWasChanged() const { return changes_; }
  // Whether the person changed a control since the last Scatter.
  bool lChanged() const;
  // Applies the enabling rules to all (or the given) bound controls.
  void EnableEdit(const std::vector<int>& ids = {});

  // --- Modes ---------------------------------------------------------------
  char cModus() const { return modus_; }
  char cOldModus() const { return oldModus_; }
  bool lEdit() const { return modus_ != 'A'; }
  void SetModus(char modus);
  void SetOldModus(char modus) { oldModus_ = modus; }

  // --- Timers and incremental search ------------------------------------
  void SetTimer(int id, int intervalMs);
  void KillTimer(int id);
  // The search callback of an edit: called with the text and the last key
  // once the person stopped typing for `waitSeconds` (0: the program-wide
  // seek delay). Message WM_SEEKNOW to the dialog runs it at once.
  using SeekCallback = std::function<void(const std::string& text, int id, int key)>;
  void SeekControl(int nId, SeekCallback bSeek, double waitSeconds = 0);
  static void SETSEEKWAITTIME(double seconds);
  static double SeekWaitTime();

  // --- Input from the window ----------------------------------------------
  // The window layer reports what the person does; the model changes, posts
  // the notifications and tells the window what to show.
  void UserSetText(int id, std::string_view text);
  KeyOutcome UserKey(int id, const KeyStroke& key);
  bool UserPaste(int id, std::string_view text);
  void UserCaret(int id, size_t caret, std::optional<size_t> anchor = std::nullopt);
  void UserDoubleClick(int id, size_t pos);
  void UserSetCheck(int id, bool checked);
  void UserSelect(int id, int index);
  void UserClick(int id);
  void UserFocus(int id);
  void UserPage(int pageId);
  void UserClose();
  // The right mouse button at a screen position (x, y).
  virtual void UserContextMenu(int x, int y) {}
  // Caret of a text control (masked and memo edits), for the window.
  size_t Caret(int id) const;
  std::optional<size_t> Anchor(int id) const;

  // --- Window ------------------------------------------------------------
  void AddObserver(DialogObserver* o);
  void RemoveObserver(DialogObserver* o);
  // The window's placement: restored when it opens, saved when it closes.
  Rect SetWnd(int width, int height, const Rect& screen, std::optional<Rect> parent = std::nullopt);
  Status GetWnd();
  void NoteGeometry(const Rect& r) { geometry_ = r; }
  int DefaultButton() const;

 protected:
  void NotifyControl(int id);
  void NotifyCaption();
  // Posts a notification of a control to this dialog.
  void PostCommand(int id, int notifyCode);
  // Whether a bound control may be typed into in the current mode.
  bool Editable(int flag) const;
  // Destroys the dialog for a close: with kCloseAndRepeat the main window's
  // close request goes on.
  void CloseForClosing(int param);
  // Called before OnDestroy: what the framework releases (record locks).
  virtual void ReleaseOnDestroy() {}
  // Called before all controls are shown (a full Scatter).
  virtual void BeforeScatter() {}
  // A page became the active one (before the enabling is applied).
  virtual void PageActivated(int pageId) {}
  // The flag a control was bound with, or 0.
  int BoundFlag(int id) const;
  // Runs a masked edit's completion before its value is read.
  void FinishFocusedEntry();
  // The value of a control as its setter receives it.
  Value ControlValue(const Control& c) const;

  QD_APP& app_;
  Ui& ui_;

 private:
  struct Bound {
    int id;
    Getter get;
    Setter set;
    QD_MASKED* masked;
    int flag;
    int width;
    std::string field;  // set by Bind: checked before Gather writes
  };
  struct Seek {
    SeekCallback callback;
    double wait;
    int elapsedMs = 0;
    int lastKey = 0;
  };

  void applyValue(Control& c, const Bound& b, const Value& v);
  void changedByUser(Control& c);
  void focusMoved(int to);
  bool takesFocus(const Control& c) const;
  void seekKey(int id, int key);
  Bound* bound(int id);

  std::string cDlgName_;
  QD_WDIALOG* parent_;
  HWND hwnd_ = kNoWindow;
  std::unique_ptr<DialogLayout> layout_;
  std::map<int, Control> controls_;
  std::vector<int> order_;
  std::vector<int> declaredTwice_;
  std::vector<Bound> bound_;
  std::vector<int> hidden_;
  std::vector<FieldChange> changes_;
  std::vector<DialogObserver*> observers_;
  std::map<int, Seek> seeks_;
  RecordFields* fields_ = nullptr;
  std::string caption_;
  char modus_ = 'A';
  char oldModus_ = 'A';
  int focus_ = 0;
  int activePage_ = 0;
  bool destroyed_ = false;
  bool created_ = false;
  bool enabled_ = true;
  bool scattering_ = false;
  int result_ = 0;
  std::optional<Rect> geometry_;
};

}  // namespace zev::fw
