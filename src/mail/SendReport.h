// What became of one message: for each recipient whether the server took it
// and, if not, why (the server's reply or a German error text), so that a
// mailing can later send exactly to those that failed.
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"

namespace zev::mail {

enum class SendFailure {
  None,        // accepted for every recipient
  Recipients,  // the server refused some or all recipients (see each one's reason)
  Refused,     // the server refused the sender or the message
  TimedOut,    // no reply within the time-out after the message was begun
  Login,       // the login was refused (or the server wants one and none is set)
  Connection,  // no connection, no encryption, an untrusted certificate, a lost connection
  Cancelled,   // stopped by the user
  Invalid,     // the message could not be built (address, missing file)
};

struct RecipientResult {
  std::string address;
  bool sent = false;
  std::string reason;  // empty when sent
};

struct SendReport {
  SendFailure failure = SendFailure::None;
  Status status;  // Ok, or the German message for the message as a whole
  std::vector<RecipientResult> recipients;
  std::string messageId;
  std::string serverReply;  // the server's last reply ("250 2.0.0 Ok: queued as …")

  bool allSent() const { return failure == SendFailure::None; }
  // Whether the next message would fail alike (no connection, login
  // refused) or the user stopped: a mailing ends there.
  bool endsRun() const {
    return failure == SendFailure::Login || failure == SendFailure::Connection || failure == SendFailure::Cancelled;
  }
};

}  // namespace zev::mail
