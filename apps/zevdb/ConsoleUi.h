// The person at a terminal for the commands that run the data layer (init,
// verify): messages and notices go to the error stream, questions are
// answered with their safe choice (No, Cancel), progress is not drawn.
#pragma once

#include <ostream>

#include "base/Ui.h"

namespace zev::tool {

class ConsoleUi : public Ui {
 public:
  explicit ConsoleUi(std::ostream& err) : err_(err) {}

  Answer messageBox(const MessageRequest& request) override;
  void notice(const std::string& text, int seconds) override;
  std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&, bool) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<std::filesystem::path> chooseSaveFile(const FileRequest&) override { return std::nullopt; }
  std::unique_ptr<ProgressSink> beginProgress(const std::string& title, int bars, bool cancellable) override;
  void setWaitCursor(bool) override {}
  void openLink(const SafeLink&) override {}
  void beep() override {}

  int messages() const { return messages_; }

 private:
  std::ostream& err_;
  int messages_ = 0;
};

}  // namespace zev::tool
