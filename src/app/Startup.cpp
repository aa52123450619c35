#include "app/Startup.h"

#include <algorithm>

#include "app/StartTimeExports.h"
#include "app/HotKeys.h"
#include "app/PasswordAdministrationDialog.h"
#include "app/PasswordStore.h"
#include "app/PinAssignmentDialog.h"
#include "app/ProgramInfoDialog.h"
#include "app/ReorganisationDialog.h"
#include "app/ShortcutsDialog.h"
#include "app/SystemInfoDialog.h"
#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "common/ClerkCode.h"
#include "common/Commands.h"
#include "common/PathFunctions.h"
#include "common/SignOnIdentity.h"
#include "common/UserPasswords.h"
#include "data/IndexBuilder.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"

namespace zev::app {
namespace {

std::string withSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string trimmed(const Result<std::string>& r) { return r ? std::string(trim(*r)) : std::string(); }

// The per-user store as the framework sees it: always the file the
// configuration currently names (the start-up may switch it).
class UserSettingStore : public fw::SettingStore {
 public:
  explicit UserSettingStore(ConfigStores& config) : config_(config) {}
  std::optional<std::string> readSetting(std::string_view section, std::string_view key) override {
    return config_.user().find(section, key);
  }
  Status writeSetting(std::string_view section, std::string_view key, std::string_view value) override {
    return config_.user().writeString(section, key, value);
  }
  Status deleteSetting(std::string_view section, std::string_view key) override {
    return config_.user().deleteKey(section, key);
  }

