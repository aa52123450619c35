#include "mail/SmtpDialogue.h"

#include <fmt/format.h>

#include <cctype>

#include "base/StringUtil.h"
#include "mail/MimeEncoding.h"

namespace zev::mail {

namespace {

constexpr std::string_view kMask = "****";

// Calls f for each complete line in the buffer (without its line end) and
// keeps an unfinished rest.
template <class F>
void forEachLine(std::string& buffer, std::string_view bytes, F f) {
  buffer.append(bytes);
  size_t start = 0;
  for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string_view line(buffer.data() + start, nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
  }
  buffer.erase(0, start);
}

}  // namespace

std::string SmtpDialogue::stageText(Stage stage) {
  switch (stage) {
    case Stage::Connect:
      return "beim Verbindungsaufbau";
    case Stage::Greeting:
      return "mit der Begrüßung";
    case Stage::Hello:
      return "auf EHLO";
    case Stage::StartTls:
      return "auf STARTTLS";
    case Stage::Login:
      return "bei der Anmeldung";
    case Stage::MailFrom:
      return "auf MAIL FROM";
    case Stage::Recipients:
      return "auf RCPT TO";
    case Stage::Data:
      return "auf DATA";
    case Stage::Message:
      return "nach dem Nachrichtentext";
  }
  return {};
}

void SmtpDialogue::trace(std::string text) {
  if (!trace_) return;
  // Second guard: the password itself never reaches the file, whatever the
  // library chose to report.
  if (secret_.size() >= 3) {
    for (const std::string& s : {secret_, base64Encode(secret_)}) {
      for (size_t p = 0; (p = text.find(s, p)) != std::string::npos; p += kMask.size())
        text.replace(p, s.size(), kMask);
    }
  }
  trace_->line(text);
}

void SmtpDialogue::note(std::string_view text) {
  std::string_view t = trimRight(text);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  if (t.starts_with("Connected to")) stage_ = Stage::Greeting;
  trace("* " + std::string(t));
}

void SmtpDialogue::sent(std::string_view bytes) {
  forEachLine(sentBuffer_, bytes, [this](std::string_view line) { sentLine(line); });
}

void SmtpDialogue::received(std::string_view bytes) {
  forEachLine(receivedBuffer_, bytes, [this](std::string_view line) { receivedLine(line); });
}

void SmtpDialogue::messageBytesSent(size_t bytes) { messageBytes_ += bytes; }

void SmtpDialogue::sentLine(std::string_view line) {
  std::string shown(line);
  std::string verb = toUpperAscii(line.substr(0, line.find(' ')));
  if (inLogin_) {
    shown = std::string(kMask);  // an answer to a login challenge
  } else if (verb == "AUTH") {
    stage_ = Stage::Login;
    inLogin_ = true;
    size_t mechEnd = line.find(' ', 5);
    if (mechEnd != std::string_view::npos) shown = std::string(line.substr(0, mechEnd)) + " " + std::string(kMask);
  } else if (verb == "EHLO" || verb == "HELO") {
    stage_ = Stage::Hello;
  } else if (verb == "STARTTLS") {
    stage_ = Stage::StartTls;
  } else if (verb == "MAIL") {
    stage_ = Stage::MailFrom;
  } else if (verb == "RCPT") {
    stage_ = Stage::Recipients;
    size_t open = line.find('<'), close = line.find('>');
    pendingRecipient_ = open != std::string_view::npos && close != std::string_view::npos && close > open
                            ? std::string(line.substr(open + 1, close - open - 1))
                            : std::string(trim(line.substr(8)));
  } else if (verb == "DATA") {
    stage_ = Stage::Data;
  } else if (verb == "QUIT") {
    quitting_ = true;  // its reply says nothing about the message
  }
  if (trace_) trace(fmt::format("> {:04} {}", trace_->nextStep(), shown));
}

void SmtpDialogue::receivedLine(std::string_view line) {
  if (stage_ == Stage::Connect) stage_ = Stage::Greeting;
  if (stage_ == Stage::Message && replyLines_.empty() && messageBytes_) {
    trace(fmt::format("> [Nachrichtentext: {} Bytes]", messageBytes_));
  }
  trace("< " + std::string(line));
  if (quitting_) return;
  replyLines_.emplace_back(line);
  // A reply ends with a line whose code is followed by a blank (or nothing).
  if (line.size() < 4 || line[3] != '-') replyComplete();
}

void SmtpDialogue::replyComplete() {
  std::string reply;
  for (const std::string& l : replyLines_) {
    std::string_view text = l.size() > 4 ? std::string_view(l).substr(4) : std::string_view();
    if (reply.empty()) {
      reply = l.substr(0, 3);
    }
    if (!trim(text).empty()) reply += " " + std::string(trim(text));
  }
  const std::string& first = replyLines_.front();
  lastCode_ =
      first.size() >= 3 && std::isdigit(static_cast<unsigned char>(first[0])) ? std::stoi(first.substr(0, 3)) : 0;
  lastReply_ = reply;
  replyLines_.clear();

  if (inLogin_ && lastCode_ != 334) inLogin_ = false;
  switch (stage_) {
    case Stage::Recipients:
      recipientReplies_.emplace_back(pendingRecipient_, reply);
      break;
    case Stage::Data:
      if (lastCode_ == 354) stage_ = Stage::Message;
      break;
    case Stage::Message:
      messageReply_ = reply;
      break;
    default:
      break;
  }
}

}  // namespace zev::mail
