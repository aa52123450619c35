// The person at the screen, played by a script: every message box, notice,
// input, file choice and link is recorded, and the answers come from a list
// prepared by the test, in order. A message nobody prepared an answer for
// fails the test, and so does a prepared answer that is never asked for.
//
//   ScriptedUi ui;
//   ui.answer(Answer::Yes, "Änderungen speichern?");   // the next box must say this
//   ...
//   EXPECT_EQ(ui.messageTexts(), ...);
//
// Header only, so test programs that use it link only the framework.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/SafeLink.h"
#include "framework/Ui.h"

namespace zev::test {

class ScriptedUi : public fw::Ui {
 public:
  enum class Kind { Message, Notice, Input, File, Progress, Link, Beep };

  struct Event {
    Kind kind;
    std::string title;
    std::string text;
  };

  ScriptedUi() = default;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;
  ~ScriptedUi() override { verifyAllAnswersUsed(); }

  // --- The script -------------------------------------------------------
  // The answer to the next message box; when `expected` is given, the box's
  // title or text must contain it.
  ScriptedUi& answer(fw::Answer a, std::string expected = {}) {
    script_.push_back({Kind::Message, a, {}, {}, std::move(expected)});
    return *this;
  }
  // The next message box is an information the person confirms with OK.
  ScriptedUi& expectMessage(std::string expected) { return answer(fw::Answer::Ok, std::move(expected)); }
  // The next text input is answered with `text` (nullopt: Cancel).
  ScriptedUi& answerInput(std::optional<std::string> text, std::string expected = {}) {
    script_.push_back({Kind::Input, fw::Answer::Ok, std::move(text), {}, std::move(expected)});
    return *this;
  }
  // The next file chooser returns `file` (nullopt: Cancel).
  ScriptedUi& answerFile(std::optional<std::filesystem::path> file, std::string expected = {}) {
    script_.push_back({Kind::File, fw::Answer::Ok, {}, std::move(file), std::move(expected)});
    return *this;
  }
  // From now on message boxes are shown by `real` (the Qt layer's, for tests
  // that answer them with the keyboard); they are still recorded.
  ScriptedUi& showMessagesWith(fw::Ui* real) {
    real_ = real;
    return *this;
  }
  // The person presses Cancel in a progress window after it was asked n times.
  ScriptedUi& cancelProgressAfter(int checks) {
    cancelAfter_ = checks;
    return *this;
  }

  // --- What happened ----------------------------------------------------
  const std::vector<Event>& events() const { return events_; }
  std::vector<std::string> texts(Kind kind) const {
    std::vector<std::string> out;
    for (const auto& e : events_)
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }
  std::vector<std::string> messageTexts() const { return texts(Kind::Message); }
  std::vector<std::string> notices() const { return texts(Kind::Notice); }
  std::vector<std::string> links() const { return texts(Kind::Link); }
  int beeps() const { return static_cast<int>(texts(Kind::Beep).size()); }
  int waitCursorDepth() const { return waitDepth_; }
  void clearEvents() { events_.clear(); }
  // Fails the test when prepared answers are left over (also done at the end).
  void verifyAllAnswersUsed() {
    for (const auto& s : script_)
      ADD_FAILURE() << "Vorbereitete Antwort wurde nicht gebraucht (" << kindName(s.kind) << ", erwartet: \""
                    << s.expected << "\")";
    script_.clear();
  }

  // --- fw::Ui -------------------------------------------------------------
  fw::Answer messageBox(const fw::MessageRequest& r) override {
    events_.push_back({Kind::Message, r.title, r.text});
    if (real_) return real_->messageBox(r);
    auto step = next(Kind::Message, r.title, r.text);
    if (!step) return fallbackAnswer(r.buttons);
    return step->answer;
  }
  void notice(const std::string& text, int = 20) override { events_.push_back({Kind::Notice, "", text}); }
  std::optional<std::string> inputText(const std::string& title, const std::string& prompt, const std::string&,
                                       bool) override {
    events_.push_back({Kind::Input, title, prompt});
    auto step = next(Kind::Input, title, prompt);
    return step ? step->text : std::nullopt;
  }
  std::optional<std::filesystem::path> chooseOpenFile(const fw::FileRequest& r) override { return chooseFile(r); }
  std::optional<std::filesystem::path> chooseSaveFile(const fw::FileRequest& r) override { return chooseFile(r); }
  std::unique_ptr<fw::ProgressSink> beginProgress(const std::string& title, int = 1, bool = true) override {
    events_.push_back({Kind::Progress, title, ""});
    return std::make_unique<Progress>(*this);
  }
  void setWaitCursor(bool on) override { waitDepth_ += on ? 1 : -1; }
  void openLink(const fw::SafeLink& link) override { events_.push_back({Kind::Link, "", link.url()}); }
  void beep() override { events_.push_back({Kind::Beep, "", ""}); }

 private:
  fw::Ui* real_ = nullptr;
  struct Step {
    Kind kind;
    fw::Answer answer;
    std::optional<std::string> text;
    std::optional<std::filesystem::path> file;
    std::string expected;
  };

  class Progress : public fw::ProgressSink {
   public:
    explicit Progress(ScriptedUi& ui) : ui_(ui) {}
    void setText(const std::string& text) override { ui_.events_.push_back({Kind::Progress, "", text}); }
    void setBar(int, int64_t, int64_t) override {}
    bool cancelled() override { return ui_.cancelAfter_ >= 0 && ++checks_ > ui_.cancelAfter_; }

   private:
    ScriptedUi& ui_;
    int checks_ = 0;
  };

  static const char* kindName(Kind k) {
    switch (k) {
      case Kind::Message: return "Meldung";
      case Kind::Notice: return "Hinweisfenster";
      case Kind::Input: return "Eingabe";
      case Kind::File: return "Dateiauswahl";
      case Kind::Progress: return "Fortschritt";
      case Kind::Link: return "Link";
      case Kind::Beep: return "Ton";
    }
    return "?";
  }

  std::optional<Step> next(Kind kind, const std::string& title, const std::string& text) {
    if (script_.empty() || script_.front().kind != kind) {
      ADD_FAILURE() << "Unerwartete " << kindName(kind) << ": [" << title << "] " << text;
      return std::nullopt;
    }
    Step s = script_.front();
    script_.pop_front();
    if (!s.expected.empty() && title.find(s.expected) == std::string::npos &&
        text.find(s.expected) == std::string::npos)
      ADD_FAILURE() << kindName(kind) << " \"" << text << "\" (Titel \"" << title << "\") enthält nicht \""
                    << s.expected << "\"";
    return s;
  }

  std::optional<std::filesystem::path> chooseFile(const fw::FileRequest& r) {
    events_.push_back({Kind::File, r.title, r.fileName});
    auto step = next(Kind::File, r.title, r.fileName);
    return step ? step->file : std::nullopt;
  }

  // The answer a person would give to leave an unexpected box alone.
  static fw::Answer fallbackAnswer(fw::Buttons b) {
    switch (b) {
      case fw::Buttons::Ok: return fw::Answer::Ok;
      case fw::Buttons::YesNo: return fw::Answer::No;
      default: return fw::Answer::Cancel;
    }
  }

  std::deque<Step> script_;
  std::vector<Event> events_;
  int cancelAfter_ = -1;
  int waitDepth_ = 0;
};

}  // namespace zev::test
