// Window MAILING's run: one e-mail per recipient of a sender's list, merged
// with each member's data, sent on a thread of its own so the program stays
// usable, and resumable without sending anyone a message twice.
//
//   MailingPlace place{session, facts, dataDir, programDir, dataIni, "mueller"};
//   MailingRun run(place, request);
//   Status s = run.prepare(recipients);   // on the dialog's thread: checks, account, merge
//   if (!s.isOk()) ...                     // a German message for the clerk
//   run.start();                           // the sending thread
//   while (run.running()) { auto p = run.poll(); bar(p.done, p.total); ... }   // the dialog's timer
//   MailingResult r = run.finish();        // r.message: what the clerk is told
//
// What happens to the recipients (MAILEMPF, one row each, per sender):
//   - prepare() first brings the table up to date from a send journal an
//     interrupted run left behind (SendJournal), then stores a new list
//     (entries without a row) as the sender's list, or reads the stored
//     list afresh;
//   - only entries whose status is not "OK" are sent; entries marked
//     "ungewiss" (on their way when the program ended) only when the
//     request says so;
//   - the sending thread notes every message in the journal before it
//     goes out and after the server's answer; poll() writes each answer
//     into the entry's row: "OK" for a message the server accepted with
//     2xx, otherwise the reason (the server's reply, a time-out, a refused
//     login); a run ended by a refused login or a lost connection marks
//     the entries it did not reach with that reason;
//   - finish() removes the journal once every answer is in the table, and
//     writes the history entries (one per member, the remark, or "Fehler:
//     <status>" for a message not sent).
//
// The free text and the text block are merged with each member's data by
// the keywords of the e-mails (letters::mailKeywords and the data keywords);
// an address-book entry has no member and gets the keywords' empty values.
// In PDF mode each member's only attachment besides the common ones is
// "<PDF folder>/<member number>.PDF".
//
// The business code uses no Qt; the dialog only polls.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/IniFile.h"
#include "base/Status.h"
#include "common/AppFacts.h"
#include "common/HistoryEntries.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "letters/mailing/MailAccount.h"
#include "letters/mailing/MailRecipient.h"
#include "mail/MailMessage.h"
#include "mail/SendReport.h"
#include "mail/SmtpSettings.h"
#include "mail/SmtpTrace.h"

namespace zev::mailing {

struct MailingPlace {
  data::DataSession& session;
  common::AppFacts facts;
  std::filesystem::path dataDir;
  std::filesystem::path logFolder;  // where the trace log goes (the program directory)
  IniFile& dataIni;                 // ZEV4W.INI of the data directory: [SMTP], [Einstellungen]
  std::string login;                // the clerk's login name (RECHTE row)
};

struct MailingRequest {
  std::string sender;                               // ABSENDER of the account
  std::string subject;
  std::string text;                                 // the message field
  std::string textBlock;                            // TEXTKENNZ; when set it is the message
  std::vector<std::filesystem::path> attachments;   // sent to everybody
  std::filesystem::path pdfFolder;                  // PDF mode: each member's own PDF from here
  std::string historyId;                            // an event kind: one history entry per member
  std::string historyRemark;
  bool resendUncertain = false;                     // send "ungewiss" entries again
};

struct MailingProgress {
  size_t total = 0;    // messages of this run
  size_t done = 0;     // answered so far
  size_t sent = 0;
  size_t failed = 0;
  std::string lastMember;      // member number of the last message sent
  uint64_t bytesSent = 0;      // of the message on its way
  uint64_t bytesTotal = 0;
  bool running = false;
};

struct MailingResult {
  enum class End { Done, Cancelled, Ended, NotStarted };
  End end = End::NotStarted;
  size_t sent = 0;
  size_t failed = 0;
  size_t skippedUncertain = 0;  // "ungewiss" entries left alone
  std::string lastMember;       // the last member a message was sent to
  std::string reason;           // what ended the run (End::Ended)
  size_t historyEntries = 0;
  std::string message;          // what the clerk is told at the end
  std::vector<MailRecipient> recipients;  // the list as it now stands
};

class SendJournal;

class MailingRun {
 public:
  MailingRun(MailingPlace& place, MailingRequest request);
  ~MailingRun();  // stops a run still going and waits for its thread
  MailingRun(const MailingRun&) = delete;
  MailingRun& operator=(const MailingRun&) = delete;

