#include "base/Ui.h"

namespace zev {

void Ui::info(const std::string& title, const std::string& text) {
  messageBox({title, text, Buttons::Ok, MessageIcon::Information, 0});
}

void Ui::error(const std::string& title, const std::string& text) {
  messageBox({title, text, Buttons::Ok, MessageIcon::Stop, 0});
}

bool Ui::question(const std::string& title, const std::string& text, bool defaultYes) {
  return messageBox({title, text, Buttons::YesNo, MessageIcon::Question, defaultYes ? 0 : 1}) == Answer::Yes;
}

Answer Ui::askYesNoCancel(const std::string& title, const std::string& text) {
  return messageBox({title, text, Buttons::YesNoCancel, MessageIcon::Question, 0});
}

void Ui::show(const UserMessage& message) {
  messageBox({message.title, message.text, Buttons::Ok, message.icon, 0});
}

}  // namespace zev
