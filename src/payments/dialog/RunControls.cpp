#include "payments/dialog/RunControls.h"

#include <algorithm>

#include "framework/ProgressBar.h"

namespace zev::payments {

RunControls::RunControls(fw::Dialog& dialog, fw::Application& app, Ids ids)
    : dialog_(dialog), app_(app), ids_(std::move(ids)) {}

RunControls::Running::Running(RunControls& controls, int stopId)
    : controls_(controls), stopId_(stopId), lock_(controls.app_) {
  controls_.set(true, stopId_);
}

void RunControls::Running::end() {
  if (ended_) return;
  ended_ = true;
  controls_.set(false, stopId_);
}

void RunControls::set(bool on, int stopId) {
  running_ = on;
  stop_ = false;
  for (int id : ids_.idle) dialog_.enable(id, !on);
  if (ids_.close) dialog_.enable(ids_.close, !on);
  dialog_.enable(stopId, on);
  if (ids_.progress) dialog_.showControl(ids_.progress, on);
}

bool RunControls::onCommand(int id) {
  if (std::find(ids_.stops.begin(), ids_.stops.end(), id) != ids_.stops.end()) {
    if (running_) stop_ = true;
    return true;
  }
  if (ids_.close && id == ids_.close) {
    if (running_) dialog_.ui().beep();
    else dialog_.destroy();
    return true;
  }
  return false;
}

void RunControls::onCloseRequest() {
  if (running_) {
    stop_ = true;
    return;
  }
  dialog_.destroy();
}

void RunControls::progress(uint64_t done, uint64_t total, const std::string& what) {
  if (ids_.progress) {
    if (fw::ProgressBar* bar = dialog_.control(ids_.progress).progress.get()) {
      if (bar->total() != static_cast<int64_t>(total)) bar->setTotal(static_cast<int64_t>(total));
      bar->advanceTo(static_cast<int64_t>(done));
    }
  }
  if (ids_.progressText)
    dialog_.setText(ids_.progressText, std::to_string(done) + " von " + std::to_string(total) + " " + what);
  app_.localExec(0, true);
}

void RunControls::follow(common::BulkRun& run, const std::string& what) {
  run.onProgress([this, what](uint64_t done, uint64_t total) { progress(done, total, what); })
      .stopWhen([this] { return stop_; });
}

}  // namespace zev::payments