  // The sender's stored list, brought up to date first from a journal an
  // interrupted run left behind.
  static Result<std::vector<MailRecipient>> storedRecipients(MailingPlace& place, std::string_view sender);

  // When the mailing dialog opens: the rows of replaced lists leave
  // MAILEMPF. Journals of interrupted runs are replayed first, since they
  // name rows by number; while one cannot be replayed (a run on another
  // workstation) or another workstation has the table open, nothing is
  // packed (ShareConflict, the table as it was).
  static Status packRecipients(MailingPlace& place);

  // Adjusts the transport settings after they are read from the account
  // and [SMTP] (the tests' throwaway certificate authority, a time-out).
  void adjustSettings(std::function<void(mail::SmtpSettings&)> f) { adjust_ = std::move(f); }

  // Checks, reads the account and its password, the attachments and the
  // text block, stores the list and merges every message to send. A
  // German message when the run cannot start ("Nachricht fehlt.",
  // "Unbekannter Textbaustein ><nr> !", "Datei <name> nicht gefunden.", ...).
  Status prepare(std::vector<MailRecipient> recipients);
  // Starts the sending thread (after a successful prepare()).
  void start();
  // The run as it stands; writes the answers that came in into MAILEMPF.
  MailingProgress poll();
  // "Abbrechen": the run ends before the next message.
  void stop() { stop_ = true; }
  bool running() const { return running_; }
  // Waits for the thread, writes the last answers and the history, and
  // says how the run ended.
  MailingResult finish();

  // prepare(), start(), poll() until done, finish(): for batch use and
  // tests. `progress` is called after each poll; false stops the run.
  MailingResult run(std::vector<MailRecipient> recipients,
                    const std::function<bool(const MailingProgress&)>& progress = {});

 private:
  struct Prepared {
    size_t index;         // into recipients_
    MailRecipient recipient;
    std::string text;
  };
  struct Answer {
    size_t index;
    std::string status;
    bool attempted;  // handed to the server
    bool reached;    // the run came to it (false: it ended before)
  };
  struct Tables;

  Status recover();
  Status loadText();
  Status mergeTexts(std::vector<Prepared>& out);
  void send();  // the sending thread
  void report(Answer a);
  void apply(const Answer& a);

  MailingPlace& place_;
  MailingRequest request_;
  MailAccount account_;
  mail::SmtpSettings settings_;
  std::function<void(mail::SmtpSettings&)> adjust_;
  std::vector<mail::MailAttachment> attachments_;
  std::string text_;  // the message before the merge
  std::vector<MailRecipient> recipients_;
  std::vector<Prepared> prepared_;
  data::SharedTable::Ptr mailempf_;
  std::unique_ptr<SendJournal> journal_;
  // One set of entries per remark (the clerk's, or "Fehler: <status>").
  std::vector<std::pair<std::string, std::unique_ptr<common::HistoryEntries>>> history_;
  bool historyWanted_ = false;
  size_t skippedUncertain_ = 0;
  bool tableWritesFailed_ = false;

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> prepared_ok_{false};
  std::mutex mutex_;  // guards answers_, progress_, reason_, end_
  std::deque<Answer> answers_;
  MailingProgress progress_;
  std::string reason_;
  mail::SendFailure endFailure_ = mail::SendFailure::None;
  std::unique_ptr<mail::SmtpTrace> trace_;
  bool sendError_ = false;  // a message was not sent (the trace logs are kept)
};

}  // namespace zev::mailing
