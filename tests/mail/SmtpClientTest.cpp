// The transport against a real SMTP server on 127.0.0.1: what a clerk's
// mailing hands over arrives, refusals and time-outs leave exactly the
// recipients concerned unsent with the server's reason, and the trace log
// shows the dialogue but never the password.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SmtpTestServer.h"
#include "base/FileIo.h"
#include "mail/MimeEncoding.h"
#include "mail/SmtpClient.h"
#include "support/TestPlatform.h"

namespace zev::mail {
namespace {

using test::ReceivedMessage;
using test::SmtpTestServer;

const MailAddress kOffice{"info@mieterverein-beispiel.de", "Mieterverein Beispielstadt e.V."};

struct Member {
  std::string number, name, email;
};

const std::vector<Member> kMembers = {
    {"000101", "Erika Müller", "erika.mueller@example.org"},
    {"000102", "Jürgen Groß", "juergen.gross@example.net"},
    {"000103", "Ayşe Yılmaz", "ayse.yilmaz@example.com"},
};

// The letter each member gets, merged with the member's own data.
MailMessage letterFor(const Member& m) {
  MailMessage msg;
  msg.from = kOffice;
  msg.replyTo = {kOffice};
  msg.to = {{m.email, m.name}};
  msg.subject = "Einladung zur Mitgliederversammlung – Änderungen für Mitglieder";
  msg.text = "Liebe/r " + m.name + ",\n\nIhre Mitgliedsnummer ist " + m.number +
             ".\nDie Versammlung findet im Gemeindesaal statt.\n\nMit freundlichen Grüßen\nIhr Mieterverein\n";
  return msg;
}

std::string lf(std::string text) {
  for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.erase(p, 1);
  return text;
}

std::string fileText(const std::filesystem::path& p) {
  auto bytes = readFileBytes(Platform::system(), p);
  return bytes ? *bytes : std::string();
}

TEST(SmtpClient, ThreeMembersEachGetTheirOwnLetterOverOneLogin) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  zev::test::TempDir logs;
  auto trace = SmtpTrace::create(platform, logs.path());
  ASSERT_TRUE(trace) << trace.status().message();
  {
    SmtpClient client(platform, server.settings(SmtpSecurity::StartTls), trace->get());
    for (const Member& m : kMembers) {
      SendReport r = client.send(letterFor(m));
      ASSERT_TRUE(r.allSent()) << r.status.message();
      ASSERT_EQ(r.recipients.size(), 1u);
      EXPECT_TRUE(r.recipients[0].sent);
      EXPECT_EQ(r.recipients[0].address, m.email);
      EXPECT_EQ(r.serverReply.substr(0, 3), "250");
    }
  }

  std::vector<ReceivedMessage> got = server.messages();
  ASSERT_EQ(got.size(), 3u);
  for (size_t i = 0; i < got.size(); ++i) {
    const Member& m = kMembers[i];
    SCOPED_TRACE(m.name);
    EXPECT_EQ(got[i].defects, 0);
    EXPECT_TRUE(got[i].envelopeHas("to " + m.email));
    EXPECT_TRUE(got[i].envelopeHas("from info@mieterverein-beispiel.de"));
    EXPECT_TRUE(got[i].envelopeHas("tls yes"));
    EXPECT_TRUE(got[i].envelopeHas(std::string("login ") + SmtpTestServer::kUser));
    // The subject went out encoded and decodes back with its umlauts.
    EXPECT_EQ(got[i].raw.find("Änderungen"), std::string::npos);
    EXPECT_NE(got[i].raw.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_EQ(got[i].headers["Subject"], "Einladung zur Mitgliederversammlung – Änderungen für Mitglieder");
    EXPECT_EQ(got[i].headers["To"], m.name + " <" + m.email + ">");
    EXPECT_EQ(got[i].headers["From"], "\"Mieterverein Beispielstadt e.V.\" <info@mieterverein-beispiel.de>");
    EXPECT_EQ(got[i].headers["Reply-To"], got[i].headers["From"]);
    EXPECT_EQ(lf(got[i].text), lf(letterFor(m).text));
    EXPECT_NE(got[i].headers["Message-ID"], got[(i + 1) % 3].headers["Message-ID"]);
  }
  // One connection and one login carried all three letters.
  std::string log = fileText((*trace)->path());
  EXPECT_EQ(log.find("Connected to"), log.rfind("Connected to")) << log;
  EXPECT_EQ(log.find("Authentication successful"), log.rfind("Authentication successful")) << log;
  EXPECT_NE(log.find("> 0009 MAIL FROM"), std::string::npos) << log;  // steps run on over the messages
}

TEST(SmtpClient, AttachmentsArriveByteForByteWithTheirNames) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  zev::test::TempDir files;

  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919 + i / 256) & 0xFF);
  const std::string text = "Zeile 1\n.Punkt am Zeilenanfang\n..\r\nFrom Berlin\nOhne Zeilenende";
  const std::string longName =
      "Beitragsübersicht für das Geschäftsjahr 2026 mit Erläuterungen zu Säumniszuschlägen und Mahngebühren.pdf";
  std::vector<std::pair<std::string, std::string>> attachments = {
      {"Mitgliedsbescheinigung Müller.pdf", binary},
      {longName, "%PDF-1.4\n" + binary.substr(0, 1000)},
      {"notiz.txt", text},
      {"leer.csv", ""},
  };
  MailMessage msg = letterFor(kMembers[0]);
  for (const auto& [name, bytes] : attachments) {
    std::ofstream(files / name, std::ios::binary) << bytes;
    auto a = MailAttachment::fromFile(platform, files / name);
    ASSERT_TRUE(a) << a.status().message();
    msg.attachments.push_back(*a);
  }

  SmtpClient client(platform, server.settings(SmtpSecurity::Tls));
  SendReport r = client.send(msg);
  ASSERT_TRUE(r.allSent()) << r.status.message();

  std::vector<ReceivedMessage> got = server.messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].defects, 0);
  EXPECT_EQ(lf(got[0].text), lf(msg.text));
  ASSERT_EQ(got[0].attachments.size(), attachments.size());
  for (const auto& [name, bytes] : attachments) {
    SCOPED_TRACE(name);
    ASSERT_EQ(got[0].attachments.count(name), 1u);
    EXPECT_TRUE(got[0].attachments.at(name) == bytes);
  }
  EXPECT_EQ(got[0].attachmentTypes.at(longName), "application/pdf");
  EXPECT_EQ(got[0].attachmentTypes.at("notiz.txt"), "text/plain");
  EXPECT_EQ(got[0].attachmentTypes.at("leer.csv"), "text/csv");
}

