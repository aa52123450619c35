// Maintenance mode: one workstation needs every other one out of the data
// (reorganisation, update). It sets [System] ProgrammStop = 1 in the data
// directory's ZEV4W.INI and closes its own tables; the others see the flag
// on their 5-second timer, announce that they will close and, one
// Stopzeit later, close themselves; the first workstation has reached
// maintenance mode once it can open ZEVSTAM1.DBF exclusively, because every
// running workstation keeps that table open.
//
//   checkClose() is the timer's work on every workstation: the one that
//   started maintenance mode tries the exclusive open; the others poll the
//   stop flag every Pollzeit seconds (Stopzeit once it is set). The clock is
//   the platform's monotonic clock, so tests drive it.
//
// What the window does (closing dialogs, repainting the banner, determining
// the rights, processing pending messages) comes in as hooks; the close
// request goes to the main window through the data session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/AppData.h"

namespace zev::data {

struct MaintenanceHooks {
  std::function<void()> closeDialogs;     // every registered dialog receives "close"
  std::function<void()> processPending;   // pending window messages
  std::function<void()> determineRights;  // the user's rights, once the tables are open
  std::function<void()> repaint;          // the banner changed
};

class MaintenanceMode {
 public:
  static constexpr int kTimerId = 750;
  static constexpr int kTimerMillis = 5000;
  static constexpr int kCmdStart = 501;
  static constexpr int kCmdEnd = 502;

  explicit MaintenanceMode(AppData& app, MaintenanceHooks hooks = {});

  // Command 501: nothing when this workstation is in maintenance mode already.
  void start();
  // Command 502: nothing unless this workstation started maintenance mode.
  void end();
  // Timer 750.
  void checkClose();
  // When the program ends during maintenance mode (no update pending), the
  // stop flag is lifted.
  void onExit();
  // Whether the program may close now: not while this workstation is in
  // maintenance mode (the person is told so), unless an update waits.
  bool canClose();

  // The text the main window shows: "" in normal work.
  std::string banner() const;
  // This workstation has announced its closing.
  bool announced() const { return announced_; }
  // Seconds between two polls of the stop flag.
  int64_t pollInterval() const { return intervalSeconds_; }

  // The [System] keys of the data directory's ZEV4W.INI.
  int64_t pollSeconds();
  int64_t stopSeconds();
  int64_t closeCodeForEdits();
  bool isProgramStopped();

 private:
  bool tryReach();
  void pollStopFlag();
  bool userLockHeld();
  void call(const std::function<void()>& f) {
    if (f) f();
  }

  AppData& app_;
  MaintenanceHooks hooks_;
  int64_t lastPollMillis_;
  int64_t intervalSeconds_;
  bool announced_ = false;
};

}  // namespace zev::data
