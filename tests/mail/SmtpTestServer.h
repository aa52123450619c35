// The test SMTP server (scripts/smtp-test-server) on 127.0.0.1 with a
// throwaway certificate authority and server certificate made by openssl,
// started for one test and stopped at its end.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mail/SmtpSettings.h"
#include "support/TempDir.h"

namespace zev::mail::test {

// A message as the server stored it, read back with Python's email package.
struct ReceivedMessage {
  std::string raw;                                     // the bytes as received
  std::vector<std::string> envelope;                   // "from …", "to …", "login …", "tls yes|no"
  std::map<std::string, std::string> headers;          // decoded: Subject, From, To, Cc, Reply-To, Date, Message-ID
  std::string text;                                    // the decoded text part
  std::map<std::string, std::string> attachments;      // decoded file name → bytes
  std::map<std::string, std::string> attachmentTypes;  // decoded file name → content type
  int defects = 0;                                     // faults Python's parser found

  bool envelopeHas(const std::string& line) const;
};

class SmtpTestServer {
 public:
  static constexpr const char* kUser = "verein@example.de";
  static constexpr const char* kPassword = "Sehr$Geheim-2026";

  SmtpTestServer();
  ~SmtpTestServer();

  int port(SmtpSecurity security) const;
  std::filesystem::path caFile() const { return dir_ / "ca.pem"; }
  const std::filesystem::path& folder() const { return dir_.path(); }

  // Settings that reach this server with the right login and trust its CA.
  SmtpSettings settings(SmtpSecurity security = SmtpSecurity::StartTls) const;

  // Changes the server's answers (see the script): "rcpt <addr> <reply>",
  // "login <reply>", "hang-after-data"; an empty text answers normally again.
  void answer(const std::string& controlLines);

  // Every message stored so far, in order of arrival.
  std::vector<ReceivedMessage> messages() const;

 private:
  zev::test::TempDir dir_{"zevsmtp"};
  int pid_ = -1;
  std::map<std::string, int> ports_;
};

}  // namespace zev::mail::test
