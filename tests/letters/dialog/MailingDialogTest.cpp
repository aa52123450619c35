// The dialog "Email versenden" used as a clerk does: the sender chosen, the
// members picked on the page "Selektion", subject, text block and history
// id typed, "Senden" pressed; the messages go out on the sending thread
// while the dialog stays usable and shows the progress, a greylisted
// recipient stays in the list with the server's reason, and a second
// "Senden" sends exactly to that one. "Abbrechen" stops before the next
// message; "Speichern" keeps the message with the account.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../mailing/MailingDesk.h"
#include "letters/dialog/MailingDialog.h"
#include "letters/dialog/MailingRegistration.h"
#include "support/OtherWorkstation.h"
#include "letters/mailing/RecipientStore.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

using letters::MailingDialog;

struct MailingWindow {
  MailingDesk desk;
  MailingDialog* d = nullptr;

  MailingWindow() {
    letters::registerMailing(desk.app());
    d = dynamic_cast<MailingDialog*>(desk.app().openFunction(516));
    EXPECT_NE(d, nullptr);
    desk.app().processPosted();
  }
  void click(int id) {
    d->userClick(id);
    desk.app().processPosted();
  }
  void type(int id, const std::string& text) {
    d->userSetText(id, text);
    desk.app().processPosted();
  }
  void tick(int id) {
    d->userSetCheck(id, true);
    desk.app().processPosted();
  }
  // The program's idle turns go on (timers included) while the mails go out.
  bool waitWhileSending(int seconds = 60) {
    for (int i = 0; i < seconds * 20 && d->sending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      desk.s.w.waitSeconds(1);
    }
    return !d->sending();
  }
  std::string lastMessage() {
    auto m = desk.s.w.ui.messageTexts();
    return m.empty() ? std::string() : m.back();
  }
};

TEST(MailingDialog, PickedMembersGetTheTextBlockAndAResumeSendsTheGreylistedOne) {
  MailingWindow w;
  MailingDialog& d = *w.d;
  EXPECT_EQ(d.getText(MailingDialog::kAbsender), kSender);
  EXPECT_TRUE(d.isChecked(MailingDialog::kMassenversand));

  w.tick(MailingDialog::kEinzeln);
  w.type(MailingDialog::kNummern, "1000001\r\n1000003\r\n1000004\r\n1000005");
  EXPECT_EQ(d.getText(MailingDialog::kAnzahl), "4");
  w.desk.s.w.ui.expectMessage("3 Adressen gefunden.\r\n1 Mitglieder ohne Emailadresse bleiben außen vor.");
  w.click(MailingDialog::kEmpfaengerBilden);
  EXPECT_EQ(d.getText(MailingDialog::kAdressen), "3 Adressen");
  EXPECT_EQ(d.activePage(), 1000);

  w.type(MailingDialog::kBetreff, "Einladung zur Mitgliederversammlung – Änderungen für Mitglieder");
  w.type(MailingDialog::kNachricht, "");
  w.type(MailingDialog::kTextBlock, "EM1");
  w.type(MailingDialog::kHistorieId, "0009");
  w.type(MailingDialog::kHistorieText, "Einladung versandt");
  w.desk.server.answer("rcpt s.oeztuerk@example.org 451 4.7.1 Greylisting aktiv|4.7.1 Bitte spaeter versuchen");
  w.click(MailingDialog::kSenden);
  ASSERT_TRUE(d.sending()) << w.lastMessage();
  EXPECT_EQ(d.getText(MailingDialog::kNachricht), "   Textbaustein wird gesendet...");
  EXPECT_FALSE(d.control(MailingDialog::kSenden).enabled);
  EXPECT_TRUE(d.control(MailingDialog::kAbbrechen).enabled);
  w.click(MailingDialog::kSenden);  // a second "Senden" while one runs is ignored
  w.desk.s.w.ui.expectMessage(
      "2 Emails erfolgreich versandt.\r\n1 Emails nicht versandt; sie bleiben in der Empfängerliste und werden "
      "beim nächsten Senden versucht.");
  ASSERT_TRUE(w.waitWhileSending());
  EXPECT_EQ(d.getText(MailingDialog::kZaehler), "Email:  2");
  EXPECT_EQ(d.getText(MailingDialog::kMitglied), "1000003");
  EXPECT_TRUE(d.control(MailingDialog::kSenden).enabled);
  EXPECT_NE(d.getText(MailingDialog::kEmpfaenger).find("s.oeztuerk@example.org (1000004) 451 4.7.1 Greylisting"),
            std::string::npos)
      << d.getText(MailingDialog::kEmpfaenger);
  EXPECT_EQ(w.desk.server.messages().size(), 2u);

  // The server takes it now: "Senden" again sends exactly the one left.
  w.desk.server.answer("");
  w.desk.s.w.ui.expectMessage("1 Emails erfolgreich versandt.");
  w.click(MailingDialog::kSenden);
  ASSERT_TRUE(w.waitWhileSending());
  auto got = w.desk.server.messages();
  ASSERT_EQ(got.size(), 3u);
  for (const char* a : {"juergen.mueller@example.org", "bjoern@example.org", "s.oeztuerk@example.org"})
    EXPECT_EQ(messagesTo(got, a), 1) << a;
  EXPECT_NE(withoutCr(got[2].text).find("Sehr geehrter Herr Öztürk,"), std::string::npos) << got[2].text;
  for (const auto& r : d.recipients()) EXPECT_EQ(r.status, "OK") << r.mitgnr;

  // "Speichern" keeps the message with the account.
  w.desk.s.w.ui.expectMessage(std::string("Daten unter >") + kSender + "< gespeichert.");
  w.click(MailingDialog::kSpeichern);
  EXPECT_EQ(fieldOf(w.desk.s.w.table("ADREMAIL"), "TEXTKENNZ"), "EM1");
  EXPECT_EQ(fieldOf(w.desk.s.w.table("ADREMAIL"), "HISTORIEID"), "0009");
}

