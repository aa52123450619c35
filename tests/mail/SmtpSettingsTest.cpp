// Where the client delivers: the account's server with the data set's
// [SMTP] settings on top.
#include <gtest/gtest.h>

#include <fstream>

#include "mail/SmtpSettings.h"
#include "mail/SmtpTrace.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::mail {
namespace {

// The settings of an account in a data set whose ZEV4W.INI has the given text.
Result<SmtpSettings> settingsFor(const char* iniText, const char* server, const char* user, const char* password) {
  zev::test::TestPlatform platform;
  zev::test::TempDir dir;
  std::ofstream(dir / "ZEV4W.INI", std::ios::binary) << iniText;
  IniFile ini(platform, dir / "ZEV4W.INI");
  return SmtpSettings::forAccount(ini, server, user, password);
}

TEST(SmtpSettings, TheAccountsServerWithTheDataSetsSettings) {
  struct Case {
    const char* ini;
    const char* server;
    const char* host;
    int port;
    SmtpSecurity security;
  } cases[] = {
      {"", "smtp.provider.de", "smtp.provider.de", 587, SmtpSecurity::StartTls},
      {"", " smtp.provider.de:465 ", "smtp.provider.de", 465, SmtpSecurity::Tls},
      {"", "smtp.provider.de:2525", "smtp.provider.de", 2525, SmtpSecurity::StartTls},
      {"[SMTP]\r\nVerschluesselung=ssl\r\n", "smtp.provider.de", "smtp.provider.de", 465, SmtpSecurity::Tls},
      {"[SMTP]\r\nVerschluesselung=KEINE\r\n", "relay.buero.lan", "relay.buero.lan", 25, SmtpSecurity::Plain},
      {"[SMTP]\r\nServer=127.0.0.1:10025\r\n", "smtp.provider.de", "127.0.0.1", 10025, SmtpSecurity::StartTls},
      {"[SMTP]\r\nPort=588\r\n", "smtp.provider.de:465", "smtp.provider.de", 588, SmtpSecurity::StartTls},
      {"", "[2001:db8::1]:465", "2001:db8::1", 465, SmtpSecurity::Tls},
  };
  for (const Case& c : cases) {
    auto s = settingsFor(c.ini, c.server, " konto@provider.de ", "pw ");
    ASSERT_TRUE(s) << c.server << ": " << s.status().message();
    EXPECT_EQ(s->host, c.host);
    EXPECT_EQ(s->effectivePort(), c.port) << c.ini << c.server;
    EXPECT_EQ(s->security, c.security) << c.ini << c.server;
    EXPECT_EQ(s->userName, "konto@provider.de");
    EXPECT_EQ(s->password, "pw ");
    EXPECT_EQ(s->timeoutSeconds, 30);
  }
}

TEST(SmtpSettings, WrongValuesAreNamed) {
  struct Case {
    const char* ini;
    const char* server;
    const char* message;
  } cases[] = {
      {"", "", "Kein Mailserver angegeben."},
      {"", "smtp.provider.de:abc", "Ungültige Portnummer »abc« für den Mailserver."},
      {"", "smtp.provider.de:70000", "Ungültige Portnummer »70000« für den Mailserver."},
      {"[SMTP]\r\nVerschluesselung=ja\r\n", "smtp.provider.de",
       "Unbekannte Verschlüsselung »JA« in [SMTP] Verschluesselung (erlaubt: STARTTLS, SSL, KEINE)."},
      {"[SMTP]\r\nZeitlimit=0\r\n", "smtp.provider.de",
       "Das Zeitlimit in [SMTP] Zeitlimit muss zwischen 1 und 600 Sekunden liegen."},
      {"[SMTP]\r\nAnmeldung=NTLM\r\n", "smtp.provider.de",
       "Unbekanntes Anmeldeverfahren »NTLM« in [SMTP] Anmeldung (erlaubt: LOGIN, PLAIN)."},
      {"", "smtp provider.de", "Ungültiger Mailserver »smtp provider.de«."},
  };
  for (const Case& c : cases) {
    auto s = settingsFor(c.ini, c.server, "konto", "pw");
    ASSERT_FALSE(s) << c.server;
    EXPECT_EQ(s.status().message(), c.message);
  }
}

TEST(SmtpTrace, EachRunGetsTheNextFreeLogAndSuccessfulRunsCanRemoveThem) {
  zev::test::TestPlatform platform;
  platform.setNow(DateTime{Date::fromYmd(2026, 3, 2), 9 * 3600 + 5 * 60 + 7, 0});
  zev::test::TempDir dir;
  std::ofstream(dir / "sendmail0002.log") << "alt\n";
  std::ofstream(dir / "ZEV4W.INI") << "[Einstellungen]\nEmailversand=2\nSavelogfile=0\n";
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    auto t = SmtpTrace::create(platform, dir.path());
    ASSERT_TRUE(t);
    (*t)->line("> 0001 EHLO buero");
    names.push_back((*t)->path().filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"sendmail.log", "sendmail0001.log", "sendmail0003.log"}));
  std::ifstream in(dir / "sendmail.log");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "20260302-09:05:07  :> 0001 EHLO buero");

  IniFile ini(platform, dir / "ZEV4W.INI");
  EXPECT_TRUE(SmtpTrace::wanted(ini));
  EXPECT_FALSE(SmtpTrace::keepLogs(ini));
  ASSERT_TRUE(SmtpTrace::removeLogs(platform, dir.path()));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"ZEV4W.INI"});
}

}  // namespace
}  // namespace zev::mail
