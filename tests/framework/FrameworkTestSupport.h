// What the framework's tests share: a platform whose monotonic clock the test
// moves, an application object with a scripted person and settings in memory,
// and a small dialog that records the commands it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Dialog.h"
#include "framework/MemorySettingStore.h"
#include "support/ScriptedUi.h"
#include "support/TestPlatform.h"

namespace zev::test {

class ClockPlatform : public ManualClockPlatform {
 public:
  ClockPlatform() : ManualClockPlatform(1000000) {}
};

// An application with everything a clerk's session in a test needs.
struct TestApp {
  ClockPlatform platform;
  ScriptedUi ui;
  fw::MemorySettingStore settings;
  fw::Application app{platform, ui, settings};

  // Lets time pass second by second, delivering what becomes due.
  void waitSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      platform.advanceMillis(1000);
      app.localExec(0, true);
    }
  }
};

// A dialog that writes down every command and notification it receives.
class RecordingDialog : public fw::Dialog {
 public:
  RecordingDialog(fw::Application& app, std::string name, std::vector<std::string>* log)
      : Dialog(app, std::move(name)), log_(log) {}
  void declare(fw::DialogLayout& d) override {
    d.row().edit(101, "Suchbegriff", 20);
    d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
  }
  void onCommand(int id, int notifyCode) override {
    log_->push_back(dialogName() + ":" + std::to_string(id) + "/" + std::to_string(notifyCode));
    Dialog::onCommand(id, notifyCode);
  }

 private:
  std::vector<std::string>* log_;
};

}  // namespace zev::test