TEST(MailingDialog, AbbrechenStopsBeforeTheNextMessage) {
  MailingWindow w;
  MailingDialog& d = *w.d;
  w.type(MailingDialog::kNummern, "1000001\r\n1000003\r\n1000004");
  w.tick(MailingDialog::kEinzeln);
  w.desk.s.w.ui.expectMessage("3 Adressen gefunden.");
  w.click(MailingDialog::kEmpfaengerBilden);
  w.type(MailingDialog::kBetreff, "Versammlung");
  w.type(MailingDialog::kNachricht, "Guten Tag,\r\nbis bald.");
  w.desk.server.answer("hang-after-data");  // the first message waits for its time-out
  w.click(MailingDialog::kSenden);
  ASSERT_TRUE(d.sending());
  // The first message is on its way (connected, logged in, its text sent)
  // well before the server's time-out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  w.desk.s.w.ui.expectMessage(
      "Versand vom Benutzer abgebrochen.\r\n0 Emails bis incl. Mitgl.Nr.:  versandt.\r\n1 Emails nicht versandt; sie "
      "bleiben in der Empfängerliste und werden beim nächsten Senden versucht.");
  w.click(MailingDialog::kAbbrechen);
  ASSERT_TRUE(w.waitWhileSending());
  int untouched = 0;
  for (const auto& r : d.recipients()) untouched += r.status == "notok";
  EXPECT_EQ(untouched, 2) << "the two after the stop were not tried";
}

uint32_t rowsOnDisk(MailingDesk& desk) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  auto a = session.env().open(desk.s.w.table("MAILEMPF"), readOnly);
  return a.isOk() ? (*a)->recCount() : 0;
}

void replaceList(MailingDesk& desk) {
  auto t = data::SharedTable::open(desk.session(), desk.s.w.table("MAILEMPF").string());
  ASSERT_TRUE(t && t->lOK);
  auto list = desk.members({"1000001", "1000003"});
  Status s = mailing::RecipientStore(*t).replace(kSender, list);
  t->release();
  ASSERT_TRUE(s.isOk()) << s.message();
}

