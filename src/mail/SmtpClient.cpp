#include "mail/SmtpClient.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/StringUtil.h"
#include "mail/SmtpDialogue.h"

// CURLOPT_MAIL_RCPT_ALLOWFAILS was spelled with three L before curl 8.2.
#if LIBCURL_VERSION_NUM < 0x080200
#define ZEV_CURLOPT_MAIL_RCPT_ALLOWFAILS CURLOPT_MAIL_RCPT_ALLLOWFAILS
#else
#define ZEV_CURLOPT_MAIL_RCPT_ALLOWFAILS CURLOPT_MAIL_RCPT_ALLOWFAILS
#endif

namespace zev::mail {

struct SmtpClient::Transfer {
  SmtpDialogue dialogue;
  const std::string* text = nullptr;
  size_t position = 0;
  curl_slist* recipients = nullptr;
  const Progress* progress = nullptr;
  std::atomic<bool>* cancelled = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  Transfer(SmtpTrace* trace, std::string secret) : dialogue(trace, std::move(secret)) {}
  ~Transfer() { curl_slist_free_all(recipients); }
};

namespace {

using Stage = SmtpDialogue::Stage;

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
  auto* t = static_cast<SmtpClient::Transfer*>(self);
  std::string_view bytes(data, size);
  switch (type) {
    case CURLINFO_TEXT:
      t->dialogue.note(bytes);
      break;
    case CURLINFO_HEADER_OUT:
      t->dialogue.sent(bytes);
      break;
    case CURLINFO_HEADER_IN:
      t->dialogue.received(bytes);
      break;
    case CURLINFO_DATA_OUT:
      t->dialogue.messageBytesSent(size);
      break;
    default:
      break;  // encrypted bytes
  }
  return 0;
}

size_t onRead(char* buffer, size_t size, size_t count, void* self) {
  auto* t = static_cast<SmtpClient::Transfer*>(self);
  size_t n = std::min(size * count, t->text->size() - t->position);
  std::memcpy(buffer, t->text->data() + t->position, n);
  t->position += n;
  return n;
}

int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulNow) {
  auto* t = static_cast<SmtpClient::Transfer*>(self);
  if (*t->cancelled) return 1;
  if (*t->progress && ulNow > 0) (*t->progress)(static_cast<uint64_t>(ulNow), t->text->size());
  return 0;
}

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host part of the URL; IPv6 addresses in brackets.
std::string urlHost(const std::string& host) { return host.find(':') != std::string::npos ? "[" + host + "]" : host; }

}  // namespace

SmtpClient::SmtpClient(Platform& platform, SmtpSettings settings, SmtpTrace* trace)
    : platform_(platform), settings_(std::move(settings)), trace_(trace) {
  initLibrary();
  curl_ = curl_easy_init();
}

