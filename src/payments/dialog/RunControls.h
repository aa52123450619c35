// The controls of a payment dialog around a long run (the dunning and
// debit runs, the dues adjustment, the bookings): while a run goes the
// application is locked, the buttons that start something and "&Schließen"
// are off, the run's stop button is on and the progress bar shows.
//
//   - a stop button asks the run to end after the current member;
//   - the window's close box does the same while a run goes, and closes the
//     window otherwise;
//   - "&Schließen" while a run goes only beeps.
//
//   RunControls::Running on(controls, kStop);   // until the end of the scope
//   controls.follow(bulk, "Mitgliedern");       // bar, "12 von 300 Mitgliedern", stop
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/BulkRun.h"
#include "framework/Application.h"
#include "framework/Dialog.h"

namespace zev::payments {

class RunControls {
 public:
  struct Ids {
    std::vector<int> idle;      // off while a run goes: the start buttons
    int close = 0;              // "&Schließen", off while a run goes
    std::vector<int> stops;     // the stop buttons, on only for their own run
    int progress = 0;           // the progress bar, shown while a run goes
    int progressText = 0;       // "<done> von <total> <what>"
  };

  RunControls(fw::Dialog& dialog, fw::Application& app, Ids ids);

  // Switches the controls for a run with the stop button `stopId` and back
  // at the end of its scope; the application is locked meanwhile.
  class Running {
   public:
    Running(RunControls& controls, int stopId);
    ~Running() { end(); }
    // The controls back before the end of the scope (the closing message);
    // the application stays locked until then.
    void end();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    RunControls& controls_;
    int stopId_;
    bool ended_ = false;
    fw::AppLock lock_;
  };

  bool running() const { return running_; }
  bool stopRequested() const { return stop_; }
  // The stop buttons and "&Schließen": true when the command was one of them
  // and has been handled (the dialog may be destroyed then).
  bool onCommand(int id);
  // The window's close box.
  void onCloseRequest();

  // Shows `done` of `total` on the bar and as "<done> von <total> <what>",
  // and lets the window take input (the stop button).
  void progress(uint64_t done, uint64_t total, const std::string& what);
  // The bulk run reports its progress here and stops when asked.
  void follow(common::BulkRun& run, const std::string& what);

 private:
  void set(bool on, int stopId);

  fw::Dialog& dialog_;
  fw::Application& app_;
  Ids ids_;
  bool running_ = false;
  bool stop_ = false;
};

}  // namespace zev::payments
