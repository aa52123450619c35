// A message for the person at the screen, as data: the business code decides
// title, text and icon, the user interface shows it later.
#pragma once

#include <string>

namespace zev {

enum class MessageIcon { None, Information, Exclamation, Question, Stop };

struct UserMessage {
  std::string title;
  std::string text;  // UTF-8; "\r\n" (or "\r") is a line break
  MessageIcon icon = MessageIcon::None;

  friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

}  // namespace zev
