// The send journal of a mailing: a small file beside the data set, one per
// sender, in which the sending thread notes each message before it goes
// to the server ("S") and what became of it afterwards ("E" with the
// status). Each line is on disk (fsync) before the next step, so after a
// crash or a killed program the journal tells which messages were sent,
// which were not, and which were on their way. The recipient table is
// brought up to date from it (replay) before the sender's list is read
// again, so a resume never sends a message twice.
//
// While a mailing runs the journal is held open with an exclusive share
// lock: a second workstation cannot send the same sender's list at the
// same time, and a replay never takes a journal that is still being
// written.
//
//   auto j = SendJournal::begin(platform, dataDir, sender);  // Locked: sent elsewhere
//   j->starting(r);  ... send ...  j->finished(r);
//   ...
//   auto outcomes = SendJournal::replay(platform, dataDir, sender);  // next time
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "letters/mailing/MailRecipient.h"

namespace zev::mailing {

class SendJournal {
 public:
  // The journal file of a sender in the data directory.
  static std::filesystem::path pathFor(const std::filesystem::path& dataDir, std::string_view sender);

  // Opens (or makes) the sender's journal for a run. Locked ("Der Absender
  // <sender> versendet gerade an einem anderen Arbeitsplatz.") while
  // another run holds it.
  static Result<std::unique_ptr<SendJournal>> begin(Platform& platform, const std::filesystem::path& dataDir,
                                                    std::string_view sender);

  // What a journal left by an earlier run says, per MAILEMPF row: the
  // final status, or kStatusUncertain for a message that was on its way.
  // An empty map when there is no journal; Locked while a run holds it.
  struct Outcome {
    std::string address;
    std::string status;
  };
  static Result<std::map<uint32_t, Outcome>> read(Platform& platform, const std::filesystem::path& dataDir,
                                                  std::string_view sender);
  // Removes the journal once its outcomes are in the table.
  static Status remove(Platform& platform, const std::filesystem::path& dataDir, std::string_view sender);

  // Before the message goes out / after the server's answer. A failed
  // write is returned; the run must not send without its note.
  Status starting(const MailRecipient& recipient);
  Status finished(const MailRecipient& recipient);

 private:
  SendJournal(std::unique_ptr<File> file, uint64_t end) : file_(std::move(file)), end_(end) {}
  Status append(const std::string& line);

  std::unique_ptr<File> file_;
  uint64_t end_;
};

}  // namespace zev::mailing