TEST(SmtpClient, EachConfiguredEncryptionReachesTheServer) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  struct Case {
    SmtpSecurity security;
    const char* tls;
  } cases[] = {{SmtpSecurity::StartTls, "tls yes"}, {SmtpSecurity::Tls, "tls yes"}, {SmtpSecurity::Plain, "tls no"}};
  for (const Case& c : cases) {
    SmtpClient client(platform, server.settings(c.security));
    SendReport r = client.send(letterFor(kMembers[1]));
    EXPECT_TRUE(r.allSent()) << r.status.message();
  }
  std::vector<ReceivedMessage> got = server.messages();
  ASSERT_EQ(got.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(got[i].envelopeHas(cases[i].tls)) << i;
}

// Connections that must not carry a message: nothing arrives, every
// recipient stays unsent with the reason, and the run ends there.
TEST(SmtpClient, UnsafeOrMissingConnectionsSendNothing) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;

  // A port where nobody listens.
  int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  int closedPort = ntohs(addr.sin_port);

  struct Case {
    const char* what;
    SmtpSettings settings;
    const char* message;
  };
  SmtpSettings noStartTls = server.settings(SmtpSecurity::StartTls);
  noStartTls.port = server.port(SmtpSecurity::Plain);  // a server that offers no STARTTLS
  SmtpSettings untrusted = server.settings(SmtpSecurity::Tls);
  untrusted.caFile.clear();  // the system's authorities do not know the test CA
  SmtpSettings untrustedStartTls = server.settings(SmtpSecurity::StartTls);
  untrustedStartTls.caFile.clear();
  SmtpSettings wrongName = server.settings(SmtpSecurity::Tls);
  wrongName.host = "127.0.0.1";  // the same server, but the certificate names only localhost
  SmtpSettings nobody = server.settings(SmtpSecurity::StartTls);
  nobody.port = closedPort;
  SmtpSettings noCaFile = server.settings(SmtpSecurity::Tls);
  noCaFile.caFile = server.folder() / "fehlt.pem";
  std::vector<Case> cases = {
      {"kein STARTTLS", noStartTls, "bietet keine Verschlüsselung (STARTTLS) an"},
      {"fremdes Zertifikat (SMTPS)", untrusted, "ist nicht vertrauenswürdig"},
      {"fremdes Zertifikat (STARTTLS)", untrustedStartTls, "ist nicht vertrauenswürdig"},
      {"falscher Name im Zertifikat", wrongName, "ist nicht vertrauenswürdig"},
      {"niemand am Port", nobody, "Keine Verbindung zum Mailserver localhost:"},
      {"Zertifikatsdatei fehlt", noCaFile, "fehlt.pem fehlt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmtpClient client(platform, c.settings);
    SendReport r = client.send(letterFor(kMembers[0]));
    EXPECT_EQ(r.failure, SendFailure::Connection);
    EXPECT_TRUE(r.endsRun());
    EXPECT_NE(r.status.message().find(c.message), std::string::npos) << r.status.message();
    ASSERT_EQ(r.recipients.size(), 1u);
    EXPECT_FALSE(r.recipients[0].sent);
    EXPECT_EQ(r.recipients[0].reason, r.status.message());
  }
  ::close(sock);
  EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpClient, GreylistedRecipientStaysUnsentWithTheReasonAndTheResumeSendsOnlyIt) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  const std::string& greylisted = kMembers[1].email;
  server.answer("rcpt " + greylisted + " 451-4.7.1 Greylisting aktiv|451 4.7.1 Bitte in 5 Minuten erneut senden\n");

  // One message to all three members at once.
  MailMessage circular = letterFor(kMembers[0]);
  circular.to.clear();
  for (const Member& m : kMembers) circular.to.push_back({m.email, m.name});
  SmtpClient client(platform, server.settings());
  SendReport r = client.send(circular);
  EXPECT_EQ(r.failure, SendFailure::Recipients);
  EXPECT_FALSE(r.endsRun());
  ASSERT_EQ(r.recipients.size(), 3u);
  EXPECT_TRUE(r.recipients[0].sent);
  EXPECT_FALSE(r.recipients[1].sent);
  EXPECT_TRUE(r.recipients[2].sent);
  // The whole reply of several lines is the reason.
  EXPECT_EQ(r.recipients[1].reason, "451 4.7.1 Greylisting aktiv 4.7.1 Bitte in 5 Minuten erneut senden");
  EXPECT_NE(r.status.message().find(greylisted), std::string::npos);

  // One letter per member, as a mailing sends them: the greylisted one fails,
  // the others are sent.
  std::vector<std::string> open;
  for (const Member& m : kMembers) {
    SendReport one = client.send(letterFor(m));
    if (!one.allSent()) open.push_back(m.email);
    EXPECT_EQ(one.recipients[0].sent, m.email != greylisted) << one.status.message();
  }
  EXPECT_EQ(open, std::vector<std::string>{greylisted});

  // Later the server accepts: the resume sends exactly the open one.
  server.answer("");
  for (const Member& m : kMembers) {
    if (std::find(open.begin(), open.end(), m.email) == open.end()) continue;
    EXPECT_TRUE(client.send(letterFor(m)).allSent());
  }

  // Each member got the circular and the letter exactly once, in the end.
  std::map<std::string, int> letters;
  for (const ReceivedMessage& m : server.messages()) {
    for (const std::string& e : m.envelope) {
      if (e.rfind("to ", 0) == 0) ++letters[e.substr(3)];
    }
  }
  EXPECT_EQ(letters[kMembers[0].email], 2);
  EXPECT_EQ(letters[kMembers[1].email], 1);  // the circular stayed unsent to the greylisted member
  EXPECT_EQ(letters[kMembers[2].email], 2);
}

