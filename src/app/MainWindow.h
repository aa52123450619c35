// Window ZEVWAPP, the main window, on the framework's application object: the menu
// "HAUPTMENU", the tool bar and the status bar; the 51 dialog slots; the
// dispatch of every menu command, tool-bar click, hot key and context-menu
// choice; the services it runs itself (member-number check, archive,
// appointment program, maintenance mode); the timers of maintenance mode
// and of the change notice; login and rights.
//
// Other subsystems make their dialogs reachable by registering a factory
// for their command; the slot comes from the function table:
//
//   app.registerDialog(301, [](MainWindow& a) { return a.open<LASTSCHRIFT>(); });
//
// A command without a factory stays in the menu, disabled, with the hint
// that it is not part of this version.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ContextMenus.h"
#include "app/HotKeys.h"
#include "app/KeyReaction.h"
#include "app/MainMenu.h"
#include "app/ShellFacts.h"
#include "app/ShellView.h"
#include "app/ToolBar.h"
#include "base/ConfigStores.h"
#include "common/AppFacts.h"
#include "common/Commands.h"
#include "common/PasswordCodec.h"
#include "common/ProgramContext.h"
#include "data/AppData.h"
#include "data/MaintenanceMode.h"
#include "data/RecordChangeNotice.h"
#include "framework/Application.h"
#include "framework/ProgramShell.h"

namespace zev::app {

class MainWindow;
class PasswordPrompt;
using DialogFactory = std::function<fw::Dialog*(MainWindow& app)>;

class MainWindow : public fw::Application, public fw::ProgramShell, public common::ProgramContext {
 public:
  static constexpr int kSlots = 51;
  static constexpr int kWmSysCommand = 0x0112;
  static constexpr int kScClose = 0xF060;
  static constexpr int kMsgUpdateStart = 3073;
  static constexpr int kCmdEnd = cmd::kEnd;

  MainWindow(Platform& platform, Ui& ui, fw::SettingStore& settings, ConfigStores& config, data::AppData& data);
  ~MainWindow() override;

  data::AppData& data() override { return data_; }
  ConfigStores& config() override { return config_; }

  // What business code reads of the program (common::ProgramContext).
  common::AppFacts tableFacts() const override;
  data::AssociationVariant variant() const override { return data_.variant(); }
  const std::array<Date, 5>& accountingYears() const override { return aZevJahre; }
  const std::array<std::string, 5>& feeCaptions() const override { return aGebBez; }
  const std::string& memberNumberPicture() const override { return sMitpic; }
  common::Rights rights() const override { return {lUpd, lReUpd, lMailing, lKSBrief}; }
  const std::vector<std::string>& mandants() const override { return cMDT; }
  const std::string& currentMember() const override { return cMitgnr; }
  const std::string& userNumber() const override { return cTabNr; }
  std::vector<std::string>& memberPool() override { return aPoolMitgl; }

  // --- The application object's members ------------------------------------
  // Rights of the running user (determineRights).
  bool lUpd = false, lReUpd = false, lMailing = false, lKSBrief = false;
  std::string cSbNr, cTabNr;
  int64_t nRechteRec = 0;
  bool lPassw1Given = false, lPassw2Given = false;
  // The Enter key may save (cleared while a password prompt is open).
  bool lEnter = true;
  bool lIsGray = false;
  int nPos1TB = ToolBar::nPos1TB, nPos2TB = ToolBar::nPos2TB;
  bool lDokubit = false;
  std::string cDMS;
  std::string cTabFilter;
  bool lAppEnde = false;
  bool lSachbKurz = true;
  std::string cMitgnr;
  int64_t nRecMitgl = 0;
  std::string sMitpic;
  std::vector<std::string> cMDT;
  std::vector<std::string> aPoolMitgl;
  std::array<Date, 5> aZevJahre{};
  std::array<std::string, 5> aGebBez;
  std::string cComputer, cADSTemp, TempDir;
  std::vector<std::string> aTypName;
  fw::HWND hTimeControl = fw::kNoWindow;
  fw::HWND oAdr = fw::kNoWindow;  // the member master dialog
  // Global settings of the start.
  int NCODIERT = 0;
  bool LTESTBUCHUNG = false, LEXTERN = false, LSCANNBUTTON = false, LANLGRELATIVE = false;
  int64_t NMAILVERSAND = 0;
  std::string CPFAD4ANLAGE;
  bool lAllowUpdate = false;  // the user may install updates and lift a program stop
  bool lMaximised = true;     // the main window is maximised (kept as [Programme] ZEV)

