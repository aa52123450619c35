// The person at the screen in the benchmarks: answers every question with
// its first button (Yes or OK), reads nothing and never cancels a run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/Ui.h"

namespace zev::bench {

class SilentUi : public Ui {
 public:
  Answer messageBox(const MessageRequest& r) override {
    return r.buttons == Buttons::YesNo || r.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
  }
  void notice(const std::string&, int) override {}
  std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&, bool) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<std::filesystem::path> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
  std::unique_ptr<ProgressSink> beginProgress(const std::string&, int, bool) override {
    struct None : ProgressSink {
      void setText(const std::string&) override {}
      void setBar(int, int64_t, int64_t) override {}
      bool cancelled() override { return false; }
    };
    return std::make_unique<None>();
  }
  void setWaitCursor(bool) override {}
  void openLink(const SafeLink&) override {}
  void beep() override {}
};

}  // namespace zev::bench
