// Class QD_WDIALOG, the base dialog: a modeless window registered with the application object,
// made of the controls its declare() lists, driven by handler methods, with
// controls bound to record fields by getter and setter callbacks.
//
// A dialog is a class:
//
//   class PersonDialog : public EditDialog {
//    public:
//     PersonDialog(Application& app, ...) : EditDialog(app, "PERSON") { setCaptionText("Person"); }
//     void declare(DialogLayout& d) override { ...controls and their arrangement... }
//     void onInitDialog() override {
//       bind(1103, "VNAME");                    // shows and saves a field
//       addControl(1120, nullptr, [this](int64_t) { return Value(Summe()); }, nullptr, 1);
//       EditDialog::onInitDialog();             // shows the record, applies the enabling
//     }
//     bool beforeAction(int code, int64_t) override { return code != USR_SAVE || Checks(); }
//   };
//
// Getters return the value to show; the framework formats it for the control
// (scatter). Setters receive the control's value at save time (gather) and
// usually write it with saveField, which converts by the field's type and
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
#include "framework/DialogMode.h"
#include "framework/DialogObserver.h"
#include "framework/KeyStroke.h"
#include "framework/Messages.h"
#include "framework/MessageTarget.h"
#include "framework/RecordFields.h"
#include "framework/Ui.h"
#include "framework/Value.h"
#include "framework/WindowPlacement.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::fw {

class Application;
class BrowseGrid;
class MaskedField;
struct BrowseColumn;


using Getter = std::function<Value(int64_t nRecord)>;
using Setter = std::function<Status(int64_t nRecord, const Value& value)>;

// Editability flags of bound controls (addControl's nFlag).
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

class Dialog : public MessageTarget {
 public:
  Dialog(Application& app, std::string cDlgName, Dialog* parent = nullptr);
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // --- Identity ------------------------------------------------------------
  HWND hwnd() const { return hwnd_; }
  const std::string& dialogName() const { return cDlgName_; }
  Dialog* parentDialog() const { return parent_; }
  // 0 = any dialog, 1 = record-editing dialog with a table.
  virtual int dialogType() const { return 0; }
  Application& app() { return app_; }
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
  // onInitDialog. Called by Application::open.
  Status create();
  void show();
  // Closes with result 1.
  void ok();
  // Posts the cancel command (id 2); result 0.
  void cancel();
  // Destroys the window: onDestroy, placement saved, unregistered.
  void destroy();
  bool isDestroyed() const { return destroyed_; }
  int result() const { return result_; }
  bool isEnabled() const { return enabled_; }
  void enableDialog(bool enabled);

  // --- Handlers (override) ------------------------------------------------
  // Runs before the controls are declared; a failure stops the creation
  // (the dialog tells the person itself).
  virtual Status beforeCreate() { return Status::ok(); }
  // The controls and their arrangement.
  virtual void declare(DialogLayout& layout) = 0;
  // Binds controls (addControl, bind) and sets the dialog up; the framework's
  // version shows the bound values and applies the enabling.
  virtual void onInitDialog();
  // Buttons, menu commands, control notifications (EN_CHANGE, ...). The
  // framework's version handles OK, Cancel and the page tabs.
  virtual void onCommand(int id, int notifyCode);
  // Called first for every message; a value ends the processing. Overrides
  // call the framework's version for everything they do not handle.
  virtual std::optional<int64_t> handleMessage(int msg, int64_t wParam, int64_t lParam);
  virtual void onDestroy() {}
  virtual void onActivate(bool active) {}
  virtual void onTimer(int id) {}
  // The focus moved from one control to another (0: none).
  virtual void onFocusChange(int fromId, int toId) {}
  // A key the masked entry `id` refused (a digit that does not fit, a
  // character the picture does not take).
  virtual void onKeyRefused(int id, const KeyStroke& key) {}
  // Whether the entry `id` may keep what a key just typed into it; false
  // takes the key back (the dialog tells the person why).
  virtual bool acceptsTypedEntry(int id) { return true; }
  // The close button or Escape.
  virtual void onCloseRequest();
  // A record command; a plain dialog honours only the closing ones.
  virtual std::optional<int64_t> onDlgAction(int code, int64_t param);

  std::optional<int64_t> dispatch(int msg, int64_t wParam, int64_t lParam) override;

