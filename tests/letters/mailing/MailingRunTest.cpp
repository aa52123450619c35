// A clerk's mailings against a real SMTP server on 127.0.0.1: three
// members with a test recipient, each message merged with its own member's
// data, the umlaut subject and the attachments arriving intact, the status
// of every recipient in MAILEMPF and one history entry per member; refused
// recipients, a refused login and a server that never answers leave
// exactly those recipients "notok" with the reason, and a resume sends
// exactly them; a run interrupted by a crash is never sent twice.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <tuple>

#include "MailingDesk.h"
#include "letters/mailing/RecipientStore.h"
#include "letters/mailing/SendJournal.h"
#include "xbase/Environment.h"
#include "support/OtherWorkstation.h"
#include "support/FileText.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using mailing::MailingResult;
using mailing::MailRecipient;

const std::vector<std::string> kThree = {"1000001", "1000003", "1000004"};
const char* kTestRecipient = "pruefung@mieterverein-beispiel.de";

// The remarks of the member's history entries of the mailing's event kind.
std::vector<std::string> historyRemarks(MailingDesk& d, const std::string& mitgnr) {
  std::vector<std::string> out;
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(d.s.w.table("HISTORIE"));
  if (!a.isOk()) return {"<" + a.status().message() + ">"};
  for (Status st = (*a)->goTop(); st.isOk() && !(*a)->eof(); st = (*a)->skip())
    if (trim((*a)->getText("MITGNR").valueOr("")) == mitgnr && trim((*a)->getText("ID").valueOr("")) == "0009")
      out.emplace_back(trim((*a)->getText("BEMERKUNG").valueOr("")));
  return out;
}

std::string statusOf(const std::vector<MailRecipient>& list, const std::string& mitgnr) {
  for (const MailRecipient& r : list)
    if (r.mitgnr == mitgnr) return r.status;
  return "<fehlt>";
}

