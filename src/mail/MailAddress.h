// An e-mail address with an optional display name ("Erika Muster
// <erika@example.de>"), checked before it goes into a header or the SMTP
// envelope so that no line break or stray bracket can smuggle in a header.
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"

namespace zev::mail {

struct MailAddress {
  std::string address;      // local@domain, ASCII
  std::string displayName;  // UTF-8, may be empty

  // "Name <local@domain>", "<local@domain>" or "local@domain"; blanks
  // around are ignored. A malformed address gives a German message.
  static Result<MailAddress> parse(std::string_view text);

  // Whether the text is an address the SMTP envelope can carry: printable
  // ASCII without blanks, brackets or quotes, one "@" with text on both
  // sides, and at most 254 characters.
  static bool isValidAddress(std::string_view address);

  // The German message for an unusable address.
  static Status invalid(std::string_view text);
};

}  // namespace zev::mail
