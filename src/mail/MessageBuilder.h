// Builds the text of an e-mail as it goes over SMTP (RFC 5322 with MIME):
// CR LF line ends, header lines folded at 78 characters, non-ASCII header
// text as encoded words, the text part in UTF-8 (quoted-printable, or Base64
// for text that is mostly non-ASCII), attachments in Base64 in a
// multipart/mixed body with their file names in RFC 2231 and RFC 2047 form.
// No line is longer than 998 characters. Dot-stuffing is left to the
// transport.
#pragma once

#include <string>
#include <vector>

#include "base/Platform.h"
#include "mail/MailMessage.h"

namespace zev::mail {

struct BuiltMessage {
  std::string text;                             // header and body
  std::string messageId;                        // "<...@domain>" as in the header
  std::string envelopeFrom;                     // for MAIL FROM
  std::vector<std::string> envelopeRecipients;  // To, Cc and Bcc, each once
};

class MessageBuilder {
 public:
  // The platform's clock gives the "Date" header.
  explicit MessageBuilder(Platform& platform) : platform_(platform) {}

  // Fails with the German message when the sender or every recipient is
  // missing ("Mailabsender From fehlt", "Mailempfaenger To fehlt") or an
  // address is malformed.
  Result<BuiltMessage> build(const MailMessage& message);

 private:
  Platform& platform_;
};

}  // namespace zev::mail
