// Letters sent as e-mail: the clerk writes a serial letter to four picked
// members, one PDF per member, printed in name order, with "PDF-Dateien per
// Email versenden"; the dialog "Email versenden" opens with the three who
// have an address, each to get their own PDF. The messages go to the tests'
// SMTP server, each with its member's PDF attached byte for byte, and the
// recipients' rows in MAILEMPF say "OK".
#include <gtest/gtest.h>

#include "LetterMailDesk.h"
#include "support/FileText.h"

namespace zev::test {
namespace {

using letters::LetterDialog;
using letters::MailingDialog;

TEST(LetterMailing, EachMemberGetsTheirOwnPdfByEmail) {
  LetterMailDesk desk;
  LetterDialog& d = desk.lettersAsPdfsToMail({"1000004", "1000001", "1000005", "1000003"});
  desk.l.ui().expectMessage("4 Erzeugte PDF-Dateien in >" + desk.folder.string() + "<.");
  desk.l.ui().expectMessage("1 Mitglieder ohne Emailadresse bleiben außen vor (Mitgl.Nr. 1000005).");
  desk.l.click(d, LetterDialog::kBrief);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(desk.l.ui().messageTexts());

  // The mailing dialog took the batch over: one recipient per PDF with an
  // address, the folder's PDFs in the attachment edit.
  auto* m = dynamic_cast<MailingDialog*>(desk.l.s.w.app().openFunction(516));
  ASSERT_NE(m, nullptr);
  desk.l.s.w.app().processPosted();
  ASSERT_TRUE(m->pdfMode());
  EXPECT_EQ(m->getText(MailingDialog::kAdressen), "3 Adressen");
  EXPECT_EQ(m->getText(MailingDialog::kAnhang), "1000001.PDF;1000003.PDF;1000004.PDF;1000005.PDF");
  EXPECT_TRUE(m->control(MailingDialog::kAnhang).readOnly);
  // Another sender keeps the list of the batch (with that account's test
  // recipient), and so does going back.
  ASSERT_EQ(m->control(MailingDialog::kAbsenderListe).items.size(), 2u);
  m->userSelect(MailingDialog::kAbsenderListe, 1);
  desk.l.s.w.app().processPosted();
  EXPECT_EQ(m->getText(MailingDialog::kAbsender), "versand@mieterverein-beispiel.de");
  EXPECT_EQ(m->getText(MailingDialog::kAdressen), "3 Adressen");
  EXPECT_EQ(m->recipients().front().address, "probe@mieterverein-beispiel.de");
  m->userSelect(MailingDialog::kAbsenderListe, 0);
  desk.l.s.w.app().processPosted();
  EXPECT_EQ(m->getText(MailingDialog::kAbsender), kSender);
  EXPECT_EQ(m->getText(MailingDialog::kAdressen), "3 Adressen");
  EXPECT_EQ(m->getText(MailingDialog::kAnhang), "1000001.PDF;1000003.PDF;1000004.PDF;1000005.PDF");
  ASSERT_TRUE(m->pdfMode());

  m->userSetText(MailingDialog::kBetreff, "Ihre Einladung");
  m->userSetText(MailingDialog::kNachricht, "#Anrede\r\nanbei Ihre Einladung als PDF.");
  m->userSetText(MailingDialog::kTextBlock, "");
  desk.l.ui().expectMessage("3 Emails erfolgreich versandt.");
  m->userClick(MailingDialog::kSenden);
  desk.l.s.w.app().processPosted();
  ASSERT_TRUE(desk.waitWhileSending(*m));

  const auto got = desk.server.messages();
  ASSERT_EQ(got.size(), 3u);
  struct Expected {
    const char* nr;
    const char* address;
    const char* salutation;
  };
  // In the order the letters were printed: by name.
  const Expected expected[] = {{"1000003", "bjoern@example.org", "Sehr geehrter Herr Groß,"},
                               {"1000001", "juergen.mueller@example.org", "Sehr geehrter Herr Müller,"},
                               {"1000004", "s.oeztuerk@example.org", "Sehr geehrter Herr Öztürk,"}};
  for (size_t i = 0; i < 3; ++i) {
    const Expected& e = expected[i];
    const auto& msg = got[i];
    SCOPED_TRACE(e.nr);
    EXPECT_TRUE(msg.envelopeHas(std::string("to ") + e.address));
    EXPECT_EQ(withoutCr(msg.text).rfind(e.salutation, 0), 0u) << msg.text;
    ASSERT_EQ(msg.attachments.size(), 1u);
    const std::string file = std::string(e.nr) + ".PDF";
    ASSERT_EQ(msg.attachments.count(file), 1u);
    EXPECT_EQ(msg.attachmentTypes.at(file), "application/pdf");
    EXPECT_EQ(msg.attachments.at(file), fileText(desk.folder / file)) << "byte for byte";
    EXPECT_NE(pdfText(desk.folder / file).find(std::string("Mitgliedsnummer: ") + e.nr), std::string::npos)
        << "the member's own letter";
    EXPECT_EQ(fieldOf(desk.l.table("MAILEMPF"), "EMPFSTATUS", "MITGNR", e.nr), "OK");
    EXPECT_EQ(fieldOf(desk.l.table("MAILEMPF"), "EMPFAENGER", "MITGNR", e.nr), e.address);
  }
  EXPECT_EQ(fieldOf(desk.l.table("MAILEMPF"), "EMPFSTATUS", "MITGNR", "1000005"), "") << "no address, no row";
}

// Without e-mail on this workstation the letters dialog only makes PDFs.
TEST(LetterMailing, WithoutEmailTheBoxIsNotOffered) {
  LetterSession l;
  l.s.w.app().NMAILVERSAND = 0;
  LetterDialog& d = l.open();
  EXPECT_FALSE(d.control(LetterDialog::kPdfMail).visible);
  EXPECT_FALSE(d.options().lPdfMail);
}

}  // namespace
}  // namespace zev::test