SmtpClient::~SmtpClient() {
  // Ends an open connection with QUIT.
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

SendReport SmtpClient::send(const MailMessage& message, const Progress& progress) {
  MessageBuilder builder(platform_);
  auto built = builder.build(message);
  if (!built) {
    SendReport r;
    r.failure = SendFailure::Invalid;
    r.status = built.status();
    for (const auto* list : {&message.to, &message.cc, &message.bcc}) {
      for (const MailAddress& a : *list) r.recipients.push_back({a.address, false, built.status().message()});
    }
    return r;
  }
  return send(*built, progress);
}

Status SmtpClient::configure(const BuiltMessage& m) {
  CURL* c = static_cast<CURL*>(curl_);
  if (!c) return Status::ioError("Die Mail-Bibliothek kann nicht gestartet werden.");
  if (!settings_.caFile.empty() && !platform_.exists(settings_.caFile))
    return Status::notFound("Die Zertifikatsdatei " + settings_.caFile.string() + " fehlt.");

  std::string url = fmt::format("{}://{}:{}/", settings_.security == SmtpSecurity::Tls ? "smtps" : "smtp",
                                urlHost(settings_.host), settings_.effectivePort());
  if (!settings_.heloName.empty()) {
    char* escaped = curl_easy_escape(c, settings_.heloName.c_str(), static_cast<int>(settings_.heloName.size()));
    url += escaped;
    curl_free(escaped);
  }
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USE_SSL,
                   static_cast<long>(settings_.security == SmtpSecurity::Plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.c_str());

  if (!settings_.userName.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, settings_.userName.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
    if (!settings_.authMechanism.empty())
      curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, ("AUTH=" + settings_.authMechanism).c_str());
  }

  long timeout = std::max(1, settings_.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  // A server that stops taking the message text counts as a time-out too.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);

  curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + m.envelopeFrom + ">").c_str());
  for (const std::string& r : m.envelopeRecipients)
    transfer_->recipients = curl_slist_append(transfer_->recipients, ("<" + r + ">").c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, transfer_->recipients);
  curl_easy_setopt(c, ZEV_CURLOPT_MAIL_RCPT_ALLOWFAILS, 1L);

  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, onRead);
  curl_easy_setopt(c, CURLOPT_READDATA, transfer_.get());
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m.text.size()));

  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);  // the dialogue is read through the debug callback
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, transfer_.get());
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, transfer_.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, transfer_->error);
  return Status::ok();
}

SendReport SmtpClient::send(const BuiltMessage& message, const Progress& progress) {
  static const Progress kNoProgress;
  // The previous transfer stays alive until here: the library may still
  // report on its connection.
  transfer_ = std::make_unique<Transfer>(trace_, settings_.password);
  transfer_->text = &message.text;
  transfer_->progress = progress ? &progress : &kNoProgress;
  transfer_->cancelled = &cancelled_;

  if (Status st = configure(message); !st) {
    SendReport r;
    r.failure = SendFailure::Connection;
    r.status = st;
    r.messageId = message.messageId;
    for (const std::string& a : message.envelopeRecipients) r.recipients.push_back({a, false, st.message()});
    return r;
  }
  if (trace_)
    trace_->line(fmt::format("Nachricht {} an {}", message.messageId, fmt::join(message.envelopeRecipients, ", ")));
  CURLcode code = cancelled_ ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(static_cast<CURL*>(curl_));
  if (code != CURLE_OK) dropConnection();
  SendReport r = report(code, message);
  // The progress function belongs to the caller; nothing may call it later.
  transfer_->progress = &kNoProgress;
  if (trace_ && !r.status) trace_->line("Fehler: " + r.status.message());
  return r;
}

void SmtpClient::dropConnection() {
  // After a failure the dialogue may be out of step (a late reply to the
  // message would be read as the reply to the next MAIL FROM), and a QUIT to
  // a server that does not answer would wait for the whole time-out: the
  // connection is cut, so the next message starts on a new one.
  CURL* c = static_cast<CURL*>(curl_);
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
    ::shutdown(socket, SHUT_RDWR);
}