TEST(SmtpClient, ARefusedLoginFailsWithAGermanMessageAndEndsTheRun) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  struct Case {
    const char* what;
    const char* control;
    const char* password;
    const char* reply;
  } cases[] = {
      {"falsches Passwort", "", "falsch", "535 5.7.8 Authentication credentials invalid"},
      {"Server lehnt ab", "login 535-5.7.8 Anmeldedaten falsch|535 5.7.8 Konto gesperrt\n", SmtpTestServer::kPassword,
       "535 5.7.8 Anmeldedaten falsch 5.7.8 Konto gesperrt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answer(c.control);
    SmtpSettings s = server.settings();
    s.password = c.password;
    SmtpClient client(platform, s);
    SendReport r = client.send(letterFor(kMembers[0]));
    EXPECT_EQ(r.failure, SendFailure::Login);
    EXPECT_TRUE(r.endsRun());
    EXPECT_EQ(r.status.message(),
              std::string("Anmeldung am Mailserver abgelehnt, vermutlich Passwort falsch! (") + c.reply + ")");
    EXPECT_FALSE(r.recipients[0].sent);
  }
  // Without a login the server refuses the sender.
  server.answer("");
  SmtpSettings anonymous = server.settings();
  anonymous.userName.clear();
  SmtpClient client(platform, anonymous);
  SendReport r = client.send(letterFor(kMembers[0]));
  EXPECT_EQ(r.failure, SendFailure::Login);
  EXPECT_NE(r.status.message().find("Der Mailserver verlangt eine Anmeldung: 530"), std::string::npos)
      << r.status.message();
  EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpClient, NoAnswerAfterTheMessageIsATimeOutThatLeavesTheRecipientUnsent) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  server.answer("hang-after-data\n");
  SmtpSettings s = server.settings();
  s.timeoutSeconds = 2;
  zev::test::TempDir logs;
  auto trace = SmtpTrace::create(platform, logs.path());
  SmtpClient client(platform, s, trace->get());
  SendReport r = client.send(letterFor(kMembers[2]));
  EXPECT_EQ(r.failure, SendFailure::TimedOut);
  EXPECT_FALSE(r.endsRun());
  EXPECT_EQ(r.status.message(),
            "Zeitüberschreitung: Der Mailserver localhost:" + std::to_string(server.port(SmtpSecurity::StartTls)) +
                " hat nach dem Nachrichtentext nicht innerhalb von 2 Sekunden geantwortet.");
  ASSERT_EQ(r.recipients.size(), 1u);
  EXPECT_FALSE(r.recipients[0].sent);
  EXPECT_EQ(r.recipients[0].reason, r.status.message());

  // The next message goes out once the server answers again, on a new
  // connection: on the old one a late reply would be taken for the next.
  server.answer("");
  SendReport again = client.send(letterFor(kMembers[2]));
  EXPECT_TRUE(again.allSent()) << again.status.message();
  EXPECT_EQ(server.messages().size(), 1u);
  std::string log = fileText((*trace)->path());
  size_t first = log.find("Connected to");
  EXPECT_NE(log.find("Connected to", first + 1), std::string::npos) << log;
}