TEST(MailingRun, ThreeMembersWithATestRecipientGetTheirOwnMergedLetterWithAttachments) {
  MailingDesk d(kTestRecipient);
  IniFile& ini = d.app().config().data();
  (void)ini.writeString("Einstellungen", "Emailversand", "2");
  (void)ini.writeString("Einstellungen", "Savelogfile", "1");
  // Two files for everybody: a binary one and one with an umlaut in its name.
  std::string binary;
  for (int i = 0; i < 40000; ++i) binary += static_cast<char>((i * 7919 + i / 251) & 0xFF);
  const fs::path pdf = d.s.out / "Satzung 2026.pdf";
  const fs::path txt = d.s.out / "Tagesordnung für Mitglieder.txt";
  std::ofstream(pdf, std::ios::binary) << binary;
  std::ofstream(txt, std::ios::binary) << "1. Begrüßung\n.2. Bericht des Vorstands\n";
  auto req = d.request();
  req.attachments = {pdf, txt};

  MailingResult r = d.send(d.members(kThree), req);
  EXPECT_EQ(r.end, MailingResult::End::Done) << r.message;
  EXPECT_EQ(r.sent, 3u);
  EXPECT_EQ(r.message, "3 Emails erfolgreich versandt.");

  auto got = d.server.messages();
  ASSERT_EQ(got.size(), 3u);
  struct Expect {
    const char* nr;
    const char* salutation;
    const char* place;
  } expect[] = {{"1000001", "Sehr geehrter Herr Müller,", "Köln"},
                {"1000003", "Sehr geehrter Herr Groß,", "Köln"},
                {"1000004", "Sehr geehrter Herr Öztürk,", "Düsseldorf"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expect[i].nr);
    EXPECT_EQ(got[i].defects, 0);
    EXPECT_TRUE(got[i].envelopeHas(std::string("to ") + kTestRecipient));
    EXPECT_TRUE(got[i].envelopeHas("tls yes"));
    EXPECT_EQ(got[i].headers["Subject"], req.subject);
    EXPECT_EQ(got[i].raw.find("Änderungen"), std::string::npos) << "the subject goes out encoded";
    EXPECT_EQ(got[i].headers["X-Mailer"], "ZevWin");
    EXPECT_NE(got[i].headers["Reply-To"].find(kSender), std::string::npos);
    const std::string text = withoutCr(got[i].text);
    EXPECT_EQ(text.rfind(expect[i].salutation, 0), 0u) << text;
    EXPECT_NE(text.find(std::string("Ihre Mitgliedsnummer ist ") + expect[i].nr), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Wir sehen uns in ") + expect[i].place + " zur"), std::string::npos) << text;
    EXPECT_NE(text.find("Mit freundlichen Grüßen"), std::string::npos);
    ASSERT_EQ(got[i].attachments.size(), 2u);
    EXPECT_TRUE(got[i].attachments["Satzung 2026.pdf"] == binary);
    EXPECT_EQ(got[i].attachments["Tagesordnung für Mitglieder.txt"], "1. Begrüßung\n.2. Bericht des Vorstands\n");
  }
  // The list: every member "OK" under the test address; one history entry each.
  auto list = d.stored();
  ASSERT_EQ(list.size(), 3u);
  for (const MailRecipient& m : list) {
    EXPECT_EQ(m.status, "OK") << m.mitgnr;
    EXPECT_EQ(m.address, kTestRecipient);
    EXPECT_EQ(historyRemarks(d, m.mitgnr), std::vector<std::string>{"Einladung versandt"}) << m.mitgnr;
  }
  // The trace log shows the dialogue, never the password.
  bool traced = false;
  for (const auto& e : fs::directory_iterator(d.s.w.program())) {
    if (e.path().filename().string().rfind("sendmail", 0) != 0) continue;
    traced = true;
    const std::string log = fileText(e.path());
    EXPECT_NE(log.find("MAIL FROM"), std::string::npos);
    EXPECT_EQ(log.find(mail::test::SmtpTestServer::kPassword), std::string::npos) << log;
  }
  EXPECT_TRUE(traced);
  // The password is stored enciphered, not as typed.
  EXPECT_EQ(fieldOf(d.s.w.table("ADREMAIL"), "USERPW").find(mail::test::SmtpTestServer::kPassword),
            std::string::npos);

  // Sending the same list again sends nothing: everybody has it.
  MailingResult again = d.resume(req);
  EXPECT_EQ(again.sent, 0u);
  EXPECT_EQ(d.server.messages().size(), 3u);
}

// The server refuses one recipient, every login, or never answers after the
// message text: the recipients concerned stay unsent with the reason, the
// others are "OK"; once the server is well again a resume sends exactly the
// unsent ones, and nobody gets two messages.
TEST(MailingRun, FailedRecipientsKeepTheirReasonAndAResumeSendsExactlyThem) {
  struct Case {
    const char* what;
    const char* control;
    std::vector<std::string> failing;  // member numbers
    const char* reason;                // part of each failing status
    MailingResult::End end;
  } cases[] = {
      {"greylisting", "rcpt s.oeztuerk@example.org 451 4.7.1 Greylisting aktiv|4.7.1 Bitte spaeter versuchen", {"1000004"},
       "451 4.7.1 Greylisting aktiv", MailingResult::End::Done},
      {"refused login", "login 535 5.7.8 Falsch", kThree, "Passwort falsch", MailingResult::End::Ended},
      {"no answer after the text", "hang-after-data", kThree, "Zeitüberschreitung", MailingResult::End::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailingDesk d;
    d.server.answer(c.control);
    MailingResult first = d.send(d.members(kThree), d.request());
    EXPECT_EQ(first.end, c.end) << first.message;
    EXPECT_EQ(first.sent, 3 - c.failing.size());
    auto list = d.stored();
    ASSERT_EQ(list.size(), 3u);
    for (const std::string& nr : kThree) {
      const std::string status = statusOf(list, nr);
      const bool fails = std::find(c.failing.begin(), c.failing.end(), nr) != c.failing.end();
      if (fails) EXPECT_NE(status.find(c.reason), std::string::npos) << nr << ": " << status;
      else EXPECT_EQ(status, "OK") << nr;
    }
    if (c.end == MailingResult::End::Ended) {
      EXPECT_EQ(first.message.rfind("Fehlercode: Anmeldung am Mailserver abgelehnt, vermutlich Passwort falsch!", 0),
                0u)
          << first.message;
    }
    // A message tried and not sent is in the history as such; one not
    // tried (the login was refused before) is not.
    auto remarks = historyRemarks(d, c.failing.front());
    ASSERT_EQ(remarks.size(), 1u);
    EXPECT_EQ(remarks[0].rfind("Fehler: ", 0), 0u) << remarks[0];
    if (c.failing.size() > 1 && c.end == MailingResult::End::Ended) {
      EXPECT_TRUE(historyRemarks(d, c.failing[1]).empty());
    }
    const size_t before = d.server.messages().size();
    EXPECT_EQ(before, 3 - c.failing.size());

    d.server.answer("");
    MailingResult resumed = d.resume(d.request());
    EXPECT_EQ(resumed.end, MailingResult::End::Done) << resumed.message;
    EXPECT_EQ(resumed.sent, c.failing.size());
    auto got = d.server.messages();
    ASSERT_EQ(got.size(), 3u);
    for (const char* a : {"juergen.mueller@example.org", "bjoern@example.org", "s.oeztuerk@example.org"})
      EXPECT_EQ(messagesTo(got, a), 1) << a;
    for (const MailRecipient& m : d.stored()) EXPECT_EQ(m.status, "OK") << m.mitgnr;
  }
}

// The program ended while the first message was on its way (the journal
// says it was begun, not what the server answered) and after the second
// was sent: the next time the list is read the second is "OK", the first
// "ungewiss"; a resume sends only the third, unless the clerk asks for the
// uncertain one too. While a run holds the sender's journal, no second run
// of that sender starts.
TEST(MailingRun, AnInterruptedRunIsRecoveredFromItsJournalWithoutSendingTwice) {
  MailingDesk d;
  auto req = d.request();
  {
    // The list is stored as "Senden" stores it, then the crash is staged.
    mailing::MailingRun prepared(d.place(), req);
    d.server.answer("login 535 5.7.8 Falsch");
    (void)prepared.run(d.members(kThree));
    d.server.answer("");
  }
  auto list = d.stored();
  ASSERT_EQ(list.size(), 3u);
  {
    auto journal = mailing::SendJournal::begin(d.s.w.platform, d.s.w.data(), kSender);
    ASSERT_TRUE(journal) << journal.status().message();
    MailRecipient first = list[0], second = list[1];
    ASSERT_TRUE((*journal)->starting(first).isOk());
    ASSERT_TRUE((*journal)->starting(second).isOk());
    second.status = "OK";
    ASSERT_TRUE((*journal)->finished(second).isOk());

    // Meanwhile a second run of the same sender is refused.
    mailing::MailingRun other(d.place(), req);
    Status refused = other.prepare(list);
    EXPECT_EQ(refused.code(), StatusCode::Locked);
    EXPECT_EQ(refused.message(), std::string("Der Absender ") + kSender +
                                     " versendet gerade an einem anderen Arbeitsplatz.");
  }
  list = d.stored();
  EXPECT_EQ(list[0].status, mailing::kStatusUncertain);
  EXPECT_EQ(list[1].status, "OK");
  EXPECT_NE(list[2].status, "OK");
  EXPECT_FALSE(fs::exists(mailing::SendJournal::pathFor(d.s.w.data(), kSender)));

  MailingResult r = d.resume(req);
  EXPECT_EQ(r.sent, 1u);
  EXPECT_EQ(r.skippedUncertain, 1u);
  EXPECT_NE(r.message.find("1 Emails waren beim Abbruch des Programms unterwegs"), std::string::npos) << r.message;
  auto got = d.server.messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].envelopeHas("to s.oeztuerk@example.org"));

  req.resendUncertain = true;
  r = d.resume(req);
  EXPECT_EQ(r.sent, 1u);
  got = d.server.messages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[1].envelopeHas("to juergen.mueller@example.org"));
  EXPECT_EQ(messagesTo(got, "bjoern@example.org"), 0);
}

