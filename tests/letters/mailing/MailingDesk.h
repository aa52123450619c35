// A clerk's desk for the mailings: the members of the lists' sessions in a
// new data set, the program started on it, the association's sender
// account with its password enciphered by the installation's key, a text
// block and an event kind, and a real SMTP server on 127.0.0.1 that the
// data set's [SMTP] section points at (throwaway certificate authority,
// STARTTLS, login).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../lists/ListSession.h"
#include "../../mail/SmtpTestServer.h"
#include "letters/mailing/MailAccountStore.h"
#include "letters/mailing/MailingRun.h"
#include "letters/mailing/RecipientList.h"

namespace zev::test {

inline const char* kSender = "info@mieterverein-beispiel.de";
inline const char* kMailText =
    "#Anrede\r\n"
    "\r\n"
    "Ihre Mitgliedsnummer ist #M-Nr.\r\n"
    "Wir sehen uns in #ORT zur Mitgliederversammlung.\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n"
    "Ihr Mieterverein\r\n";

// The sender account of the association, its password enciphered with the
// installation's key of the data set.
inline void saveMailAccount(ListSession& s, const std::string& password, const std::string& testRecipient = {},
                            const std::string& sender = kSender) {
  auto key = mail::AccountPasswordKey::openOrCreate(s.w.platform, s.w.data());
  ASSERT_TRUE(key) << key.status().message();
  auto adremail = data::SharedTable::open(s.w.app().data().session(), s.w.table("ADREMAIL").string());
  ASSERT_TRUE(adremail && adremail->lOK);
  mailing::MailAccount a;
  a.sender = sender;
  a.server = "smtp.provider.invalid";
  a.userName = mail::test::SmtpTestServer::kUser;
  a.testRecipient = testRecipient;
  Status st = mailing::MailAccountStore(*adremail).saveAccount(a, password, *key);
  adremail->release();
  ASSERT_TRUE(st.isOk()) << st.message();
}

// What a workstation needs to send mailings: the text block EM1, the event
// kind 0009, [SMTP] pointing at the test server, and the sender account.
inline void prepareMailing(ListSession& s, const mail::test::SmtpTestServer& server,
                           const std::string& testRecipient = {}) {
  appendRow(s.w.table("TEXTSTND"), {{"TXTNR", "EM1"}, {"TITEL", "Versammlung"}, {"TEXT", kMailText}});
  appendRow(s.w.table("HPROFILE"), {{"ID", "0009"}, {"FUNKTION", "Email Versammlung"}, {"AKTIV", "J"}});
  IniFile& ini = s.w.app().config().data();
  (void)ini.writeString("SMTP", "Server", "localhost:" + std::to_string(server.port(mail::SmtpSecurity::StartTls)));
  (void)ini.writeString("SMTP", "Zertifikate", server.caFile().string());
  (void)ini.writeString("SMTP", "Zeitlimit", "3");
  saveMailAccount(s, mail::test::SmtpTestServer::kPassword, testRecipient);
}

class MailingDesk {
 public:
  explicit MailingDesk(const std::string& testRecipient = {}) : s(sessionMembers(), "zevmail") {
    prepareMailing(s, server, testRecipient);
  }

  app::MainWindow& app() { return s.w.app(); }
  data::DataSession& session() { return app().data().session(); }

  void saveAccount(const std::string& password, const std::string& testRecipient = {}) {
    saveMailAccount(s, password, testRecipient);
  }

  mailing::MailingPlace& place() {
    if (!place_)
      place_ = std::make_unique<mailing::MailingPlace>(mailing::MailingPlace{
          session(), app().tableFacts(), s.w.data(), s.w.program(), app().config().data(), "ADMIN"});
    return *place_;
  }

  // The members picked singly, with their addresses.
  std::vector<mailing::MailRecipient> members(const std::vector<std::string>& numbers) {
    auto m = data::SharedTable::open(session(), s.w.table("MITGLIED").string());
    EXPECT_TRUE(m && m->lOK);
    EXPECT_TRUE(m->setOrder("IMITGNR").isOk());
    auto list = mailing::RecipientList::ofMembers(*m->area(), numbers);
    m->release();
    EXPECT_TRUE(list) << list.status().message();
    return list ? list->recipients : std::vector<mailing::MailRecipient>{};
  }

  mailing::MailingRequest request() {
    mailing::MailingRequest r;
    r.sender = kSender;
    r.subject = "Einladung zur Mitgliederversammlung – Änderungen für Mitglieder";
    r.textBlock = "EM1";
    r.historyId = "0009";
    r.historyRemark = "Einladung versandt";
    return r;
  }

  mailing::MailingResult send(std::vector<mailing::MailRecipient> recipients, mailing::MailingRequest r) {
    mailing::MailingRun run(place(), std::move(r));
    return run.run(std::move(recipients));
  }
  // A resume: the stored list of the sender, sent again.
  mailing::MailingResult resume(mailing::MailingRequest r) {
    auto stored = mailing::MailingRun::storedRecipients(place(), kSender);
    EXPECT_TRUE(stored) << stored.status().message();
    return send(stored ? *stored : std::vector<mailing::MailRecipient>{}, std::move(r));
  }
  std::vector<mailing::MailRecipient> stored() {
    auto list = mailing::MailingRun::storedRecipients(place(), kSender);
    EXPECT_TRUE(list) << list.status().message();
    return list ? *list : std::vector<mailing::MailRecipient>{};
  }

  ListSession s;
  mail::test::SmtpTestServer server;

 private:
  std::unique_ptr<mailing::MailingPlace> place_;
};

// How many messages went to an address (envelope).
inline int messagesTo(const std::vector<mail::test::ReceivedMessage>& got, const std::string& address) {
  int n = 0;
  for (const auto& m : got) n += m.envelopeHas("to " + address);
  return n;
}

inline std::string withoutCr(std::string text) {
  for (size_t p; (p = text.find('\r')) != std::string::npos;) text.erase(p, 1);
  return text;
}

}  // namespace zev::test
