// A workstation that sends its letters by e-mail: the letters' session
// (layouts, report runtime, text blocks) with e-mail switched on, the
// tests' SMTP server and two sender accounts (the second with a test
// recipient), the text block "SE1" of an invitation and a PDF folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "../mailing/MailingDesk.h"
#include "LetterSession.h"
#include "letters/dialog/MailingDialog.h"
#include "letters/dialog/MailingRegistration.h"

namespace zev::test {

inline const char* kInvitationText =
    "#Adresse\r\n"
    "#Anrede\r\n"
    "\r\n"
    "anbei die Einladung zur Mitgliederversammlung.\r\n"
    "Mitgliedsnummer: #M-Nr.\r\n";

struct LetterMailDesk {
  LetterSession l;
  mail::test::SmtpTestServer server;
  std::filesystem::path folder;

  LetterMailDesk() {
    prepareMailing(l.s, server);
    saveMailAccount(l.s, "anderes", "probe@mieterverein-beispiel.de", "versand@mieterverein-beispiel.de");
    appendRow(l.table("TEXTSTND"), {{"TXTNR", "SE1"}, {"TITEL", "Einladung"}, {"TEXT", kInvitationText}});
    letters::registerMailing(l.s.w.app());
    l.s.w.app().NMAILVERSAND = 1;  // [Einstellungen] Emailversand=1
    folder = l.s.out / "pdf";
    std::filesystem::create_directories(folder);
  }

  // Serial letters to the picked members in name order, one PDF each, to
  // be mailed; "Brief" is left to the test.
  letters::LetterDialog& lettersAsPdfsToMail(const std::vector<std::string>& numbers) {
    using letters::LetterDialog;
    LetterDialog& d = l.open();
    l.tick(d, 1013);
    l.tick(d, LetterDialog::kEinzeln);
    l.pick(d, numbers);
    l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
    l.click(d, LetterDialog::kStart);
    l.tick(d, LetterDialog::kFolgeName);
    l.type(d, LetterDialog::kTextBlock, "SE1");
    l.tick(d, LetterDialog::kPdfJeMitglied);
    EXPECT_TRUE(d.control(LetterDialog::kPdfMail).enabled);
    l.tick(d, LetterDialog::kPdfMail);
    l.type(d, LetterDialog::kDatei, folder.string());
    return d;
  }

  // The program's idle turns (its timers) while the messages go out.
  bool waitWhileSending(letters::MailingDialog& d, const std::function<void()>& alsoEachTurn = {}) {
    for (int i = 0; i < 1200 && d.sending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      l.s.w.waitSeconds(1);
      if (alsoEachTurn) alsoEachTurn();
    }
    return !d.sending();
  }
};

}  // namespace zev::test
