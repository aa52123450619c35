// The dialogue as libcurl reports it, fed line by line: whole replies of
// several lines, the reply to each recipient, and a trace without the login.
#include <gtest/gtest.h>

#include "base/FileIo.h"
#include "mail/MimeEncoding.h"
#include "mail/SmtpDialogue.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::mail {
namespace {

TEST(SmtpDialogue, LoginIsMaskedAndRepliesAreReadWhole) {
  zev::test::TestPlatform platform;
  zev::test::TempDir dir;
  auto trace = SmtpTrace::create(platform, dir.path());
  ASSERT_TRUE(trace);
  // A password that looks like the mask must not make the guard loop.
  const std::string user = "konto@provider.de", password = "****";
  SmtpDialogue d(trace->get(), password);

  d.note("Connected to smtp.provider.de (192.0.2.1) port 587 (#0)\n");
  d.received("220 smtp.provider.de ESMTP\r\n");
  d.sent("EHLO buero\r\n");
  d.received("250-smtp.provider.de\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n");
  d.sent("AUTH LOGIN\r\n");
  d.received("334 VXNlcm5hbWU6\r\n");
  d.sent(base64Encode(user) + "\r\n");
  d.received("334 UGFzc3dvcmQ6\r\n");
  d.sent(base64Encode(password) + "\r\n");
  // A reply in pieces and of several lines is one reply.
  d.received("235-2.7.0 Anmeldung\r\n235 2.7.0 ");
  d.received("erfolgreich\r\n");
  EXPECT_EQ(d.lastCode(), 235);
  EXPECT_EQ(d.lastReply(), "235 2.7.0 Anmeldung 2.7.0 erfolgreich");
  EXPECT_EQ(d.stage(), SmtpDialogue::Stage::Login);

  d.sent("MAIL FROM:<info@verein.de> SIZE=900\r\n");
  d.received("250 OK\r\n");
  d.sent("RCPT TO:<a@example.org>\r\n");
  d.received("250 2.1.5 OK\r\n");
  d.sent("RCPT TO:<b@example.org>\r\n");
  d.received("450-4.2.0 Postfach voll\r\n450 4.2.0 spaeter erneut\r\n");
  d.sent("DATA\r\n");
  d.received("354 Los\r\n");
  EXPECT_EQ(d.stage(), SmtpDialogue::Stage::Message);
  d.messageBytesSent(900);
  d.received("250 2.0.0 angenommen\r\n");
  d.sent("QUIT\r\n");
  d.received("221 Tschuess\r\n");

  EXPECT_EQ(d.recipientReplies(),
            (std::vector<std::pair<std::string, std::string>>{
                {"a@example.org", "250 2.1.5 OK"}, {"b@example.org", "450 4.2.0 Postfach voll 4.2.0 spaeter erneut"}}));
  EXPECT_EQ(d.messageReply(), "250 2.0.0 angenommen");
  // QUIT's reply says nothing about the message.
  EXPECT_EQ(d.lastReply(), "250 2.0.0 angenommen");
  EXPECT_EQ(d.stage(), SmtpDialogue::Stage::Message);

  std::string log = *readFileBytes(platform, (*trace)->path());
  EXPECT_EQ(log.find(base64Encode(user)), std::string::npos) << log;
  EXPECT_EQ(log.find(base64Encode(password)), std::string::npos) << log;
  EXPECT_NE(log.find("> 0002 AUTH LOGIN\n"), std::string::npos) << log;
  EXPECT_NE(log.find("> 0003 ****\n"), std::string::npos) << log;
  EXPECT_NE(log.find("> 0004 ****\n"), std::string::npos) << log;
  EXPECT_NE(log.find("> [Nachrichtentext: 900 Bytes]\n"), std::string::npos) << log;
  EXPECT_NE(log.find("< 450 4.2.0 spaeter erneut\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace zev::mail
