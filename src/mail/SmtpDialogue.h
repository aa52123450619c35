// Follows the SMTP dialogue as the transport library reports it (commands
// sent, reply lines received, its own notes) and keeps what the client needs
// afterwards: the whole reply to every step, including multi-line replies,
// the reply to each RCPT TO, and the step the dialogue stopped at. It also
// writes the trace log, with the login exchange masked so that neither the
// password nor its Base64 form is ever written.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mail/SmtpTrace.h"

namespace zev::mail {

class SmtpDialogue {
 public:
  enum class Stage { Connect, Greeting, Hello, StartTls, Login, MailFrom, Recipients, Data, Message };

  // trace may be null; secret is the password (scrubbed from every line as a
  // second guard).
  SmtpDialogue(SmtpTrace* trace, std::string secret) : trace_(trace), secret_(std::move(secret)) {}

  void note(std::string_view text);       // the library's own notes
  void sent(std::string_view bytes);      // command lines sent
  void received(std::string_view bytes);  // reply lines received
  void messageBytesSent(size_t bytes);    // the message text

  // The step the dialogue was waiting on when it ended (QUIT, sent when the
  // library closes the connection, does not count).
  Stage stage() const { return stage_; }
  // "auf RCPT TO", "nach dem Nachrichtentext": the step in a German sentence.
  static std::string stageText(Stage stage);

  // The last complete reply: code and all its lines ("451 4.7.1 Bitte
  // später erneut versuchen" + " " + the text of further lines).
  int lastCode() const { return lastCode_; }
  const std::string& lastReply() const { return lastReply_; }
  // Reply to each RCPT TO, in order: address and whole reply.
  const std::vector<std::pair<std::string, std::string>>& recipientReplies() const { return recipientReplies_; }
  // Reply after the message text (empty when it never came).
  const std::string& messageReply() const { return messageReply_; }

 private:
  void sentLine(std::string_view line);
  void receivedLine(std::string_view line);
  void replyComplete();
  void trace(std::string text);

  SmtpTrace* trace_;
  std::string secret_;
  Stage stage_ = Stage::Connect;
  bool inLogin_ = false;  // between AUTH and a reply other than 334
  bool quitting_ = false;
  size_t messageBytes_ = 0;
  std::string sentBuffer_, receivedBuffer_;
  std::string pendingRecipient_;
  std::vector<std::string> replyLines_;
  int lastCode_ = 0;
  std::string lastReply_;
  std::string messageReply_;
  std::vector<std::pair<std::string, std::string>> recipientReplies_;
};

}  // namespace zev::mail
