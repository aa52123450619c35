#include "data/MaintenanceMode.h"

#include <cstdio>

#include "base/StringUtil.h"

namespace zev::data {
namespace {

constexpr const char* kSystem = "System";
constexpr const char* kStopping = "Das System versucht in den Wartungsmodus zu gehen. Bitte warten ...";
constexpr const char* kReached = "!   W A R T U N G S M O D U S    !";

}  // namespace

MaintenanceMode::MaintenanceMode(AppData& app, MaintenanceHooks hooks)
    : app_(app), hooks_(std::move(hooks)), lastPollMillis_(app.platform().monotonicMillis()) {
  intervalSeconds_ = pollSeconds();
}

int64_t MaintenanceMode::pollSeconds() { return app_.config().data().getInt(kSystem, "Pollzeit", 10); }
int64_t MaintenanceMode::stopSeconds() { return app_.config().data().getInt(kSystem, "Stopzeit", 120); }
int64_t MaintenanceMode::closeCodeForEdits() { return app_.config().data().getInt(kSystem, "EditDlg", -1); }
bool MaintenanceMode::isProgramStopped() { return app_.config().data().getInt(kSystem, "ProgrammStop", 0) == 1; }

std::string MaintenanceMode::banner() const {
  if (!app_.lAdminMode) return "";
  return app_.lAppReady ? kReached : kStopping;
}

void MaintenanceMode::start() {
  if (app_.lAdminMode) return;
  app_.NSUMMERECORDS = 0;
  call(hooks_.closeDialogs);
  Status s = app_.config().data().writeString(kSystem, "ProgrammStop", "1");
  if (!s.isOk()) {
    // Without the flag the other workstations would never leave.
    app_.ui().error("Fehler", "Der Wartungsmodus kann nicht begonnen werden.\r\n" + s.message());
    return;
  }
  app_.lAdminMode = true;
  app_.lAppReady = false;
  call(hooks_.processPending);

  app_.closeDataBases(&app_.NSUMMERECORDS);
  // Maintenance needs every table closed; a write that failed was told when
  // it was made.
  (void)app_.session().closeAllTables();

  if (app_.lZevUpdate) {
    Platform& p = app_.platform();
    std::filesystem::path dir = app_.DPFAD + "Databases";
    if (auto files = p.listDirectory(dir)) {
      for (const auto& f : *files)
        if (f.size() > 4 && equalsIgnoreCase(std::string_view(f).substr(f.size() - 4), ".CDX"))
          (void)p.remove(dir / f);  // an index left is built anew by the update run
    }
  }
  call(hooks_.repaint);
}

bool MaintenanceMode::tryReach() {
  std::filesystem::path table =
      app_.platform().resolveCase(app_.DPFAD + (app_.lDBFNTXAX ? "Databases/" : "") + "ZEVSTAM1.DBF");
  xbase::OpenOptions o;
  o.exclusive = true;
  o.openStructuralIndex = false;
  o.alias = "ZEVSTAM1_EXCL";
  auto opened = app_.session().env().open(table, o);
  if (!opened) return false;
  (void)app_.session().env().close(*opened);  // opened only to try exclusive use
  return true;
}

void MaintenanceMode::checkClose() {
  if (app_.lAdminMode) {
    if (app_.lAppReady || !tryReach()) return;
    app_.ui().beep();
    app_.ui().notice("Das System ist im Wartungsmodus.");
    app_.lAppReady = true;
    app_.openDatabases(false);
    call(hooks_.determineRights);
    call(hooks_.repaint);
    if (app_.lZevUpdate) {
      // The update installer runs once the program has ended.
      app_.lAdminMode = false;
      app_.session().postMainWindow(DataSession::kWmSysCommand, DataSession::kScClose);
    }
    return;
  }
  int64_t now = app_.platform().monotonicMillis();
  if (now - lastPollMillis_ <= intervalSeconds_ * 1000) return;
  lastPollMillis_ = now;
  if (userLockHeld()) return;
  pollStopFlag();
}

bool MaintenanceMode::userLockHeld() {
  Platform& p = app_.platform();
  std::string user = app_.cUserid.substr(0, 8);
  if (user.empty()) return false;
  std::filesystem::path lck = p.resolveCase(app_.CSYSDIR + user + ".LCK");
  if (!p.exists(lck)) return false;
  auto f = p.open(lck, OpenMode::ReadWrite);
  if (!f) return true;
  return !(*f)->shareLock(LockKind::Exclusive).isOk();
}

void MaintenanceMode::pollStopFlag() {
  if (isProgramStopped()) {
    intervalSeconds_ = stopSeconds();
    if (!announced_) {
      char minutes[32];
      std::snprintf(minutes, sizeof minutes, "%4.1f", static_cast<double>(intervalSeconds_) / 60.0);
      app_.ui().notice(std::string("Programm wird in ") + minutes + " Minuten automatisch beendet!", 999999 / 1000);
      announced_ = true;
    } else {
      app_.session().postMainWindow(DataSession::kWmClose, 0, closeCodeForEdits());
    }
    return;
  }
  if (announced_) {
    intervalSeconds_ = pollSeconds();
    announced_ = false;
  }
}

void MaintenanceMode::onExit() {
  if (!app_.lAdminMode || app_.lZevUpdate) return;
  // The other workstations stay stopped until the flag is lifted: a failed
  // write is told.
  if (Status s = app_.config().data().writeString(kSystem, "ProgrammStop", "0"); !s.isOk())
    app_.ui().messageBox({"Hinweis", "Der Programmstopp konnte nicht aufgehoben werden.\r\n" + s.message(), Buttons::Ok,
                          MessageIcon::Exclamation, 0});
}

bool MaintenanceMode::canClose() {
  if (!app_.lAdminMode || app_.lZevUpdate) return true;
  app_.ui().info("Hinweis", "System ist noch im Wartungsmodus, bitte erst beenden !!!");
  return false;
}

void MaintenanceMode::end() {
  if (!app_.lAdminMode) return;
  call(hooks_.closeDialogs);
  if (app_.oZev) {
    app_.oZev->release(true);
    app_.oZev.reset();
  }
  Status s = app_.config().data().writeString(kSystem, "ProgrammStop", "0");
  if (!s.isOk()) app_.ui().error("Fehler", "Der Wartungsmodus kann nicht beendet werden.\r\n" + s.message());
  app_.lAdminMode = false;
  app_.lZevUpdate = false;
  app_.lAppReady = false;
  app_.openDatabases(false);
  call(hooks_.determineRights);
  call(hooks_.repaint);
}

}  // namespace zev::data
