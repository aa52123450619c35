#include "ScriptUi.h"

#include <iostream>
#include <string>

namespace {

std::string oneLine(std::string s) {
  for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, " / ");
  return s;
}

}  // namespace

zev::Answer ScriptUi::messageBox(const zev::MessageRequest& r) {
  std::cerr << "Meldung [" << r.title << "] " << oneLine(r.text) << "\n";
  using zev::Answer;
  using zev::Buttons;
  switch (r.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return r.defaultButton == 1 ? Answer::No : Answer::Yes;
    case Buttons::OkCancel: return r.defaultButton == 1 ? Answer::Cancel : Answer::Ok;
    case Buttons::RetryCancel: return Answer::Cancel;
    case Buttons::Ok: break;
  }
  return Answer::Ok;
}

void ScriptUi::notice(const std::string& text, int seconds) {
  std::cerr << "Hinweis: " << oneLine(text) << "\n";
  QtUi::notice(text, seconds);
}
