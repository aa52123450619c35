#include "app/MainWindow.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/ArchiveSearchFile.h"
#include "app/FunctionTable.h"
#include "app/HeldTable.h"
#include "app/PasswordPrompt.h"
#include "app/ShellWindowInfo.h"
#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "common/BulkRun.h"
#include "common/Commands.h"
#include "common/TextFunctions.h"
#include "data/DataTexts.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "framework/Dialog.h"
#include "framework/EditDialog.h"

namespace zev::app {
namespace {

constexpr const char* kAskMaintenance =
    "Wartungsmodus starten?\r\nAlle anderen Arbeitsplätze werden aufgefordert, das Programm zu beenden.";

std::string cp(std::string_view utf8) { return utf8ToCp850(utf8); }

std::string trimmed(const Result<std::string>& r) { return r ? std::string(trim(*r)) : std::string(); }

// A path from a setting or a table row ("\" counts as a separator).
std::filesystem::path settingPath(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return std::filesystem::path(std::string(trim(s)));
}

}  // namespace

MainWindow::MainWindow(Platform& platform, Ui& ui, fw::SettingStore& settings, ConfigStores& config, data::AppData& data)
    : Application(platform, ui, settings),
      config_(config),
      data_(data),
      menu_(MainMenu::standard()),
      toolBar_(ToolBar::build({})),
      hotKeys_(std::make_unique<HotKeys>(platform)) {
  data::MaintenanceHooks hooks;
  hooks.closeDialogs = [this] { manipulateAllWindows(); };
  hooks.processPending = [this] { processPosted(); };
  hooks.determineRights = [this] { determineRights(); };
  hooks.repaint = [this] {
    if (view_) view_->bannerChanged();
  };
  maintenance_ = std::make_unique<data::MaintenanceMode>(data_, std::move(hooks));
  changeNotice_ = std::make_unique<data::RecordChangeNotice>(platform, config_.central());
  setRecordChangeNotice(changeNotice_.get());
  data_.session().setMainWindowPoster(
      [this](int message, int64_t w, int64_t l) { postMessage(fw::kMainWindow, message, w, l); });
  data_.session().setEndProgramHandler([this] { close(0); });
  applyAvailability();
}

common::AppFacts MainWindow::tableFacts() const {
  common::AppFacts f;
  f.cVnr = data_.cVnr;
  f.lMieter = data_.LMIETER;
  f.cSb = data_.cSb;
  f.cUserid = data_.cUserid;
  f.lSachbKurz = lSachbKurz;
  f.cMDT = cMDT;
  f.cMitgnr = cMitgnr;
  f.sMitpic = sMitpic;
  return f;
}

MainWindow::~MainWindow() {
  data_.session().setMainWindowPoster(nullptr);
  data_.session().setEndProgramHandler(nullptr);
}

// ---------------------------------------------------------------------------
// Main window

std::string MainWindow::buildDate() {
  // __DATE__ reads "Mmm dd yyyy".
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string d = __DATE__;
  int month = 1;
  for (int i = 0; i < 12; ++i)
    if (d.compare(0, 3, months[i]) == 0) month = i + 1;
  std::string day = std::string(trim(d.substr(4, 2)));
  if (day.size() == 1) day = "0" + day;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s.%02d.%s", day.c_str(), month, d.substr(7, 4).c_str());
  return buf;
}

void MainWindow::buildMainWindow() {
  menu_ = MainMenu::standard();
  if (!data_.LMIETER) menu_.setCaption(107, "&Eigentum, Anwesen");
  if (!LEXTERN) menu_.remove(706);
  const data::AssociationVariant variant = data_.variant();
  if (variant.listsConsultationsPerAdviser()) menu_.setCaption(608, "Beratungen je Berater");
  if (!variant.keepsBerlinDistricts()) menu_.remove(515);
  if (!variant.importsPartnerData()) menu_.remove(518);
  if (NMAILVERSAND == 0) menu_.remove(516);
  toolBar_ = ToolBar::build({data_.LMIETER, data_.cVnr, LSCANNBUTTON});
  toolBar_.enableToolBar(false, 9, 20);
  toolBar_.enableToolBar(true, 13, 20);
  applyAvailability();
}

void MainWindow::applyAvailability() {
  for (int id : menu_.itemIds()) {
    const MenuItem* item = menu_.find(id);
    bool available = isAvailable(id);
    bool allowed = true;
    if (id == cmd::kMissedAppointments) allowed = data_.variant().offersMissedAppointments();
    if (available && allowed) menu_.enable(id, true);
    else if (!available) menu_.enable(id, false, MainMenu::notAvailableHint(item->caption));
    else menu_.enable(id, false, item->hint);
  }
  for (const auto& b : toolBar_.buttons())
    if (b.command > 0 && !isAvailable(b.command))
      toolBar_.setUnavailable(b.command, MainMenu::notAvailableHint(b.hintTitle));
  if (view_) {
    view_->menuChanged();
    view_->toolBarChanged();
  }
}

bool MainWindow::enableToolBar(bool lEnable, int nFrom, int nTo) {
  bool r = toolBar_.enableToolBar(lEnable, nFrom, nTo);
  if (view_) view_->toolBarChanged();
  return r;
}

std::string MainWindow::banner() const { return maintenance_->banner(); }

void MainWindow::showMenuHint(int id) { showStatusHint(menu_.hintFor(id)); }

void MainWindow::enableMainWindow(bool enabled) {
  if (view_) view_->enableMainWindow(enabled);
}

// ---------------------------------------------------------------------------
// Slots

fw::HWND MainWindow::slotWindow(int slot) {
  if (slot < 1 || slot > kSlots) return fw::kNoWindow;
  fw::HWND& h = slots_[static_cast<size_t>(slot)];
  if (h != fw::kNoWindow && !hasWindow(h)) h = fw::kNoWindow;
  return h;
}

fw::Dialog* MainWindow::slotDialog(int slot) {
  fw::HWND h = slotWindow(slot);
  return h ? dialog(h) : nullptr;
}

void MainWindow::setSlot(int slot, fw::Dialog* dialog) {
  if (slot < 1 || slot > kSlots) return;
  slots_[static_cast<size_t>(slot)] = dialog ? dialog->hwnd() : fw::kNoWindow;
}

void MainWindow::registerDialog(int command, DialogFactory create) {
  factories_[command] = std::move(create);
  applyAvailability();
}

void MainWindow::registerCommand(int command, std::function<fw::Dialog*(fw::Application&)> create) {
  registerDialog(command, [create = std::move(create)](MainWindow& a) { return create(a); });
}

bool MainWindow::isAvailable(int command) const {
  if (FunctionTable::isService(command)) return true;
  if (command >= 1000 && command <= 1106) return true;
  if (FunctionTable::find(command)) return factories_.count(command) > 0;
  return false;  // help (701) and the update (709) are not part of this version
}

void MainWindow::focusDialog(fw::HWND hwnd, bool sendActivation) {
  fw::Dialog* d = dialog(hwnd);
  if (!d) return;
  d->show();
  activate(hwnd);
  if (sendActivation) sendMessage(hwnd, fw::WM_ACTIVATE, 2 /* activated by a click */, 0);
}

fw::Dialog* MainWindow::openFunction(int command) {
  const FunctionSpec* f = FunctionTable::find(command);
  if (!f) return nullptr;
  if (f->slot > 0) {
    if (fw::HWND h = slotWindow(f->slot)) {
      bool activation = f->activateOnFocus && !(command == 107 && !data_.LMIETER);
      focusDialog(h, activation);
      return dialog(h);
    }
  } else if (command == 101 && oAdr && hasWindow(oAdr)) {
    focusDialog(oAdr);
    return dialog(oAdr);
  }
  auto it = factories_.find(command);
  if (it == factories_.end()) {
    const MenuItem* item = menu_.find(command);
    showStatusHint(MainMenu::notAvailableHint(item ? item->caption : f->className));
    ui().beep();
    return nullptr;
  }
  fw::Dialog* d = it->second(*this);
  if (!d) return nullptr;
  if (f->slot > 0) setSlot(f->slot, d);
  else if (command == 101) oAdr = d->hwnd();
  return d;
}

void MainWindow::manipulateAllWindows() {
  std::vector<fw::HWND> windows;
  for (const auto& e : dialogRegistry()) windows.push_back(e.hwnd);
  for (fw::HWND h : windows)
    if (hasWindow(h)) sendMessage(h, fw::WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Commands

void MainWindow::forwardRecordCommand(int code, bool post) {
  fw::HWND h = activeHandle();
  if (h == fw::kNoWindow || !hasWindow(h)) return;
  if (post) postMessage(h, fw::WM_DLGACTION, code, 0);
  else sendMessage(h, fw::WM_DLGACTION, code, 0);
}

void MainWindow::noticeNoRight() { notice().init(data::DataTexts::nachricht(4)); }

void MainWindow::onCommand(int id, int notifyCode) {
  switch (id) {
    case cmd::kMemberMaster: {
      enableToolBar(true, 2, 13);
      if (oAdr && hasWindow(oAdr)) {
        focusDialog(oAdr);
        int64_t rec = 0;
        if (data_.oMitglieder && data_.oMitglieder->area()) rec = data_.oMitglieder->area()->recNo();
        postMessage(oAdr, fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(rec));
      } else {
        openFunction(cmd::kMemberMaster);
      }
      break;
    }
    case cmd::kDebitAccounts:
      if (data_.oMitglieder && data_.oMitglieder->area())
        cMitgnr = trimmed(data_.oMitglieder->area()->getText("MITGNR"));
      openFunction(id);
      break;
    case cmd::kLegalInsurance:
      if (fw::Dialog* m = oAdr ? dialog(oAdr) : nullptr) cMitgnr = m->getText(1061);
      openFunction(id);
      break;
    case cmd::kServiceInvoices:
      enableToolBar(true, 9, 12);
      openFunction(id);
      break;
    case cmd::kStartMaintenance:
      // Every other workstation is asked to end the program: the clerk
      // confirms first (the menu item is one Enter away from Alt+D).
      if (!data_.lAdminMode && !ui().question("Wartungsmodus", kAskMaintenance, true)) break;
      maintenance_->start();
      break;
    case cmd::kEndMaintenance:
      maintenance_->end();
      break;
    case cmd::kPasswords:
      if (!lUpd) noticeNoRight();
      else openFunction(id);
      break;
    case cmd::kMemberNumberCheck:
      memberNumberCheck();
      if (data_.variant().checksProspects()) prospectCheck();
      break;
    case cmd::kInfo:
    case cmd::kKeyCombinations:
      if (fw::HWND h = slotWindow(12)) focusDialog(h);
      else openFunction(id);
      break;
    case cmd::kSystemInfo: {
      beginWait(fw::kMainWindow, "SystemInfo wird gelesen");
      openFunction(id);
      endWait();
      break;
    }
    case cmd::kRemoteMaintenance:
      remoteMaintenance();
      break;
    case cmd::kExternalImport:
      if (LEXTERN) openFunction(id);
      break;
    case cmd::kUpdateAvailable:
      postMessage(fw::kMainWindow, kMsgUpdateStart, cmd::kUpdateAvailable, 0);
      break;
    case kCmdEnd:
      postMessage(fw::kMainWindow, kWmSysCommand, kScClose, 0);
      break;
    case fw::USR_EDIT:
    case fw::USR_NEW:
    case fw::USR_SAVE:
    case fw::USR_DEL:
    case fw::USR_PREV:
    case fw::USR_NEXT:
    case fw::USR_TOP:
    case fw::USR_BOTTOM:
      forwardRecordCommand(id, false);
      break;
    case fw::USR_CANCEL:
      forwardRecordCommand(id, true);
      break;
    case cmd::kAppointments:
      appointmentProgram();
      break;
    case cmd::kArchive:
      documentArchive();
      break;
    case cmd::kBookStatement: {
      fw::Dialog* m = oAdr ? dialog(oAdr) : nullptr;
      if (!m || m->activePage() != 4000 || !lUpd) break;
      if (!isAvailable(cmd::kBookStatement)) {
        openFunction(cmd::kBookStatement);
        break;
      }
      if (!lPassw2Given) {
        if (!askPassword(2, "Buchen", m)) break;
        lPassw2Given = true;
      }
      openFunction(cmd::kBookStatement);
      break;
    }
    default:
      if (FunctionTable::find(id)) openFunction(id);
      else if (id == cmd::kHelp) showStatusHint(MainMenu::notAvailableHint("Hilfe"));
      break;
  }
  Application::onCommand(id, notifyCode);
}

void MainWindow::closeRequest() {
  if (!maintenance_->canClose()) return;
  // A run that changes records one by one ends first (its stop button).
  if (common::BulkRun::anyRunning()) {
    ui().beep();
    return;
  }
  lAppEnde = true;
  close(0);
}

std::optional<int64_t> MainWindow::handleMessage(int msg, int64_t wParam, int64_t lParam) {
  switch (msg) {
    case kWmSysCommand:
      if (wParam == kScClose) {
        closeRequest();
        return 0;
      }
      break;
    case fw::WM_CONTEXTMENU:
      contextMenuRequest(static_cast<char>(wParam), static_cast<int>(lParam & 0xFFFF),
                         static_cast<int>((lParam >> 16) & 0xFFFF));
      return 0;
    case kMsgUpdateStart:
      showStatusHint(MainMenu::notAvailableHint("Update"));
      return 0;
    case fw::WM_INDEXCANCELLED:
      if (wParam == 1) close(0);
      return 0;
    case fw::WM_HELP:
      showStatusHint(MainMenu::notAvailableHint("Hilfe"));
      return 0;
    case fw::WM_RECCHANGED:
      if (view_) view_->toolBarChanged();
      return 0;
    default:
      break;
  }
  return Application::handleMessage(msg, wParam, lParam);
}

void MainWindow::startTimers() {
  setTimer(fw::kMainWindow, fw::kTimerMaintenance, data::MaintenanceMode::kTimerMillis);
  setTimer(fw::kMainWindow, fw::kTimerChangeNotice, data::RecordChangeNotice::kTimerMillis);
}

void MainWindow::onTimer(int id) {
  if (id == fw::kTimerMaintenance) maintenance_->checkClose();
  else if (id == fw::kTimerChangeNotice) pollChangeNotice();
}

void MainWindow::pollChangeNotice() {
  auto change = changeNotice_->poll(data_.session().env());
  if (!change) return;
  for (const auto& e : dialogRegistry()) postMessage(e.hwnd, change->message, change->area, change->recNo);
}

void MainWindow::onDestroy() {
  killTimer(fw::kMainWindow, fw::kTimerMaintenance);
  killTimer(fw::kMainWindow, fw::kTimerChangeNotice);
  IniFile& user = config_.user();
  bool multi = user.getString("Instanz", "Multi", "0") == "1";
  bool two = user.getString("Instanz", "Anzahl", "1") == "2";
  (void)user.writeString("Instanz", "Anzahl", multi && two ? "1" : "0");
  (void)user.writeString("Programme", "ZEV", lMaximised ? "1" : "0");
  data_.closeDataBases();
  maintenance_->onExit();
  if (!data_.cDirTemp.empty()) {
    std::filesystem::path temp(data_.cDirTemp);
    if (auto files = platform().listDirectory(temp)) {
      for (const auto& f : *files) {
        std::filesystem::path p = temp / f;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) (void)platform().remove(p);
      }
    }
  }
}

void MainWindow::releasePermanentTables() { data_.closeDataBases(); }

bool MainWindow::reopenPermanentTables() { return data_.openDatabases(false); }

// ---------------------------------------------------------------------------
// Keys and context menus

bool MainWindow::keyDown(int vkey, bool alt, bool ctrl, bool shift) {
  if (destroyed()) return false;
  auto e = hotKeys_->examine(vkey, alt, ctrl, shift);
  if (!e) return false;
  switch (e->kind) {
    case HotKeyKind::Reaction:
      if (e->code == 13) processPosted();
      keyReaction(e->code);
      return false;
    case HotKeyKind::PostCommand:
      command(e->code);
      return true;
    case HotKeyKind::DdeToggle:
      // The link state of EMAIL/ADRESSE; the DDE service reads it.
      return true;
    case HotKeyKind::Help:
      postMessage(fw::kMainWindow, fw::WM_HELP, 0, 0);
      return true;
    case HotKeyKind::CycleDialogs:
      postMessage(fw::kMainWindow, fw::WM_SHIFTDLG, 0, 0);
      return true;
    case HotKeyKind::CloseActive:
      if (fw::HWND h = activeHandle(); h && hasWindow(h)) postMessage(h, fw::WM_CLOSE, 0, 0);
      return true;
  }
  return false;
}

WindowFacts MainWindow::factsOf(fw::Dialog* d) {
  WindowFacts w;
  if (!d) return w;
  w.open = true;
  w.hwnd = d->hwnd();
  w.active = activeHandle() == d->hwnd();
  w.focused = w.active;
  w.mode = d->mode();
  w.page = d->activePage();
  w.focusControl = d->focusedId();
  if (auto* info = dynamic_cast<ShellWindowInfo*>(d)) {
    w.viewType = info->viewType();
    w.inlineEdit = info->listInlineEdit();
    w.noRecord = info->noCurrentRecord();
    w.recordUnderList = info->recordUnderList();
  }
  return w;
}

ShellFacts MainWindow::facts() {
  ShellFacts f;
  for (int s = 1; s <= kSlots; ++s) f.inSlot(s) = factsOf(slotDialog(s));
  fw::Dialog* member = oAdr ? dialog(oAdr) : nullptr;
  f.member = factsOf(member);
  if (auto* info = dynamic_cast<ShellWindowInfo*>(member)) {
    for (const char* sub : {kSubFutureAddress, kSubOldAddresses, kSubDuesClass, kSubFees, kSubIdCards,
                            kSubConsultations, kSubOldBank, kSubCopy, kSubAttachments, kSubExternal, kSubJournal})
      if (fw::Dialog* w = info->subWindow(sub)) f.memberSub[sub] = factsOf(w);
  }
  if (auto* inv = dynamic_cast<ShellWindowInfo*>(slotDialog(30)))
    f.invoiceAccount = factsOf(inv->subWindow("ACCOUNT"));
  if (auto* mb = dynamic_cast<ShellWindowInfo*>(slotDialog(10)))
    f.dunningEnforcement = factsOf(mb->subWindow("ENFORCEMENT"));
  if (auto* view = dynamic_cast<ShellWindowInfo*>(slotDialog(1)))
    f.textBlockEditor = factsOf(view->subWindow("TEXTBLOCK"));
  f.lUpd = lUpd;
  f.lReUpd = lReUpd;
  f.lMailing = lMailing;
  f.lEnter = lEnter;
  f.lMieter = data_.LMIETER;
  f.cTabFilter = cTabFilter;
  f.aTypName = aTypName;
  auto orderOf = [](const data::SharedTable::Ptr& t) {
    return t && t->area() ? t->area()->orderNumber() : 1;
  };
  f.orderMitglied = orderOf(data_.oMitglieder);
  f.orderMiPerson = orderOf(data_.oMiPers2);
  f.orderRegister = orderOf(data_.oRbrakte);
  f.orderMitgverw = orderOf(data_.oMitgverw);
  if (auto* mb = dynamic_cast<ShellWindowInfo*>(slotDialog(10))) f.orderMahnB = mb->tableOrder();
  if (auto* year = dynamic_cast<ShellWindowInfo*>(slotDialog(21))) f.orderOldies = year->tableOrder();
  return f;
}

int64_t MainWindow::keyReaction(int n) {
  runReaction(app::keyReaction(n, facts()));
  return 0;
}

void MainWindow::runReaction(const KeyReaction& r) {
  using K = KeyReaction::Kind;
  switch (r.kind) {
    case K::Nothing:
      break;
    case K::ArmEnter:
      lEnter = true;
      break;
    case K::PostMainCommand:
      postMessage(fw::kMainWindow, fw::WM_COMMAND, r.id, fw::BN_CLICKED);
      break;
    case K::PostToWindow:
      postMessage(r.window, fw::WM_COMMAND, r.id, fw::BN_CLICKED);
      break;
    case K::RecordCommand:
      recordCommand(r.id);
      break;
    case K::SearchField:
      if (fw::Dialog* d = dialog(r.window)) {
        d->setFocus(r.control);
        if (view_) view_->focusControl(r.window, r.control, r.selStart, r.selEnd);
      }
      break;
    case K::ContextAtFocus:
      if (view_) view_->contextMenuAtFocus();
      break;
    case K::OpenResubmissions:
      openFunction(cmd::kResubmissions);
      break;
    case K::AskUnlockAll:
      askUnlockAll();
      break;
    case K::DeleteReference:
    case K::DeleteMemberOnly:
    case K::CopyBlankPicture:
      showStatusHint(MainMenu::notAvailableHint(r.kind == K::DeleteReference  ? "Verweiseintrag löschen"
                                         : r.kind == K::DeleteMemberOnly ? "Mitglied nur aus Mitgliedsstamm löschen"
                                                                         : "Kopieren von Blank.bmp"));
      break;
  }
}

void MainWindow::askUnlockAll() {
  if (!ui().question("Korrektur", "Aufhebung sämtlicher Datensatzsperren für Benutzer\r\n" + data_.cUserid + "?"))
    return;
  for (xbase::WorkArea* a : data_.session().env().areas()) (void)a->unlockAll();
}

void MainWindow::contextMenuRequest(char mode, int x, int y) {
  ShellFacts f = facts();
  ContextChoice c = chooseContextMenu(f, mode);
  if (c.noticeNoRight) {
    noticeNoRight();
    return;
  }
  fw::Dialog* member = oAdr ? dialog(oAdr) : nullptr;
  if (c.endInlineEdit)
    if (auto* info = dynamic_cast<ShellWindowInfo*>(member))
      if (auto* att = dynamic_cast<ShellWindowInfo*>(info->subWindow(kSubAttachments))) att->endListInlineEdit();
  if (c.memberToPage4000 && member) member->setActivePage(4000);
  if (c.selectFirstViewRecord)
    if (auto* view = dynamic_cast<ShellWindowInfo*>(slotDialog(1))) view->selectFirstMarked();
  if (c.popup == PopupKind::None || !view_) return;
  ContextMenu m = contextMenuFor(c, f);
  auto chosen = view_->trackPopup(m, x, y);
  if (!chosen || !m.isEnabled(*chosen)) return;
  // "Speichern" chosen from the menu is the clerk's answer: no question.
  if (*chosen == fw::USR_SAVE) {
    fw::HWND h = activeHandle();
    if (h != fw::kNoWindow && hasWindow(h)) postMessage(h, fw::WM_DLGACTION, fw::USR_SAVE, fw::kSaveAsked);
    return;
  }
  postMessage(fw::kMainWindow, fw::WM_COMMAND, *chosen, 0);
}

// ---------------------------------------------------------------------------
// Login and rights

void MainWindow::determineRights() {
  lUpd = lReUpd = lKSBrief = lMailing = false;
  cSbNr.clear();
  cTabNr.clear();
  nRechteRec = 0;
  if (!data_.oRechte || !data_.oRechte->area()) {
    data_.oRechte = data::SharedTable::open(data_.session(), data_.cRECHTE);
    if (!data_.oRechte->lOK) {
      data_.oRechte.reset();
      postMessage(fw::kMainWindow, kWmSysCommand, kScClose, 0);
      return;
    }
  }
  xbase::WorkArea* a = data_.oRechte->area();
  if (a->orderCount() > 0) (void)a->setOrder("ILFDRECH");
  (void)a->goTop();
  // A test installation gives every user all rights but the letter export.
  bool test = false;
  {
    HeldTable zev(data_.session(), data_.cZEVSTAM1);
    if (zev.ok()) {
      (void)zev.area()->goTop();
      test = !zev.area()->eof() && zev.area()->getLogical("TEST").valueOr(false);
    }
  }
  if (test) {
    lUpd = lReUpd = lMailing = true;
    cTabNr = "01";
    return;
  }
  // The user's own row: the name must match as a whole (without regard to
  // case); a row of "anna" gives "ann" nothing.
  const std::string user = common::toUpperText(trim(data_.cUserid));
  while (!a->eof()) {
    std::string name = common::toUpperText(trim(a->getText("TEILNEHMER").valueOr("")));
    if (!user.empty() && name == user) {
      lUpd = a->getLogical("MIDATEN").valueOr(false);
      lReUpd = a->getLogical("REDATEN").valueOr(false);
      lMailing = a->getLogical("MAILING").valueOr(false);
      if (data_.variant().grantsProspectLetterRight()) lKSBrief = a->getLogical("KSBRIEF").valueOr(false);
      cSbNr = trimmed(a->getText("LFDNR"));
      nRechteRec = a->recNo();
      break;
    }
    if (!a->skip().isOk()) break;
  }
  cTabNr = a->eof() ? std::string() : trimmed(a->getText("LFDNR"));
}

void MainWindow::noteWrongPassword() {
  if (++wrongPasswords_ >= kWrongBeforePause) pauseUntil_ = platform().monotonicMillis() + kPauseSeconds * 1000;
}

int MainWindow::passwordPauseLeft() {
  int64_t left = pauseUntil_ - platform().monotonicMillis();
  return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

bool MainWindow::askPassword(int kind, const std::string& title, fw::Dialog* parent, const std::string& templ) {
  if (fw::HWND open = slotWindow(2)) {
    focusDialog(open);
    return false;
  }
  lEnter = false;
  auto* dlg = open<PasswordPrompt>(templ, kind, title, parent);
  if (!dlg) {
    lEnter = true;
    return false;
  }
  setSlot(2, dlg);
  auto outcome = dlg->outcome();
  const fw::HWND h = dlg->hwnd();
  while (!outcome->go && hasWindow(h) && !destroyed()) {
    if (promptDriver) {
      promptDriver(*static_cast<PasswordPrompt*>(dialog(h)));
    } else if (!lInteractive) {
      break;  // nobody can answer
    }
    localExec(0, true);
    if (!outcome->go && lInteractive && !promptDriver) platform().sleepMillis(10);
  }
  if (fw::Dialog* still = dialog(h)) still->destroy();
  setSlot(2, nullptr);
  lEnter = true;
  if (outcome->ok && kind == 1) lPassw1Given = true;
  if (outcome->ok && kind == 2) lPassw2Given = true;
  return outcome->ok;
}

// ---------------------------------------------------------------------------
// Services

void MainWindow::memberNumberCheck() {
  HeldTable members(data_.session(), data_.cMITGLIED);
  if (!members.ok()) {
    postMessage(fw::kMainWindow, kWmSysCommand, kScClose, 0);
    return;
  }
  xbase::WorkArea* m = members.area();
  if (ui().question("Mitglieds-Nr.", "Prüfen auf doppelte Mitgliedsnummer starten?")) {
    std::set<std::string> seen;
    std::vector<std::string> doubles;
    {
      auto progress = ui().beginProgress("Mitglieds-Nr.", 1, true);
      (void)m->setOrder(0);
      (void)m->goTop();
      uint32_t total = std::max<uint32_t>(1, m->recCount());
      uint32_t n = 0;
      int lastPct = -1;
      while (!m->eof()) {
        std::string nr = trimmed(m->getText("MITGNR"));
        if (!seen.insert(nr).second) doubles.push_back(nr);
        int pct = static_cast<int>(uint64_t(++n) * 100 / total);
        if (pct != lastPct) {
          progress->setText("MITGLIED.DBF " + std::to_string(pct) + " % fertig.");
          progress->setBar(0, n, total);
          lastPct = pct;
        }
        if (progress->cancelled()) break;
        if (!m->skip().isOk()) break;
      }
    }
    // The date of the check goes into the association's settings.
    HeldTable zev(data_.session(), data_.cZEVSTAM1);
    if (zev.ok()) {
      (void)zev.area()->goTop();
      Date today = platform().today();
      (void)zev->changeCurrent("Vereins", [&](xbase::WorkArea& a) { return a.putText("BUCHH03", today.toGerman()); });
    }
    if (doubles.empty()) {
      ui().info("Hinweis", "Keine doppelte Mitgl.Nr. gefunden!");
    } else {
      char count[8];
      std::snprintf(count, sizeof count, "%3zu", doubles.size());
      std::string text = std::string(count) + " doppelte Mitgl.Nr. gefunden!\r\n";
      for (const auto& d : doubles) text += d + "\r\n";
      ui().info("Hinweis", text);
    }
  }
  if (ui().question("GO", "Fehlt Mitglied, suchen?")) {
    HeldTable journal(data_.session(), data_.cJOURNAL);
    if (!journal.ok()) return;
    xbase::WorkArea* j = journal.area();
    (void)j->setOrder(data_.aIndJournal[0]);
    (void)m->setOrder(data_.aIndMitglied[0]);
    (void)j->goTop();
    std::string last;
    int missing = 0;
    bool first = true;
    while (!j->eof()) {
      std::string nr = trimmed(j->getText("MITGNR"));
      if (first || nr != last) {
        first = false;
        last = nr;
        auto found = m->seek(xbase::SeekKey::ofText(cp(nr)));
        if (found && !*found) {
          ++missing;
          ui().info("Hinweis", nr + " - Mitglied nicht im Mitgliedsstamm");
        }
      }
      if (!j->skip().isOk()) break;
    }
    ui().info("Hinweis", missing == 0 ? std::string("Fertig, kein Mitglied gefunden.")
                                      : "Fertig, " + std::to_string(missing) + " gefunden.");
  }
}

void MainWindow::prospectCheck() {
  if (!ui().question("Check", "Prüfen, ob Interessent inzwischen ordentliches Mitglied ist.")) return;
  HeldTable members(data_.session(), data_.cMITGLIED);
  if (!members.ok()) return;
  xbase::WorkArea* m = members.area();
  // EXTRA1 of every member that has one is cleared.
  (void)m->setOrder(0);
  (void)m->goTop();
  while (!m->eof()) {
    if (!trimmed(m->getText("EXTRA1")).empty())
      (void)members->changeCurrent("Mitglieds", [](xbase::WorkArea& a) { return a.putText("EXTRA1", ""); });
    if (!m->skip().isOk()) break;
  }
  // The prospects go into a work table in this user's own work folder.
  std::string work = data_.cDirTemp + "IMITGLID.DBF";
  Status why;
  if (data::WorkTable::createLocal(data_.session(), work, m->fieldDefs(), {}, {}, &why) !=
      data::WorkTable::kCreated) {
    ui().error("Hinweis", "Fehler beim Anlegen von " + work + ": " + why.message());
    return;
  }
  auto prospects = data::SharedTable::open(data_.session(), work, false);
  if (!prospects->lOK) return;
  xbase::WorkArea* p = prospects->area();
  (void)m->goTop();
  while (!m->eof()) {
    std::string nr = trimmed(m->getText("MITGNR"));
    if (!nr.empty() && (nr[0] == 'I' || nr[0] == 'i')) {
      if (!p->appendBlank().isOk()) break;
      for (int i = 0; i < static_cast<int>(m->fieldDefs().size()); ++i)
        (void)p->putRaw(i, m->getRaw(i).valueOr(""));
    }
    if (!m->skip().isOk()) break;
  }
  (void)p->commit();
  int count = 0;
  (void)m->setOrder(data_.aIndMitglied[4]);
  {
    auto progress = ui().beginProgress("Check", 1, true);
    uint32_t total = std::max<uint32_t>(1, p->recCount());
    uint32_t n = 0;
    (void)p->goTop();
    while (!p->eof()) {
      progress->setText("Intessenten " + std::to_string(uint64_t(++n) * 100 / total) + " % fertig.");
      if (progress->cancelled()) break;
      std::string prospect = trimmed(p->getText("MITGNR"));
      std::string keyname = trimmed(p->getText("KEYNAME"));
      std::string plz = trimmed(p->getText("PLZ"));
      std::string street = trimmed(p->getText("STRASSE"));
      // Every member with the prospect's name is looked at, not only the
      // first one the order finds (which may be the prospect itself).
      auto found = m->seek(xbase::SeekKey::ofText(cp(keyname)));
      while (found && *found && !m->eof() && trimmed(m->getText("KEYNAME")) == keyname) {
        std::string nr = trimmed(m->getText("MITGNR"));
        if (!nr.empty() && nr[0] != 'I' && nr[0] != 'i' && trimmed(m->getText("PLZ")) == plz &&
            trimmed(m->getText("STRASSE")).rfind(street, 0) == 0) {
          if (members->changeCurrent("Mitglieds",
                                     [&](xbase::WorkArea& a) { return a.putText("EXTRA1", prospect); }))
            ++count;
        }
        if (!m->skip().isOk()) break;
      }
      if (!p->skip().isOk()) break;
    }
  }
  prospects->release(true);
  ui().info("Fertig", std::to_string(count) +
                          " ordentliche Mitglieder gefunden.\r\nBitte Liste mit Selektion .NOT. EMPTY(EXTRA1) erstellen.");
}

void MainWindow::documentArchive() {
  std::optional<std::string> main, templ, program;
  const std::string archive = "ARCHIV";
  {
    HeldTable rows(data_.session(), data_.cANLAGE);
    if (!rows.ok()) return;
    xbase::WorkArea* a = rows.area();
    (void)a->setOrder(data_.aIndAnlage[0]);
    auto nameOf = [&](const std::string& key) -> std::optional<std::string> {
      auto f = a->seek(xbase::SeekKey::ofText(cp(key)));
      if (!f || !*f) return std::nullopt;
      return trimmed(a->getText("NAMEANLAGE"));
    };
    main = nameOf(archive);
    templ = nameOf(padRight(archive, 12) + "MVW002");
    program = nameOf(padRight(archive, 12) + "MVW001");
  }
  auto start = [&](const std::string& program, const std::string& arg) -> bool {
    ProcessOptions o;
    o.args = {arg};
    auto r = platform().startProcess(settingPath(program), o);
    if (!r) {
      char code[8];
      std::snprintf(code, sizeof code, "%2d", 2);
      ui().info("Hinweis", cDMS + "-Archiv nicht gefunden (Fehlercode " + code + ").");
      lDokubit = false;
      return false;
    }
    lDokubit = true;
    return true;
  };
  if (!main) {
    lDokubit = false;
    notice().init("Pfadeintrag zum DMS-Archiv fehlt !\r\nSiehe Daten zum Verein.");
    return;
  }
  if (cDMS == "DOKUBIT") {
    start(*main, std::string(trim(cMitgnr)));
    return;
  }
  if (!templ) {
    lDokubit = false;
    notice().init("Eintrag zur FND-Datei (Bitfarm) fehlt !\r\nSiehe Daten zum Verein.");
    return;
  }
  std::filesystem::path templFile = platform().resolveCase(settingPath(*templ));
  if (!platform().exists(templFile)) {
    ui().info("Hinweis", *templ + " nicht gefunden!");
    return;
  }
  std::string searchFile = templFile.string();
  auto bytes = readFileBytes(platform(), templFile, 1u << 20);
  if (!bytes) {
    ui().info("Hinweis", "Kann >" + templFile.string() + "< nicht öffnen!");
  } else if (auto filled = ArchiveSearchFile::withMemberNumber(*bytes, cMitgnr)) {
    std::filesystem::path out = templFile.parent_path() / ArchiveSearchFile::fileName(data_.cSb);
    (void)platform().remove(out);
    Status s = replaceFile(platform(), out, out.string() + ".tmp", *filled);
    if (!s.isOk()) {
      ui().info("Hinweis", "Kann >" + out.string() + "< nicht erstellen!");
      return;
    }
    searchFile = out.string();
  }
  if (!program) {
    lDokubit = false;
    ui().info("Hinweis", cDMS + "-Archiv nicht gefunden (Fehlercode  2).");
    return;
  }
  start(*program, searchFile);
}

void MainWindow::appointmentProgram() {
  fw::Dialog* member = oAdr ? dialog(oAdr) : nullptr;
  if (hTimeControl != fw::kNoWindow) {
    if (member && activeHandle() == oAdr) postMessage(oAdr, fw::WM_SEEKNOW, 1, 0);
    return;
  }
  IniFile& user = config_.user();
  std::string entry = std::string(trim(user.getString("Programme", "TC", "")));
  auto startTc = [&](const std::string& program, const std::string& title, const std::string& failure) {
    auto r = platform().startProcess(settingPath(program), {});
    if (!r) ui().info(title, failure);
  };
  if (entry.empty()) {
    std::optional<std::string> name;
    if (data_.oAnlage && data_.oAnlage->area()) {
      xbase::WorkArea* a = data_.oAnlage->area();
      data::KeptPosition keep(a);
      (void)a->setOrder(data_.aIndAnlage[0]);
      auto f = a->seek(xbase::SeekKey::ofText(cp("TC")));
      if (f && *f) name = trimmed(a->getText("NAMEANLAGE"));
    }
    if (!name) {
      notice().init("Pfadeintrag zu Time Control fehlt !\r\nSiehe Daten zum Verein.");
      return;
    }
    if (!ui().question("Frage", "Time-Control nicht gefunden.\r\nVerbindung " + *name + " eintragen ?")) return;
    if (!user.writeString("Programme", "TC", *name).isOk()) {
      ui().info("Hinweis", "Eintrag von " + *name + " fehlgeschlagen.");
      return;
    }
    ui().info("Hinweis", "Verbindung eingetragen.");
    startTc(*name, "Hinweis", "Kann TC.EXE nicht starten.");
    return;
  }
  startTc(entry, "Siehe " + user.path().string(), "Kann TC.EXE nicht starten...");
}

void MainWindow::remoteMaintenance() {
  std::filesystem::path program = platform().resolveCase(std::filesystem::path(data_.DPFAD) / "WARTUNGZEV.EXE");
  if (!platform().exists(program)) {
    notice().init(data_.DPFAD + "WARTUNGZEV.EXE nicht gefunden.");
    return;
  }
  auto r = platform().startProcess(program, {});
  if (!r) ui().info("Hinweis", "WARTUNGZEV.EXE kann nicht gestartet werden!");
}

}  // namespace zev::app
