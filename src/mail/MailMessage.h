// One e-mail as the program hands it to the transport: sender, recipients,
// subject, text and attachments, all text in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "mail/MailAddress.h"
#include "mail/MailAttachment.h"

namespace zev::mail {

struct MailMessage {
  MailAddress from;                  // "From"
  std::string envelopeFrom;          // MAIL FROM; empty: the address of `from`
  std::vector<MailAddress> replyTo;  // "Reply-To"; empty: none (replies go to `from`)
  std::vector<MailAddress> to;
  std::vector<MailAddress> cc;
  std::vector<MailAddress> bcc;  // envelope only, never in a header
  std::string subject;
  std::string text;  // plain text; any line ends
  std::vector<MailAttachment> attachments;
  std::string mailer = "ZevWin";  // "X-Mailer"
};

}  // namespace zev::mail
