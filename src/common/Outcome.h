// The result of a shared function that tells the user something when it fails:
// whether it succeeded, and the message the user interface is to show.
#pragma once

#include <optional>

#include "base/UserMessage.h"

namespace zev::common {

struct Outcome {
  bool ok = true;
  std::optional<UserMessage> message;

  static Outcome success() { return {}; }
  static Outcome failure(UserMessage m) { return {false, std::move(m)}; }
};

}  // namespace zev::common