  // --- Controls ------------------------------------------------------------
  const DialogLayout& layout() const { return *layout_; }
  Control& control(int id);
  Control* findControl(int id);
  const Control* findControl(int id) const;
  // Control ids in declaration order (which is also the tab order).
  const std::vector<int>& controlIds() const { return order_; }
  // Creates a control (the layout does this; dialogs rarely need it).
  Control& addDeclaredControl(int id, ControlKind kind, int page);
  // Turns an edit into a masked edit (MaskedField():New on the edit).
  MaskedField& newMasked(int id, const Value& xValue, std::string_view cPicture);
  MaskedField* masked(int id);
  // Makes the browse grid of list control `id` over a work area (see
  // BrowseGrid); nullptr when the dialog has no such list ("Browser Id ...
  // gibt es nicht!").
  BrowseGrid* newBrowse(int id, xbase::WorkArea* area, std::vector<BrowseColumn> columns, std::string name,
                       int64_t startRecord = 0, int flags = 0, int options = 0, int linesPerRow = 1);
  BrowseGrid* browse(int id);
  // The grids of the dialog, in declaration order (aBrowseObj).
  std::vector<BrowseGrid*> grids();

  std::string getText(int id) const;
  void setText(int id, std::string_view text);
  void setLabel(int id, std::string label);
  void enable(int id, bool enabled);
  void showControl(int id, bool visible);
  void setReadOnly(int id, bool readOnly);
  void setCheck(int id, bool checked);
  bool isChecked(int id) const;
  void setItems(int id, std::vector<std::string> items);
  void setCurSel(int id, int index);
  int curSel(int id) const;
  void setTextColour(int id, Colour c);
  void setLabelColour(int id, Colour c);
  void setFocus(int id);
  int focusedId() const { return focus_; }
  // Moves the focus to the next (or previous) control that takes it.
  void focusNext(bool backwards = false);
  // Controls listed here are never shown.
  void setHiddenControls(std::vector<int> ids);

  // Pages.
  int activePage() const { return activePage_; }
  void setActivePage(int pageId);
  // Tabs are enabled only while viewing (lEnableTabs).
  bool lEnableTabs = true;

  // Caption: the dialog's own text plus the mode suffix.
  void setCaptionText(std::string text);
  const std::string& captionText() const { return caption_; }
  std::string caption() const;

  // --- Bound controls --------------------------------------------------------
  // Binds control nId: masked the control's masked edit (or nullptr), the
  // getter and setter (either may be empty), the editability flag and, for
  // plain edits that may be typed into, the most characters.
  void addControl(int nId, MaskedField* masked, Getter bGet, Setter bSet, int nFlag = kEditInEditModes,
                  int nWidth = 0);
  // A control that only takes part in the enabling.
  void addControl(int nId, int nFlag);
  // The usual binding: shows field `field` of the record and saves the
  // control's value into it with saveField.
  void bind(int nId, std::string field, int nFlag = kEditInEditModes);
  // Changes the flags of bound controls and applies the enabling to them.
  void setEditFlag(const std::vector<int>& ids, int nFlag);
  bool isBound(int nId) const;

  // The record storage saveField and bind use.
  void setRecordFields(RecordFields* fields) { fields_ = fields; }
  RecordFields* fields() const { return fields_; }
  // Where the field of a bound control lives and which record it shows
  // (tabbed dialogs whose pages show other tables answer per page).
  virtual RecordFields* fieldsOf(int id) const { return fields_; }
  virtual int64_t recordOf(int id) const { return nRecord; }
  int64_t nRecord = 0;

  // Shows the record nRecord in all bound controls (or those listed; an
  // entry that is a page id or 0 selects all controls of that page).
  void scatter(const std::vector<int>& ids = {});
  // Saves every bound control through its setter. Controls bound to fields
  // are checked first: a value the field cannot take is reported and nothing
  // is written.
  Status gather(const std::vector<int>& only = {});
  // The check gather starts with: every control bound to a field holds a
  // value the field can take; the first that does not is reported, focused
  // and returned.
  Status checkGather(const std::vector<int>& only = {});
  // The first bound entry (of `only`, or all) holding a text that is no
  // date: reported, its page shown and focused; 0 when there is none.
  int refuseEntriesThatAreNoDate(const std::vector<int>& only = {});
  // Writes a value into a field of the record storage, converted by the
  // field's type; true when the stored value changed.
  zev::Result<bool> saveField(int64_t record, const Value& value, std::string_view field);
  const std::vector<FieldChange>& changedFields() const { return changes_; }
  // Whether the person changed a control since the last scatter.
  bool isChanged() const;
  // Applies the enabling rules to all (or the given) bound controls.
  void enableEdit(const std::vector<int>& ids = {});