// Rows in MAILEMPF, the deleted ones of replaced lists included.
uint32_t rowsOnDisk(MailingDesk& d) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  auto a = session.env().open(d.s.w.table("MAILEMPF"), readOnly);
  return a.isOk() ? (*a)->recCount() : 0;
}

// The sender's list replaced as "Empfänger" and "Speichern" do.
std::vector<MailRecipient> storeList(MailingDesk& d, const std::vector<std::string>& numbers) {
  auto list = d.members(numbers);
  auto t = data::SharedTable::open(d.session(), d.s.w.table("MAILEMPF").string());
  EXPECT_TRUE(t && t->lOK);
  Status s = mailing::RecipientStore(*t).replace(kSender, list);
  t->release();
  EXPECT_TRUE(s.isOk()) << s.message();
  return list;
}

// When the dialog opens the rows of replaced lists leave MAILEMPF. A
// journal a crash left behind names rows by number, so it is replayed
// first; while another workstation has the table open nothing is packed.
TEST(MailingRun, OpeningPacksTheRecipientsAfterReplayingAJournalAndNotUnderAnotherWorkstation) {
  MailingDesk d;
  (void)storeList(d, {"1000001", "1000003"});
  auto list = storeList(d, kThree);
  ASSERT_EQ(rowsOnDisk(d), 5u);
  ASSERT_EQ(list[1].recNo, 4u);
  {
    // The message to 1000003 was on its way when the program was killed.
    auto journal = mailing::SendJournal::begin(d.s.w.platform, d.s.w.data(), kSender);
    ASSERT_TRUE(journal) << journal.status().message();
    ASSERT_TRUE((*journal)->starting(list[1]).isOk());
  }
  Status packed = mailing::MailingRun::packRecipients(d.place());
  ASSERT_TRUE(packed.isOk()) << packed.message();
  EXPECT_EQ(rowsOnDisk(d), 3u);
  EXPECT_FALSE(fs::exists(mailing::SendJournal::pathFor(d.s.w.data(), kSender)));
  auto now = d.stored();
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[1].mitgnr, "1000003");
  EXPECT_EQ(now[1].status, mailing::kStatusUncertain) << "the replayed answer stays with its member";
  EXPECT_EQ(now[0].status, "notok");
  EXPECT_EQ(now[2].status, "notok");

  // Another workstation has the table open: the rows stay as they are.
  (void)storeList(d, kThree);
  ASSERT_EQ(rowsOnDisk(d), 6u);
  test::OtherWorkstation other(d.s.w.table("MAILEMPF"), test::OtherWorkstation::openOnly());
  ASSERT_TRUE(other.holding());
  packed = mailing::MailingRun::packRecipients(d.place());
  EXPECT_EQ(packed.code(), StatusCode::ShareConflict);
  EXPECT_EQ(packed.message(),
            "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.");
  EXPECT_EQ(rowsOnDisk(d), 6u);
  EXPECT_EQ(d.stored().size(), 3u);
  other.release();
  packed = mailing::MailingRun::packRecipients(d.place());
  EXPECT_TRUE(packed.isOk()) << packed.message();
  EXPECT_EQ(rowsOnDisk(d), 3u);
}

