// Sends e-mails over SMTP with libcurl: STARTTLS (required, port 587), TLS
// from the start (SMTPS, 465) or, only when configured, unencrypted (25);
// login with the account's name and password; the server's certificate is
// checked against the system's or the configured certificate authorities.
//
// Only a 2xx reply (334 and 354 where they belong) counts as success. A
// recipient refused with 4xx or 5xx, a refused message, a time-out or a lost
// connection leave the recipients concerned not sent, each with the reason
// (the server's whole reply, or a German text), so that a later run can send
// exactly to them.
//
// One client may send many messages; it keeps the connection open between
// them (providers limit logins) and closes it when it is destroyed. A client
// is used by one thread at a time; cancel() may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Platform.h"
#include "mail/MailMessage.h"
#include "mail/MessageBuilder.h"
#include "mail/SendReport.h"
#include "mail/SmtpSettings.h"
#include "mail/SmtpTrace.h"

namespace zev::mail {

class SmtpClient {
 public:
  // Bytes of the message handed to the server so far, and the message's size.
  using Progress = std::function<void(uint64_t sent, uint64_t total)>;

  // trace may be null; it must outlive the client.
  SmtpClient(Platform& platform, SmtpSettings settings, SmtpTrace* trace = nullptr);
  ~SmtpClient();
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  // Builds the message (MessageBuilder) and sends it to its To, Cc and Bcc
  // recipients.
  SendReport send(const MailMessage& message, const Progress& progress = {});
  // Sends a message built before.
  SendReport send(const BuiltMessage& message, const Progress& progress = {});

  // Stops the message being sent ("Abgebrochen durch Anwender") and every
  // later one of this client.
  void cancel() { cancelled_ = true; }

  const SmtpSettings& settings() const { return settings_; }

  struct Transfer;  // one message on its way, seen by the library's callbacks

 private:
  Status configure(const BuiltMessage& message);
  void dropConnection();
  SendReport report(int curlCode, const BuiltMessage& message);

  Platform& platform_;
  SmtpSettings settings_;
  SmtpTrace* trace_;
  void* curl_ = nullptr;
  std::unique_ptr<Transfer> transfer_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace zev::mail