// The window packs MAILEMPF when it opens; while another workstation has
// the table open it opens as usual, and the status bar says why the old
// rows stay.
TEST(MailingDialog, OpeningTheWindowPacksTheRecipientListsUnlessAnotherWorkstationUsesThem) {
  MailingDesk desk;
  letters::registerMailing(desk.app());
  replaceList(desk);
  replaceList(desk);
  ASSERT_EQ(rowsOnDisk(desk), 4u);

  test::OtherWorkstation other(desk.s.w.table("MAILEMPF"), test::OtherWorkstation::openOnly());
  ASSERT_TRUE(other.holding());
  auto* d = dynamic_cast<MailingDialog*>(desk.app().openFunction(516));
  ASSERT_NE(d, nullptr);
  desk.app().processPosted();
  EXPECT_EQ(desk.app().statusBar().getText(1),
            "MAILEMPF wird an einem anderen Arbeitsplatz benutzt und wird beim nächsten Öffnen aufgeräumt.");
  EXPECT_EQ(d->getText(MailingDialog::kAdressen), "2 Adressen");
  EXPECT_EQ(rowsOnDisk(desk), 4u);
  d->userClick(MailingDialog::kSchliessen);
  desk.app().processPosted();
  other.release();

  d = dynamic_cast<MailingDialog*>(desk.app().openFunction(516));
  ASSERT_NE(d, nullptr);
  desk.app().processPosted();
  EXPECT_EQ(rowsOnDisk(desk), 2u);
  EXPECT_EQ(d->getText(MailingDialog::kAdressen), "2 Adressen");
}

// A PDF batch hands its PDFs over: the dialog opens with one recipient per
// PDF made and the folder's PDFs in the attachment edit; "Senden" gives
// each member their own.
TEST(MailingDialog, APdfBatchHandsItsPdfsToTheDialog) {
  MailingDesk desk;
  letters::registerMailing(desk.app());
  const std::filesystem::path folder = desk.s.out / "pdf";
  std::filesystem::create_directories(folder);
  output::PdfRun batch;
  for (auto [nr, email] :
       {std::pair{"1000004", "s.oeztuerk@example.org"}, std::pair{"1000001", "juergen.mueller@example.org"}}) {
    std::ofstream(folder / (std::string(nr) + ".PDF"), std::ios::binary) << "%PDF-1.4 " << nr;
    batch.pdfs.push_back({nr, folder / (std::string(nr) + ".PDF"), true, email});
  }
  MailingDialog* d = letters::mailPdfs(desk.app(), batch, folder);
  ASSERT_NE(d, nullptr);
  desk.app().processPosted();
  EXPECT_EQ(d->getText(MailingDialog::kAdressen), "2 Adressen");
  EXPECT_EQ(d->getText(MailingDialog::kAnhang).find("1000001.PDF") != std::string::npos, true);
  d->userSetText(MailingDialog::kBetreff, "Ihr Schreiben");
  d->userSetText(MailingDialog::kNachricht, "#Anrede\r\nanbei Ihr Schreiben.");
  desk.s.w.ui.expectMessage("2 Emails erfolgreich versandt.");
  d->userClick(MailingDialog::kSenden);
  desk.app().processPosted();
  for (int i = 0; i < 1200 && d->sending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    desk.s.w.waitSeconds(1);
  }
  ASSERT_FALSE(d->sending());
  auto got = desk.server.messages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].attachments.begin()->first, "1000004.PDF");
  EXPECT_EQ(got[0].attachments.begin()->second, "%PDF-1.4 1000004");
  EXPECT_EQ(got[1].attachments.begin()->first, "1000001.PDF");
  EXPECT_EQ(withoutCr(got[1].text).rfind("Sehr geehrter Herr Müller,", 0), 0u) << got[1].text;
}

}  // namespace
}  // namespace zev::test
