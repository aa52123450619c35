// The one way business code talks to the person at the screen: message boxes,
// notices, questions, text input, file choosers, progress and the wait cursor.
// The Qt layer implements it with dialogs; tests implement it with a script
// that records every text and returns preset answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/UserMessage.h"
#include "base/SafeLink.h"

namespace zev {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  std::string title;
  std::string text;  // UTF-8; CR LF is a line break
  Buttons buttons = Buttons::Ok;
  MessageIcon icon = MessageIcon::None;
  int defaultButton = 0;  // 0 = the first button of `buttons`, 1 the second, ...
};

struct FileFilter {
  std::string description;            // "Kontoauszüge"
  std::vector<std::string> patterns;  // {"*.sta", "*.txt"}
};

struct FileRequest {
  std::string title;
  std::filesystem::path folder;  // where the chooser starts
  std::string fileName;          // proposed name
  std::vector<FileFilter> filters;
};

// A long run's progress as the person sees it: a text, one or more bars and,
// when the run may be stopped, a cancel button.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void setText(const std::string& text) = 0;
  virtual void setBar(int bar, int64_t done, int64_t total) = 0;
  // True once the person pressed the cancel button.
  virtual bool cancelled() = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // A modal message box; returns the button pressed (closing the box counts
  // as Cancel, or as No when there is no Cancel button, or Ok for Ok alone).
  virtual Answer messageBox(const MessageRequest& request) = 0;
  // A small non-modal notice that closes itself after `seconds`.
  virtual void notice(const std::string& text, int seconds = 20) = 0;
  // A line of text, hidden as it is typed when `password`; nullopt on Cancel.
  virtual std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                               const std::string& initial = {}, bool password = false) = 0;
  // nullopt when the person cancels.
  virtual std::optional<std::filesystem::path> chooseOpenFile(const FileRequest& request) = 0;
  virtual std::optional<std::filesystem::path> chooseSaveFile(const FileRequest& request) = 0;
  // Shows a progress window until the returned object is destroyed.
  virtual std::unique_ptr<ProgressSink> beginProgress(const std::string& title, int bars = 1,
                                                      bool cancellable = true) = 0;
  // The wait cursor; calls nest.
  virtual void setWaitCursor(bool on) = 0;
  // Opens a checked address with the desktop's program for it.
  virtual void openLink(const SafeLink& link) = 0;
  virtual void beep() = 0;

  // Shorthands.
  void info(const std::string& title, const std::string& text);
  void error(const std::string& title, const std::string& text);
  // Yes/No question; true for Yes.
  bool question(const std::string& title, const std::string& text, bool defaultYes = true);
  // Yes/No/Cancel question.
  Answer askYesNoCancel(const std::string& title, const std::string& text);
  // A message prepared by business code (title, text, icon), with OK.
  void show(const UserMessage& message);
};

// Shows the wait cursor while it exists.
class WaitCursor {
 public:
  explicit WaitCursor(Ui& ui) : ui_(ui) { ui_.setWaitCursor(true); }
  ~WaitCursor() { ui_.setWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Ui& ui_;
};

}  // namespace zev