// After a PDF batch each member gets the PDF named after their own member
// number, whatever order the batch printed in; a PDF that did not appear
// and a member without an address get no message.
TEST(MailingRun, PdfModeSendsEachMemberTheirOwnPdf) {
  MailingDesk d;
  const fs::path folder = d.s.out / "pdf";
  fs::create_directories(folder);
  output::PdfRun batch;
  // Printed in name order: Groß, Müller, Öztürk, Weiß.
  for (auto [nr, email, ready] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
           {"1000003", "bjoern@example.org", true},
           {"1000001", "juergen.mueller@example.org", false},
           {"1000004", "s.oeztuerk@example.org", true},
           {"1000005", "", true}}) {
    const fs::path file = folder / (std::string(nr) + ".PDF");
    if (ready) std::ofstream(file, std::ios::binary) << "%PDF-1.4 Brief an " << nr << "\n";
    batch.pdfs.push_back({nr, file, ready, email});
  }
  auto list = mailing::RecipientList::ofPdfRun(batch);
  EXPECT_EQ(list.withoutAddress, std::vector<std::string>{"1000005"});
  ASSERT_EQ(list.recipients.size(), 2u);
  auto req = d.request();
  req.textBlock.clear();
  req.text = "#Anrede\r\nanbei Ihr Schreiben.\r\n";
  req.pdfFolder = folder;
  MailingResult r = d.send(list.recipients, req);
  EXPECT_EQ(r.sent, 2u) << r.message;
  auto got = d.server.messages();
  ASSERT_EQ(got.size(), 2u);
  for (const auto& m : got) {
    const std::string nr = m.envelopeHas("to bjoern@example.org") ? "1000003" : "1000004";
    ASSERT_EQ(m.attachments.size(), 1u) << nr;
    EXPECT_EQ(m.attachments.begin()->first, nr + ".PDF");
    EXPECT_EQ(m.attachments.begin()->second, "%PDF-1.4 Brief an " + nr + "\n");
    EXPECT_EQ(m.attachmentTypes.begin()->second, "application/pdf");
  }
}