  // --- Modes ---------------------------------------------------------------
  char mode() const { return modus_; }
  char previousMode() const { return oldModus_; }
  bool isEditing() const { return modus_ != kModeView; }
  void setMode(char modus);
  void setPreviousMode(char modus) { oldModus_ = modus; }

  // --- Timers and incremental search ------------------------------------
  void setTimer(int id, int intervalMs);
  void killTimer(int id);
  // The search callback of an edit: called with the text and the last key
  // once the person stopped typing for `waitSeconds` (0: the program-wide
  // seek delay). Message WM_SEEKNOW to the dialog runs it at once.
  using SeekCallback = std::function<void(const std::string& text, int id, int key)>;
  void seekControl(int nId, SeekCallback bSeek, double waitSeconds = 0);
  // Routine SETSEEKWAITTIME.
  static void setSeekWaitTime(double seconds);
  static double seekWaitTime();

  // --- Input from the window ----------------------------------------------
  // The window layer reports what the person does; the model changes, posts
  // the notifications and tells the window what to show.
  void userSetText(int id, std::string_view text);
  KeyOutcome userKey(int id, const KeyStroke& key);
  bool userPaste(int id, std::string_view text);
  void userCaret(int id, size_t caret, std::optional<size_t> anchor = std::nullopt);
  void userDoubleClick(int id, size_t pos);
  void userSetCheck(int id, bool checked);
  void userSelect(int id, int index);
  void userClick(int id);
  // Return in a field: the default button, marked as pressed by Return
  // (commandByReturn() while its command is handled).
  void userPressDefault();
  void userFocus(int id);
  void userPage(int pageId);
  void userClose();
  // The right mouse button at a screen position (x, y).
  virtual void userContextMenu(int x, int y) {}
  // Caret of a text control (masked and memo edits), for the window.
  size_t caret(int id) const;
  std::optional<size_t> anchor(int id) const;

  // --- Window ------------------------------------------------------------
  void addObserver(DialogObserver* o);
  void removeObserver(DialogObserver* o);
  // The window's placement: restored when it opens, saved when it closes.
  Rect setWnd(int width, int height, const Rect& screen, std::optional<Rect> parent = std::nullopt);
  Status getWnd();
  void noteGeometry(const Rect& r) { geometry_ = r; }
  int defaultButton() const;

 protected:
  // The button command being handled was Return on the default button, not
  // a click (Return may want a question a click has answered).
  bool commandByReturn() const { return commandByReturn_; }
  void notifyControl(int id);
  void notifyCaption();
  // Posts a notification of a control to this dialog.
  void postCommand(int id, int notifyCode);
  // Whether a bound control may be typed into in the current mode.
  bool editable(int flag) const;
  // Destroys the dialog for a close: with kCloseAndRepeat the main window's
  // close request goes on.
  void closeForClosing(int param);
  // Called before onDestroy: what the framework releases (record locks).
  virtual void releaseOnDestroy() {}
  // Called before all controls are shown (a full scatter).
  virtual void beforeScatter() {}
  // A page became the active one (before the enabling is applied).
  virtual void pageActivated(int pageId) {}
  // The flag a control was bound with, or 0.
  int boundFlag(int id) const;
  // Runs a masked edit's completion before its value is read.
  void finishFocusedEntry();
  // The value of a control as its setter receives it.
  Value controlValue(const Control& c) const;

  Application& app_;
  Ui& ui_;

 private:
  struct Bound {
    int id;
    Getter get;
    Setter set;
    MaskedField* masked;
    int flag;
    int width;
    std::string field;  // set by bind: checked before gather writes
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
  Dialog* parent_;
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
  char modus_ = kModeView;
  char oldModus_ = kModeView;
  int focus_ = 0;
  int activePage_ = 0;
  bool destroyed_ = false;
  int returnPressed_ = 0;         // the default button Return pressed, until its command arrives
  bool commandByReturn_ = false;  // the command being handled came from Return
  bool created_ = false;
  bool enabled_ = true;
  bool scattering_ = false;
  int result_ = 0;
  std::optional<Rect> geometry_;
};

}  // namespace zev::fw