  // --- Main window -----------------------------------------------------------
  MainMenu& menu() { return menu_; }
  ToolBar& tools() { return toolBar_; }
  // Builds the menu and the tool bar for the association and settings.
  void buildMainWindow();
  bool enableToolBar(bool lEnable, int nFrom, int nTo);
  void setView(ShellView* view) { view_ = view; }
  ShellView* view() const { return view_; }
  // The maintenance banner ("" in normal work).
  std::string banner() const;
  // The hint of a menu item or tool-bar command, shown while it is highlighted.
  void showMenuHint(int id);
  // The version text of the Info window.
  static std::string buildDate();

  // --- Dialog slots ----------------------------------------------------------
  // The window in a slot (1..51), kNoWindow when the slot is empty; a slot
  // whose dialog has closed counts as empty.
  fw::HWND slotWindow(int slot);
  fw::Dialog* slotDialog(int slot) override;
  void setSlot(int slot, fw::Dialog* dialog) override;
  void registerDialog(int command, DialogFactory create);
  void registerCommand(int command, std::function<fw::Dialog*(fw::Application&)> create) override;
  bool isAvailable(int command) const;
  // Opens the function of a command in its slot, or brings the open one to
  // the front; nullptr when it is not available or could not be created.
  fw::Dialog* openFunction(int command);
  // Gives an open dialog the focus.
  void focusDialog(fw::HWND hwnd, bool sendActivation = false);
  // Posts the system command "close" to every registered dialog.
  void manipulateAllWindows();

  // --- Keys and context menus --------------------------------------------------
  HotKeys& keys() { return *hotKeys_; }
  // A key went down (the keyboard hook); true: the key is swallowed.
  bool keyDown(int vkey, bool alt, bool ctrl, bool shift);
  int64_t keyReaction(int n);
  // Message 4123 from a record dialog: mode letter and screen position.
  void contextMenuRequest(char mode, int x, int y);
  ShellFacts facts();

  // --- Login and rights --------------------------------------------------------
  void determineRights();
  const common::PasswordCodec& codec() const { return codec_; }
  void setPasswordIterations(int iterations) { codec_ = common::PasswordCodec(iterations); }
  // Runs the password prompt of a kind in slot 2 and waits (processing
  // messages) until it is done; true when the password was accepted.
  bool askPassword(int kind, const std::string& title, fw::Dialog* parent = nullptr,
                   const std::string& templ = "PASSWDLG1") override;
  // Called on every idle turn while a prompt waits (tests type into it).
  std::function<void(PasswordPrompt&)> promptDriver;
  // A person sits at the screen (the desktop program); without one and
  // without a driver a prompt counts as cancelled.
  bool lInteractive = false;
  // The pause after three wrong passwords in a row.
  static constexpr int kWrongBeforePause = 3;
  static constexpr int kPauseSeconds = 5;
  void noteWrongPassword();
  void noteRightPassword() { wrongPasswords_ = 0; }
  // Seconds the prompt still waits before it takes the next try (0: none).
  int passwordPauseLeft();

  // --- Maintenance mode ----------------------------------------------------------
  data::MaintenanceMode& maintenance() { return *maintenance_; }
  // The permanent tables are released (the reorganisation, the PIN run) or
  // opened again.
  void releasePermanentTables();
  bool reopenPermanentTables();
  void enableMainWindow(bool enabled);

  // --- Services --------------------------------------------------------------
  // Command 519: the check for double member numbers and journal rows
  // without member.
  void memberNumberCheck();
  // Prospects who became members (where the association checks them).
  void prospectCheck();
  // Command 902: the document archive.
  void documentArchive();
  // Command 901: the appointment program.
  void appointmentProgram();
  // Command 705: remote maintenance.
  void remoteMaintenance();
  // Facts for the system-information window (the program sets the source).
  std::function<SystemFacts()> systemFacts;

  // --- Handlers ------------------------------------------------------------------
  void onCommand(int id, int notifyCode) override;
  std::optional<int64_t> handleMessage(int msg, int64_t wParam, int64_t lParam) override;
  void onTimer(int id) override;
  void onDestroy() override;
  // Starts the maintenance poll and the change-notice timer.
  void startTimers();

 private:
  void forwardRecordCommand(int code, bool post);
  void runReaction(const KeyReaction& r);
  void noticeNoRight();
  void applyAvailability();
  void closeRequest();
  WindowFacts factsOf(fw::Dialog* d);
  void pollChangeNotice();
  void askUnlockAll();

  ConfigStores& config_;
  data::AppData& data_;
  ShellView* view_ = nullptr;
  MainMenu menu_;
  ToolBar toolBar_;
  std::unique_ptr<HotKeys> hotKeys_;
  common::PasswordCodec codec_;
  std::unique_ptr<data::MaintenanceMode> maintenance_;
  std::unique_ptr<data::RecordChangeNotice> changeNotice_;
  std::array<fw::HWND, kSlots + 1> slots_{};
  std::map<int, DialogFactory> factories_;
  int wrongPasswords_ = 0;
  int64_t pauseUntil_ = 0;
};

}  // namespace zev::app