// What stops a mailing before anything is sent, with the clerk's message.
TEST(MailingRun, MissingPiecesStopTheRunBeforeAnythingIsSent) {
  MailingDesk d;
  struct Case {
    const char* what;
    std::function<void(mailing::MailingRequest&)> change;
    std::string message;
  } cases[] = {
      {"no text", [](auto& r) { r.textBlock.clear(); }, "Nachricht fehlt."},
      {"unknown block", [](auto& r) { r.textBlock = "XX9"; }, "Unbekannter Textbaustein >XX9 !"},
      {"no account", [](auto& r) { r.sender = "wer@example.org"; }, "Zuerst den Absender mit den Emaildaten festlegen."},
      {"missing file", [&](auto& r) { r.attachments = {d.s.out / "fehlt.pdf"}; },
       "Datei " + (d.s.out / "fehlt.pdf").string() + " nicht gefunden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto req = d.request();
    c.change(req);
    MailingResult r = d.send(d.members(kThree), req);
    EXPECT_EQ(r.end, MailingResult::End::NotStarted);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(d.server.messages().empty());
}

// The recipients from a condition and from the address book; members
// without an address are counted, not sent to.
TEST(MailingRun, RecipientsFromAConditionAndFromTheAddressBook) {
  MailingDesk d;
  data::AppData& data = d.app().data();
  ASSERT_TRUE(data.oMitglieder && data.oMitglieder->area());
  ASSERT_TRUE(data.oMitglieder->setOrder("IMITGNR").isOk());
  auto sel = selection::MemberSelection::prepare("ORT = \"Köln\"", selection::MemberSelectionSetup::fromAppData(data));
  ASSERT_TRUE(sel) << sel.status().message();
  auto list = mailing::RecipientList::ofSelection(**sel);
  ASSERT_TRUE(list) << list.status().message();
  ASSERT_EQ(list->recipients.size(), 2u);
  EXPECT_EQ(list->recipients[0].mitgnr, "1000001");
  EXPECT_EQ(list->recipients[1].mitgnr, "1000003");
  EXPECT_EQ(list->withoutAddress, (std::vector<std::string>{"1000005", "1000006"}));

  auto book = mailing::RecipientList::ofAddresses({"vorstand@example.org", "kein-at", "vorstand@example.org"});
  ASSERT_EQ(book.recipients.size(), 1u);
  EXPECT_EQ(book.recipients[0].mitgnr, "unbekannt");
  auto req = d.request();
  req.textBlock.clear();
  req.text = "Guten Tag,\r\ndie Sitzung beginnt um 19 Uhr.\r\n";
  MailingResult r = d.send(book.recipients, req);
  EXPECT_EQ(r.sent, 1u) << r.message;
  ASSERT_EQ(d.server.messages().size(), 1u);
  EXPECT_EQ(withoutCr(d.server.messages()[0].text), "Guten Tag,\ndie Sitzung beginnt um 19 Uhr.\n");
  EXPECT_EQ(mailing::RecipientList::caption(2), "2 Adressen");
}

}  // namespace
}  // namespace zev::test
