#include "ConsoleUi.h"

namespace zev::tool {
namespace {

// CR LF of the program's messages as line breaks of the terminal.
std::string lines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

class SilentProgress : public ProgressSink {
 public:
  void setText(const std::string&) override {}
  void setBar(int, int64_t, int64_t) override {}
  bool cancelled() override { return false; }
};

}  // namespace

Answer ConsoleUi::messageBox(const MessageRequest& r) {
  ++messages_;
  err_ << "zevdb: " << (r.title.empty() ? "" : r.title + ": ") << lines(r.text) << "\n";
  switch (r.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
  }
}

void ConsoleUi::notice(const std::string& text, int) { err_ << "zevdb: " << lines(text) << "\n"; }

std::unique_ptr<ProgressSink> ConsoleUi::beginProgress(const std::string&, int, bool) {
  return std::make_unique<SilentProgress>();
}

}  // namespace zev::tool