TEST(SmtpClient, TheUserCanStopAMessageOnItsWay) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  SmtpClient client(platform, server.settings());
  MailMessage msg = letterFor(kMembers[0]);
  msg.attachments.push_back({"gross.bin", "", std::string(3u << 20, 'x')});
  uint64_t seen = 0;
  SendReport r = client.send(msg, [&](uint64_t sent, uint64_t total) {
    seen = sent;
    EXPECT_GT(total, 3u << 20);
    if (sent > 0) client.cancel();
  });
  EXPECT_GT(seen, 0u);
  EXPECT_EQ(r.failure, SendFailure::Cancelled);
  EXPECT_TRUE(r.endsRun());
  EXPECT_EQ(r.status.message(), "Abgebrochen durch Anwender");
  EXPECT_FALSE(r.recipients[0].sent);
  EXPECT_TRUE(server.messages().empty());
}

TEST(SmtpClient, TheTraceLogShowsTheDialogueButNeverThePassword) {
  SmtpTestServer server;
  zev::test::TestPlatform platform;
  zev::test::TempDir logs;
  for (const char* mechanism : {"LOGIN", "PLAIN", ""}) {
    SCOPED_TRACE(mechanism);
    auto trace = SmtpTrace::create(platform, logs.path());
    ASSERT_TRUE(trace);
    {
      SmtpSettings s = server.settings();
      s.authMechanism = mechanism;
      SmtpClient client(platform, s, trace->get());
      EXPECT_TRUE(client.send(letterFor(kMembers[0])).allSent());
    }
    std::string log = fileText((*trace)->path());
    for (const std::string& needle :
         {std::string("> 0001 EHLO"), std::string("STARTTLS"), std::string("MAIL FROM:<info@mieterverein-beispiel.de>"),
          std::string("RCPT TO:<erika.mueller@example.org>"), std::string("< 235 "), std::string("< 354"),
          std::string("[Nachrichtentext: "), std::string("< 250 2.0.0 Ok: queued")}) {
      EXPECT_NE(log.find(needle), std::string::npos) << needle << "\n" << log;
    }
    const std::string user = SmtpTestServer::kUser, password = SmtpTestServer::kPassword;
    for (const std::string& secret :
         {password, base64Encode(password), base64Encode(std::string(1, '\0') + user + std::string(1, '\0') + password),
          base64Encode(user + std::string(1, '\0') + password)}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;
    }
    EXPECT_NE(log.find("****"), std::string::npos);
  }
  // A refused login is traced as well, still without the password.
  server.answer("login 535 5.7.8 Nein\n");
  auto trace = SmtpTrace::create(platform, logs.path());
  ASSERT_TRUE(trace);
  {
    SmtpClient client(platform, server.settings(), trace->get());
    EXPECT_EQ(client.send(letterFor(kMembers[0])).failure, SendFailure::Login);
  }
  std::string log = fileText((*trace)->path());
  EXPECT_NE(log.find("< 535 5.7.8 Nein"), std::string::npos) << log;
  EXPECT_NE(log.find("Fehler: Anmeldung am Mailserver abgelehnt"), std::string::npos) << log;
  EXPECT_EQ(log.find(SmtpTestServer::kPassword), std::string::npos);
}

}  // namespace
}  // namespace zev::mail