SendReport SmtpClient::report(int curlCode, const BuiltMessage& m) {
  const SmtpDialogue& d = transfer_->dialogue;
  CURLcode code = static_cast<CURLcode>(curlCode);
  std::string detail = transfer_->error[0] ? transfer_->error : curl_easy_strerror(code);
  std::string server = fmt::format("{}:{}", settings_.host, settings_.effectivePort());
  std::string reply = d.lastReply();

  SendReport r;
  r.messageId = m.messageId;
  r.serverReply = reply;
  auto fail = [&](SendFailure f, std::string text) {
    r.failure = f;
    r.status = f == SendFailure::Cancelled ? Status::cancelled(std::move(text)) : Status::ioError(std::move(text));
  };

  bool refusedStep = d.lastCode() >= 400;
  switch (code) {
    case CURLE_OK:
      if (d.messageReply().empty() || d.messageReply()[0] != '2')
        fail(SendFailure::Refused, "Der Mailserver hat die Nachricht nicht bestätigt: " + d.messageReply());
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      fail(SendFailure::Cancelled, "Abgebrochen durch Anwender");
      break;
    case CURLE_OPERATION_TIMEDOUT: {
      std::string text =
          fmt::format("Zeitüberschreitung: Der Mailserver {} hat {} nicht innerhalb von {} Sekunden geantwortet.",
                      server, SmtpDialogue::stageText(d.stage()), settings_.timeoutSeconds);
      fail(d.stage() >= Stage::MailFrom ? SendFailure::TimedOut : SendFailure::Connection, text);
      break;
    }
    case CURLE_LOGIN_DENIED:
      fail(SendFailure::Login,
           "Anmeldung am Mailserver abgelehnt, vermutlich Passwort falsch! (" + (reply.empty() ? detail : reply) + ")");
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
      fail(SendFailure::Connection, "Der Mailserver " + settings_.host + " ist nicht bekannt.");
      break;
    case CURLE_COULDNT_CONNECT:
      fail(SendFailure::Connection, "Keine Verbindung zum Mailserver " + server + " (" + detail + ").");
      break;
    case CURLE_USE_SSL_FAILED:
      fail(SendFailure::Connection,
           "Der Mailserver " + server +
               " bietet keine Verschlüsselung (STARTTLS) an; unverschlüsselt wird nicht gesendet.");
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      fail(SendFailure::Connection,
           "Das Zertifikat des Mailservers " + server + " ist nicht vertrauenswürdig (" + detail + ").");
      break;
    case CURLE_SSL_CONNECT_ERROR:
      fail(SendFailure::Connection,
           "Die verschlüsselte Verbindung zum Mailserver " + server + " ist fehlgeschlagen (" + detail + ").");
      break;
    default:
      if (refusedStep && d.lastCode() == 530) {
        fail(SendFailure::Login, "Der Mailserver verlangt eine Anmeldung: " + reply);
      } else if (refusedStep && d.stage() == Stage::Recipients) {
        fail(SendFailure::Recipients, "Der Mailserver lehnt alle Empfänger ab: " + reply);
      } else if (refusedStep && d.stage() >= Stage::MailFrom) {
        fail(SendFailure::Refused, "Der Mailserver lehnt die Nachricht ab: " + reply);
      } else if (refusedStep) {
        fail(SendFailure::Connection, "Der Mailserver " + server + " lehnt die Verbindung ab: " + reply);
      } else {
        fail(SendFailure::Connection,
             "Die Verbindung zum Mailserver " + server + " ist unterbrochen (" + detail + ").");
      }
      break;
  }

  bool messageTaken = code == CURLE_OK && r.failure == SendFailure::None;
  for (const std::string& address : m.envelopeRecipients) {
    RecipientResult rr{address, false, {}};
    const std::string* rcptReply = nullptr;
    for (const auto& [a, rep] : d.recipientReplies()) {
      if (equalsIgnoreCase(a, address)) rcptReply = &rep;
    }
    if (rcptReply && (*rcptReply)[0] != '2') {
      rr.reason = *rcptReply;
    } else if (messageTaken && rcptReply) {
      rr.sent = true;
    } else {
      rr.reason = r.status.isOk() ? "Der Mailserver hat den Empfänger nicht bestätigt." : r.status.message();
    }
    r.recipients.push_back(std::move(rr));
  }
  if (r.failure == SendFailure::None) {
    auto refused =
        std::find_if(r.recipients.begin(), r.recipients.end(), [](const RecipientResult& x) { return !x.sent; });
    if (refused != r.recipients.end()) {
      r.failure = SendFailure::Recipients;
      r.status = Status::ioError("Der Mailserver lehnt den Empfänger " + refused->address + " ab: " + refused->reason);
    }
  }
  return r;
}

}  // namespace zev::mail