 private:
  ConfigStores& config_;
};

}  // namespace

Startup::Startup(Platform& platform, Ui& ui, StartOptions options)
    : platform_(platform), ui_(ui), options_(std::move(options)) {}

Startup::~Startup() {
  app_.reset();
  data_.reset();
}

void Startup::trace(const std::string& checkpoint, const std::string& value) {
  trace_.push_back(value.empty() ? checkpoint : checkpoint + ": " + value);
}

void Startup::fail(const std::string& title, const std::string& text) {
  ui_.messageBox({title, text, Buttons::Ok, MessageIcon::Stop, 0});
}

bool Startup::instanceAllowed(IniFile& user, bool otherRunning) {
  bool multi = user.getString("Instanz", "Multi", "0") == "1";
  if (otherRunning) {
    if (!multi || user.getInt("Instanz", "Anzahl", 1) > 1) return false;
    (void)user.writeString("Instanz", "Anzahl", "2");
    return true;
  }
  if (!multi) (void)user.writeString("Instanz", "Multi", "0 ");
  else (void)user.writeString("Instanz", "Anzahl", "1");
  return true;
}

// ---------------------------------------------------------------------------

Startup::Outcome Startup::run() {
  trace("Startzeit", platform_.now().date.toGerman() + " " + platform_.now().timeText());
  // The program directory, the configuration stores, the error log and the
  // application object with the dialogs the shell brings itself.
  std::string sysDir = withSeparator(options_.programDir.string());
  config_ = std::make_unique<ConfigStores>(platform_, sysDir, sysDir, options_.userIni);
  // One program per user and data folder: a start on another data folder
  // is another program.
  const bool otherRunning = options_.otherInstanceRunning ||
                            (options_.otherInstanceOn && options_.otherInstanceOn(dataDirectory()));
  if (!instanceAllowed(config_->user(), otherRunning)) return Outcome::Raise;
  ErrorLogOptions lo;
  lo.logFile = std::filesystem::path(sysDir) / "Error.txt";
  lo.executable = options_.executable;
  log_ = std::make_unique<ErrorLog>(platform_, lo);
  data_ = std::make_unique<data::AppData>(platform_, *config_, log_.get(), ui_);
  auto store = std::make_unique<UserSettingStore>(*config_);
  app_ = std::make_unique<MainWindow>(platform_, ui_, *store, *config_, *data_);
  userStore_ = std::move(store);
  app_->setErrorLog(log_.get());
  app_->setPasswordIterations(options_.passwordIterations);
  app_->promptDriver = options_.promptDriver;
  app_->registerDialog(cmd::kReorganisation, [](MainWindow& a) { return a.open<ReorganisationDialog>(); });
  app_->registerDialog(cmd::kPasswords, [](MainWindow& a) { return a.open<PasswordAdministrationDialog>(); });
  app_->registerDialog(cmd::kPins, [](MainWindow& a) { return a.open<PinAssignmentDialog>(); });
  app_->registerDialog(cmd::kInfo, [](MainWindow& a) { return a.open<ProgramInfoDialog>(); });
  app_->registerDialog(cmd::kSystemInfo, [](MainWindow& a) { return a.open<SystemInfoDialog>(); });
  app_->registerDialog(cmd::kKeyCombinations, [](MainWindow& a) { return a.open<ShortcutsDialog>(); });
  if (options_.onApplication) options_.onApplication(*app_);

  if (!directories()) return Outcome::End;
  if (!associationMaster()) return Outcome::End;
  userAndClerk();
  backupBeforeMigration();
  if (!indexCatalogue()) return Outcome::End;
  rightsRowAndStore();
  commandLineParameter();
  if (!workFolders()) return Outcome::End;
  settings();
  if (auto early = batchOrStop()) return *early;
  // The global switches of the data directory's ZEV4W.INI: test bookings,
  // password coding, the folders for attachments, the mail dispatch.
  IniFile& d = config_->data();
  app_->LTESTBUCHUNG = d.getInt("System", "Testbuchung", 0) == 1;
  app_->NCODIERT = static_cast<int>(d.getInt("System", "Codieren", 0));
  app_->LANLGRELATIVE = !trim(d.getString("Einstellungen", "Ordner4Anlagen", "")).empty();
  app_->CPFAD4ANLAGE = d.getString("Einstellungen", "Pfad4Anlagen", "");
  app_->NMAILVERSAND = d.getInt("Einstellungen", "Emailversand", 0);
  // Menu, tool bar and status bar; the main window shown as it was left.
  app_->buildMainWindow();
  app_->lMaximised = config_->user().getInt("Programme", "ZEV", 1) == 1;
  if (app_->view()) app_->view()->showMainWindow(app_->lMaximised);
  // The file names of the tables.
  data_->assignTableNames();
  // The permanently open tables, then the timers of maintenance mode and of
  // the change notice.
  if (!data_->openDatabases(false)) {
    trace("OpenDatabases", "fehlgeschlagen");
    return Outcome::End;
  }
  app_->startTimers();
  // Long clerk codes, the reports, the association's row, the rights, the
  // mandants and passwords, the last member number, the years and captions,
  // and the login.
  if (d.getInt("Einstellungen", "Sachbearbeiter", 0) > 0) app_->lSachbKurz = false;
  reportsOk_ = reportCheck();
  if (data_->session().programEndRequested()) return Outcome::End;
  associationRow();
  app_->determineRights();
  clientsAndPasswords();
  if (data_->oMitglieder && data_->oMitglieder->area()) {
    xbase::WorkArea* m = data_->oMitglieder->area();
    if (m->goBottom().isOk() && !m->eof()) app_->cMitgnr = trimmed(m->getText("MITGNR"));
    (void)m->goTop();
  }
  yearsAndCaptions();
  if (!login()) return Outcome::End;
  // The title names the association and the clerk, the status bar the clerk
  // and the data directory.
  {
    std::string title = "ZEV4WIN";
    std::string verein(trim(d.getString("System", "Verein", "")));
    if (!verein.empty()) title += " – " + verein;
    std::string clerk(trim(data_->cSb.empty() ? data_->cUserid : data_->cSb + " (" + data_->cUserid + ")"));
    if (!clerk.empty()) title += " – " + clerk;
    app_->cCaption = title;
  }
  app_->statusBar().setStatusBar({{"Bereit"}, {data_->cSb + " / " + data_->cUserid}, {data_->DPFAD}});
  if (options_.startTasks) {
    trace("Starttasks");
    options_.startTasks(*app_);
  }
  appointmentPath();
  trace("Start fertig");
  app_->lAppReady = true;
  return Outcome::Run;
}

std::string Startup::dataDirectory() {
  std::string sysDir = withSeparator(options_.programDir.string());
  std::string dataDir = options_.dataDir ? options_.dataDir->string()
                                         : std::string(trim(config_->central().getString("Directory", "SysDir", sysDir)));
  if (dataDir.empty()) dataDir = sysDir;
  std::replace(dataDir.begin(), dataDir.end(), '\\', '/');
  return dataDir;
}

bool Startup::directories() {
  IniFile& central = config_->central();
  // The temp folder.
  std::string tempDir = central.getString("Directory", "TempDir", "??");
  if (tempDir != "??" && !trim(tempDir).empty()) app_->TempDir = withSeparator(std::string(trim(tempDir)));
  else app_->TempDir = common::tempFolder(platform_, options_.executable, "ZevWin");
  // The data directory; --data overrides the setting.
  std::string sysDir = withSeparator(options_.programDir.string());
  data_->setDirectories(sysDir, dataDirectory());
  trace("dPfad", data_->DPFAD);
  // A data set of the database server is not served by this version.
  if (auto files = platform_.listDirectory(data_->DPFAD)) {
    for (const auto& f : *files)
      if (f.size() > 4 && toUpperAscii(f.substr(f.size() - 4)) == ".ADD") trace("Datenbankserver nicht verfügbar", f);
  } else {
    fail("Fehler", "Vereinsstammdatei ZEVSTAM1.DBF fehlt im Verzeichnis >" + data_->DPFAD + "< \r\nVermutlich falsches Verzeichnis.");
    return false;
  }
  return true;
}

bool Startup::associationMaster() {
  // The association master ZEVSTAM1: variant, switches, number; not read
  // during an update run.
  if (platform_.exists(platform_.resolveCase(data_->DPFAD + ConfigStores::kIniName)) &&
      config_->data().getInt("System", "Update", 0) == 1) {
    updateRun_ = true;
    return true;
  }
  if (!platform_.exists(platform_.resolveCase(data_->DPFAD + "ZEVSTAM1.DBF"))) {
    fail("Fehler", "Vereinsstammdatei ZEVSTAM1.DBF fehlt im Verzeichnis >" + data_->DPFAD + "< \r\nVermutlich falsches Verzeichnis.");
    return false;
  }
  auto zev = data::SharedTable::open(data_->session(), data_->DPFAD + "ZEVSTAM1");
  if (!zev->lOK) return false;
  xbase::WorkArea* a = zev->area();
  const data::AssociationVariant variant = data::AssociationVariant::read(*a).valueOr({});
  data_->LMIETER = !variant.isLandlords();
  app_->LEXTERN = trimmed(a->getText("BUCHH02")) == "Neuer Verein";
  app_->LSCANNBUTTON = trimmed(a->getText("UPD16")) == "J";
  version_ = trimmed(a->getText("VERSION"));
  data_->cVnr = variant.number();
  zev->release(true);
  trace("cVnr", data_->cVnr);
  return true;
}

void Startup::userAndClerk() {
  // The user and the clerk code derived from the user name.
  std::string user = common::ClerkCode::userName(signOn());
  if (user.empty()) user = common::ClerkCode::kUnknown;
  data_->cUserid = user;
  log_->setUser(user);
  data_->cSb = common::ClerkCode::fromUserName(user, data_->cVnr);
  trace("cSb", data_->cSb);
}

std::string Startup::signOn() {
  // The login name, or the user ZEV_USER asks for where that is allowed.
  common::SignOnRequest request;
  request.loginName = common::ClerkCode::userName(platform_.userName());
  request.requested = common::ClerkCode::userName(platform_.environmentVariable("ZEV_USER"));
  if (request.requested.empty()) return request.loginName;
  request.demoDataSet = config_->data().getInt("System", common::SignOnIdentity::kDemoDataKey, 0) == 1;
  if (!request.demoDataSet) {
    auto rechte = data::SharedTable::open(data_->session(), false, data_->DPFAD + "RECHTE");
    if (rechte->lOK) {
      auto stored = common::UserPasswords::storedFor(*rechte->area(), request.requested);
      if (stored) request.storedPassword = *stored;
      rechte->release(true);
    }
  }
  common::SignOnResult result = common::SignOnIdentity::decide(request, [this](const std::string& prompt) {
    return ui_.inputText(common::SignOnIdentity::kTitle, prompt, {}, true);
  });
  if (!result.logLine.empty()) {
    log_->setUser(result.user);
    (void)log_->log(result.logLine, "Computer " + platform_.computerName());
    trace("Anmeldung", result.logLine);
  }
  if (!result.notice.empty()) ui_.messageBox(
        {common::SignOnIdentity::kTitle, result.notice, Buttons::Ok, MessageIcon::Exclamation, 0});
  return result.user;
}

void Startup::backupBeforeMigration() {
  // Tables delivered for a structure change ("_NAME.DBF") leave a
  // copy of the current table in a dated backup folder.
  auto files = platform_.listDirectory(data_->DPFAD);
  if (!files) return;
  std::string folder = data_->DPFAD + "Sicherung" + platform_.today().toDtos() + "/";
  for (const auto& f : *files) {
    std::string upper = toUpperAscii(f);
    if (upper.size() < 6 || upper[0] != '_') continue;
    std::string ext = upper.substr(upper.size() - 4);
    if (ext != ".DBF" && ext != ".FPT") continue;
    auto current = platform_.resolveCase(data_->DPFAD + upper.substr(1));
    if (!platform_.exists(current)) continue;
    if (!platform_.createDirectories(folder).isOk()) {
      fail("Fehler", "Ordner >" + folder + "< \r\nkonnte nicht angelegt werden.");
      return;
    }
    auto bytes = readFileBytes(platform_, current, uint64_t(4) << 30);
    if (!bytes) continue;
    std::filesystem::path target = std::filesystem::path(folder) / upper.substr(1);
    (void)replaceFile(platform_, target, target.string() + ".tmp", *bytes);
  }
}

bool Startup::indexCatalogue() {
  // The catalogue's own index, then every missing index.
  data::IndexBuilder builder(data_->session());
  data::IndexBuilder::Options o;
  o.cDriver = "DBFCDX";
  o.central = &config_->central();
  Status s = builder.init("INDEX", data_->DPFAD, o);
  if (!s.isOk()) trace("Indexkatalog", s.message());
  if (!builder.lOK) return false;  // cancelled: the program ends
  Status r = data_->readIndexCatalogue();
  if (!r.isOk()) trace("aIndexAll", r.message());
  trace("aIndexAll", std::to_string(data_->AINDEXALL.size()));
  return true;
}

void Startup::rightsRowAndStore() {
  // The user's row of RECHTE decides where the per-user settings live; the
  // name must match exactly (without regard to case).
  bool useRegistry = true;
  auto rechte = data::SharedTable::open(data_->session(), false, data_->DPFAD + "RECHTE");
  if (rechte->lOK) {
    xbase::WorkArea* a = rechte->area();
    const std::string user = toUpperAscii(data_->cUserid);
    (void)a->goTop();
    while (!a->eof()) {
      if (toUpperAscii(trimmed(a->getText("TEILNEHMER"))) == user) {
        userRowFound_ = true;
        if (a->fieldIndex("USEREG") >= 0) useRegistry = a->getLogical("USEREG").valueOr(true);
        // The right to install updates (and to lift a program stop).
        if (a->fieldIndex("ALLOWUPD") >= 0) app_->lAllowUpdate = a->getLogical("ALLOWUPD").valueOr(false);
        break;
      }
      if (!a->skip().isOk()) break;
    }
    rechte->release(true);
  }
  if (!useRegistry) config_->setUserIni(std::filesystem::path(app_->TempDir) / ConfigStores::kIniName);
  if (!userRowFound_) trace("Kein Eintrag in RECHTE", data_->cUserid);
}

void Startup::commandLineParameter() {
  // The command-line parameter: the answer of an update run.
  const std::string& p = options_.param;
  if (p.empty()) return;
  IniFile& central = config_->central();
  if (central.getInt("System", "ProgrammStop", 0) > 0) {
    if (p == "UpdateOK" || p.rfind("UpdateNoOK", 0) == 0) {
      (void)central.writeString("System", "ProgrammStop", "0");
      (void)central.writeString("System", "UpdateEXE", "0");
      if (p != "UpdateOK") data_->session().log("Update fehlgeschlagen!", "Grund: " + p.substr(10));
    }
  } else if (p.rfind("ReportDll", 0) == 0) {
    trace("lReport");
  }
}

bool Startup::workFolders() {
  // The per-user work folder keeps each clerk's work files apart.
  std::string computer = platform_.computerName();
  app_->cComputer = computer;
  data_->cDirTemp = data_->DPFAD + "Temp/" + computer + "/" + data_->cUserid + "/";
  app_->cADSTemp = "./Temp/" + computer + "/" + data_->cUserid + "/";
  if (!platform_.createDirectories(data_->cDirTemp).isOk()) {
    fail("Fehler", "Ordner >" + data_->cDirTemp + "< \r\nkonnte nicht angelegt werden.");
    return false;
  }
  app_->cComputer = computer + "-" + data_->cUserid;
  return true;
}

void Startup::settings() {
  // Browse and edit settings, the hot-key wait time, the document archive.
  app_->setCutTextMode(true);
  app_->lShowBubbles = true;
  app_->lUseNoEditColor = true;
  app_->keys().setWaitTime(parseWaitTime(config_->data().getString("System", "WaitTime", "0.4")));
  app_->cDMS = toUpperAscii(trim(config_->data().getString("Einstellungen", "DMS", " ")));
}

std::optional<Startup::Outcome> Startup::batchOrStop() {
  // Batch runs named by the parameter end the start here; a program stop
  // ends it unless the user may lift it.
  const std::string& p = options_.param;
  auto batch = [&](const std::string& prefix) { return p.size() > prefix.size() && p.rfind(prefix + "=", 0) == 0; };
  auto folderMissing = [&](const std::string& name, const std::string& what) {
    std::filesystem::path path(name);
    std::filesystem::path folder = batch("4Archiv") ? path : path.parent_path();
    if (folder.empty() || !platform_.exists(folder)) {
      data_->session().log("Verzeichnis >" + folder.string() + "< " + what);
      return true;
    }
    return false;
  };
  if (batch("4Archiv")) {
    std::string folder = withSeparator(p.substr(8));
    if (!folderMissing(folder, "für MITGLNTX.dbf nicht vorhanden: " + app_->cDMS))
      data_->session().log("Archivkopie MITGLNTX", "in dieser Version noch nicht verfügbar");
    return Outcome::Batch;
  }
  if (batch("4HUGEXPORT")) {
    if (!folderMissing(p.substr(11), "für Export VuD nicht vorhanden."))
      StartTimeExports(data_->session(), data_->DPFAD).nameList(p.substr(11));
    return Outcome::Batch;
  }
  if (batch("4TELEFON")) {
    if (!folderMissing(p.substr(9), "für Export Telefondaten nicht vorhanden.")) {
      // The table and the text file share the name without its ending.
      std::filesystem::path base(p.substr(9));
      StartTimeExports(data_->session(), data_->DPFAD).telephoneList(base.parent_path() / base.stem());
    }
    return Outcome::Batch;
  }
  IniFile& d = config_->data();
  if (d.getInt("System", "ProgrammStop", 0) == 1) {
    if (!app_->lAllowUpdate) {
      ui_.messageBox({"Programmsperre", "Im Moment findet eine Reorganisation oder ein Update statt!\r\nBitte das Programm beenden!",
                      Buttons::Ok, MessageIcon::Stop, 0});
      return Outcome::End;
    }
    if (!ui_.question("Programmsperre", "Programmstop festgestellt, Aufheben?")) return Outcome::End;
    Status s = d.writeString("System", "ProgrammStop", "0");
    if (!s.isOk()) {
      fail("Programmsperre", s.message());
      return Outcome::End;
    }
  }
  return std::nullopt;
}

bool Startup::reportCheck() {
  // The report control table and the layout of every report.
  auto runin = data::SharedTable::open(data_->session(), false, data_->DPFAD + "RRWRUNIN");
  if (!runin->lOK) {
    fail("Fehler", ">RRWRUNIN.DBF< nicht im Ordner " + data_->DPFAD);
    data_->closeDataBases();
    data_->session().endProgram();
    return false;
  }
  xbase::WorkArea* a = runin->area();
  if (std::string replacement = data_->variant().dunningReport(); !replacement.empty()) {
    (void)a->goTop();
    while (!a->eof()) {
      if (toUpperAscii(trimmed(a->getText("RI_REPORT"))) == "MAHNA4.RRW") {
        // A row another workstation holds is left; the check goes on with the next start.
        if (!runin->changeCurrent("RRWRUNIN", [&](xbase::WorkArea& w) { return w.putText("RI_REPORT", replacement); })) {
          runin->release();
          return false;
        }
        break;
      }
      if (!a->skip().isOk()) break;
    }
  }
  bool ok = true;
  (void)a->goTop();
  while (!a->eof()) {
    std::string report = trimmed(a->getText("RI_REPORT"));
    // A layout of a function this program does not have is no concern of
    // the clerk's at the start.
    const auto& printed = options_.printedReports;
    const bool used = printed.empty() || std::any_of(printed.begin(), printed.end(), [&](const std::string& r) {
                        return equalsIgnoreCase(r, report);
                      });
    if (used && !report.empty() && !platform_.exists(platform_.resolveCase(data_->DPFAD + report))) {
      ui_.messageBox({"Hinweis", "Report " + report + " fehlt im Verzeichnis " + data_->DPFAD, Buttons::Ok,
                      MessageIcon::Exclamation, 0});
      ok = false;
      break;
    }
    if (!a->skip().isOk()) break;
  }
  runin->release();
  return ok;
}

void Startup::associationRow() {
  // The association's row of ZEVSTAM2: its name for the INI, the member-
  // number picture.
  if (!data_->oZevstam2 || !data_->oZevstam2->area()) return;
  xbase::WorkArea* a = data_->oZevstam2->area();
  std::string mdt;
  if (data_->oZev && data_->oZev->area()) {
    (void)data_->oZev->area()->goTop();
    mdt = data_->oZev->area()->getText("MDT").valueOr("");
  }
  (void)a->setOrder("IZEVNR");
  auto f = a->seek(xbase::SeekKey::ofText(utf8ToCp850(data_->cVnr + (mdt.empty() ? std::string(" ") : mdt))));
  if (!f || !*f) f = a->seek(xbase::SeekKey::ofText(utf8ToCp850(data_->cVnr)));
  if (f && *f) {
    (void)config_->data().writeString("System", "Verein", trimmed(a->getText("ZEVNAM")));
    app_->sMitpic = trimmed(a->getText("MITPIC"));
  }
}

void Startup::clientsAndPasswords() {
  // Table names with the clerk code; the association's mandants.
  data_->assignTableNames();
  if (!data_->oZevstam2 || !data_->oZevstam2->area()) return;
  xbase::WorkArea* a = data_->oZevstam2->area();
  data::KeptPosition keep(a);
  app_->cMDT.clear();
  (void)a->goTop();
  while (!a->eof()) {
    if (trimmed(a->getText("ZEVNR")) == data_->cVnr) app_->cMDT.push_back(a->getText("MDT").valueOr(""));
    if (!a->skip().isOk()) break;
  }
  if (app_->NCODIERT == 2) {
    PasswordStore store(*data_, app_->codec(), app_->NCODIERT);
    Status s = store.clearForAssociation(data_->cVnr);
    if (!s.isOk()) ui_.info("Hinweis", s.message());
  }
}

void Startup::yearsAndCaptions() {
  // The accounting years, the fee captions and the seek delay.
  if (data_->oZev && data_->oZev->area()) {
    xbase::WorkArea* z = data_->oZev->area();
    (void)z->goTop();
    const char* fields[] = {"JH1", "JH2", "JH3", "JH4", "JH0"};
    for (int i = 0; i < 5; ++i) {
      std::string y = trimmed(z->getText(fields[i]));
      int year = 0;
      for (char c : y)
        if (c >= '0' && c <= '9') year = year * 10 + (c - '0');
      app_->aZevJahre[static_cast<size_t>(i)] = year > 0 ? Date::fromYmd(year, 1, 1) : Date();
    }
    if (auto w = z->getDecimal("WZEITSEEK")) fw::Dialog::setSeekWaitTime(w->toDouble());
  }
  if (data_->oTabelle && data_->oTabelle->area()) {
    xbase::WorkArea* t = data_->oTabelle->area();
    data::KeptPosition keep(t);
    (void)t->setOrder(data_->aIndTabelle[0]);
    const char* keys[] = {"GBEZA", "GBEZM", "GBEZ1", "GBEZ2", "GBEZS"};
    for (int i = 0; i < 5; ++i) {
      auto f = t->seek(xbase::SeekKey::ofText(keys[i]));
      app_->aGebBez[static_cast<size_t>(i)] = f && *f ? trimmed(t->getText("TABTEXT")) : std::string();
    }
  }
}

bool Startup::login() {
  // The login when the association asks for it.
  bool required = false;
  if (data_->oZev && data_->oZev->area()) {
    (void)data_->oZev->area()->goTop();
    required = trimmed(data_->oZev->area()->getText("UPD12")) == "J";
  }
  if (!required) return true;
  if (app_->askPassword(3, "Anmeldung ZevWin", nullptr, "PASSWORTDLG")) return true;
  trace("Anmeldung", "abgebrochen");
  app_->postMessage(fw::kMainWindow, MainWindow::kWmSysCommand, MainWindow::kScClose, 0);
  return false;
}

void Startup::appointmentPath() {
  // The appointment program named in the attachments table goes to the
  // user's settings.
  if (!data_->oAnlage || !data_->oAnlage->area()) return;
  xbase::WorkArea* a = data_->oAnlage->area();
  data::KeptPosition keep(a);
  (void)a->setOrder(data_->aIndAnlage[0]);
  auto f = a->seek(xbase::SeekKey::ofText("TC"));
  if (!f || !*f) return;
  std::string name = trimmed(a->getText("NAMEANLAGE"));
  IniFile& user = config_->user();
  std::string current = user.getString("Programme", "TC", "");
  if (current.empty() || std::string(trim(current)) != name) (void)user.writeString("Programme", "TC", name);
}

}  // namespace zev::app
