// Rights of the users and the association's passwords.
#include <gtest/gtest.h>

#include "app/PasswordAdministrationDialog.h"
#include "app/PasswordStore.h"
#include "base/IniFile.h"
#include "common/PasswordCodec.h"
#include "support/FileText.h"
#include "support/ShellWorkplace.h"
#include "xbase/ToolRun.h"

namespace zev::app {
namespace {

using test::Workplace;

// A workstation of `user` on a data set with the rows of `RECHTE` given.
void addUser(Workplace& w, const std::string& nr, const std::string& name, bool upd, bool reupd, bool mailing) {
  test::appendRow(w.table("RECHTE"), {{"LFDNR", nr},
                                      {"TEILNEHMER", name},
                                      {"MIDATEN", upd ? "T" : "F"},
                                      {"REDATEN", reupd ? "T" : "F"},
                                      {"MAILING", mailing ? "T" : "F"},
                                      {"KSBRIEF", "T"}});
}

TEST(Rights, TheUsersOwnRowDecidesByTheWholeName) {
  struct Case {
    const char* user;
    bool upd, reupd, mailing;
    const char* tabNr;
  };
  const Case cases[] = {
      {"anna", true, false, true, "02"},
      {"ANNA", true, false, true, "02"},  // without regard to case
      {"ann", false, false, false, ""},   // "ann" is not "anna"
      {"annabel", false, false, false, ""},
      {"bernd", false, true, false, "03"},
  };
  for (const auto& c : cases) {
    Workplace w(c.user);
    test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
    addUser(w, "02", "anna", true, false, true);
    addUser(w, "03", "Bernd", false, true, false);
    ASSERT_EQ(w.start(), Startup::Outcome::Run) << c.user;
    EXPECT_EQ(w.app().lUpd, c.upd) << c.user;
    EXPECT_EQ(w.app().lReUpd, c.reupd) << c.user;
    EXPECT_EQ(w.app().lMailing, c.mailing) << c.user;
    EXPECT_FALSE(w.app().lKSBrief) << "the letter export belongs to association 48";
    EXPECT_EQ(w.app().cTabNr, c.tabNr) << c.user;
  }
}

TEST(Rights, ATestInstallationGivesEveryoneAllRightsButTheLetterExport) {
  Workplace w("gast");
  test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
  test::setField(w.table("ZEVSTAM1"), "ZEVNR", "48");
  test::setLogical(w.table("ZEVSTAM1"), "TEST", true);
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  EXPECT_TRUE(w.app().lUpd && w.app().lReUpd && w.app().lMailing);
  EXPECT_FALSE(w.app().lKSBrief);
  EXPECT_EQ(w.app().cTabNr, "01");
}

TEST(Rights, PasswordAdministrationNeedsTheRightToChangeData) {
  Workplace w("gast");
  test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  w.app().command(505);
  w.app().processPosted();
  EXPECT_EQ(w.app().notice().text(), "AnwenderIn ist nicht änderungsberechtigt ! ");
  EXPECT_EQ(w.app().slotWindow(3), fw::kNoWindow);
}

class Passwords : public ::testing::Test {
 protected:
  void start(int mode = 0) {
    IniFile ini(w.platform, w.data() / "ZEV4W.INI");
    ASSERT_TRUE(ini.writeInt("System", "Codieren", mode).isOk());
    test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
    ASSERT_EQ(w.start(), Startup::Outcome::Run);
  }
  // The clerk changes a password in the administration dialog.
  void change(int kind, const std::string& oldPw, const std::string& newPw, const std::string& confirm) {
    MainWindow& app = w.app();
    app.command(505);
    app.processPosted();
    auto* dlg = dynamic_cast<PasswordAdministrationDialog*>(app.slotDialog(3));
    ASSERT_NE(dlg, nullptr);
    dlg->userSelect(PasswordAdministrationDialog::kKind, kind - 1);
    dlg->userSetText(PasswordAdministrationDialog::kOld, oldPw);
    dlg->userSetText(PasswordAdministrationDialog::kNew, newPw);
    dlg->userSetText(PasswordAdministrationDialog::kConfirm, confirm);
    dlg->userClick(PasswordAdministrationDialog::kSave);
    app.processPosted();
  }
  // The clerk is asked for a password and types `typed`.
  bool ask(int kind, const std::string& typed) {
    w.password = typed;
    return w.app().askPassword(kind, "Buchen");
  }

  Workplace w;
};

TEST_F(Passwords, AnEmptyStoredPasswordAcceptsAnyEntry) {
  start();
  EXPECT_TRUE(ask(2, "irgendwas"));
  EXPECT_TRUE(ask(2, ""));
  EXPECT_TRUE(w.app().lPassw2Given);
}

TEST_F(Passwords, AChangeAppliesToEveryMandantAndIsStoredAsAHash) {
  test::appendRow(w.table("ZEVSTAM2"), {{"ZEVNR", "12"}, {"MDT", "1"}, {"ZEVNAM", "Zweigstelle"}});
  test::appendRow(w.table("ZEVSTAM2"), {{"ZEVNR", "13"}, {"MDT", " "}, {"ZEVNAM", "Nachbarverein"}});
  start();
  change(2, "", "Kasse2026", "Kasse2026");
  EXPECT_EQ(w.app().notice().text(), "Das Passwort wurde geändert.");
  std::string main = test::fieldOf(w.table("ZEVSTAM2"), "CW2", "MDT", "");
  std::string branch = test::fieldOf(w.table("ZEVSTAM2"), "CW2", "MDT", "1");
  EXPECT_TRUE(common::PasswordCodec::isHash(main)) << main;
  EXPECT_TRUE(common::PasswordCodec::verifyHash(branch, "Kasse2026"));
  EXPECT_EQ(main.find("Kasse"), std::string::npos);
  EXPECT_TRUE(test::fieldOf(w.table("ZEVSTAM2"), "CW2", "ZEVNR", "13").empty()) << "another association";
  // The prompt reads the row of the current member's mandant.
  w.app().cMitgnr = "1000017";
  EXPECT_TRUE(ask(2, "Kasse2026"));
  EXPECT_FALSE(ask(2, "kasse2026"));
  EXPECT_EQ(w.app().notice().text(),
            "Das von Ihnen eingegebene Passwort ist falsch!\r\nBitte geben Sie das richtige Passwort ein.");
}

TEST_F(Passwords, TheAdministrationChecksOldAndNew) {
  start();
  change(1, "", "Chef", "Chef");
  ASSERT_EQ(w.app().notice().text(), "Das Passwort wurde geändert.");
  change(1, "Falsch", "Neu", "Neu");
  EXPECT_EQ(w.app().notice().text(), "Altes Passwort ist falsch!");
  change(1, "Chef", "Neu", "Neo");
  EXPECT_EQ(w.app().notice().text(), "Neues und bestätigtes Passwort sind unterschiedlich!");
  change(1, " Chef ", "Neu", "Neu");
  EXPECT_EQ(w.app().notice().text(), "Das Passwort wurde geändert.") << "the old password counts as trimmed";
  EXPECT_TRUE(ask(1, "Neu"));
  EXPECT_TRUE(w.app().lPassw1Given);
}

TEST_F(Passwords, CheckNumberModeMakesPasswordsWithTheSameCodeSumInterchangeable) {
  start(1);
  change(3, "", "abc", "abc");
  ASSERT_EQ(w.app().notice().text(), "Das Passwort wurde geändert.");
  EXPECT_EQ(test::fieldOf(w.table("ZEVSTAM2"), "CW3", "ZEVNR", "12"), "9218");
  EXPECT_TRUE(ask(3, "abc"));
  EXPECT_TRUE(ask(3, "cab"));
  EXPECT_TRUE(ask(3, " abc "));
  EXPECT_FALSE(ask(3, "abd"));
}

TEST_F(Passwords, AfterThreeWrongEntriesThePromptWaits) {
  start();
  change(2, "", "geheim", "geheim");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ask(2, "raten" + std::to_string(i)));
  EXPECT_GT(w.app().passwordPauseLeft(), 0);
  EXPECT_FALSE(ask(2, "geheim")) << "the right password is not even looked at during the pause";
  EXPECT_NE(w.app().notice().text().find("Bitte warten Sie noch"), std::string::npos) << w.app().notice().text();
  w.platform.advanceMillis(MainWindow::kPauseSeconds * 1000);
  EXPECT_TRUE(ask(2, "geheim"));
  EXPECT_FALSE(ask(2, "falsch")) << "a right entry starts the count again";
  EXPECT_EQ(w.app().passwordPauseLeft(), 0);
}

TEST_F(Passwords, StorageModeTwoClearsThePasswordsAtEveryStart) {
  test::setField(w.table("ZEVSTAM2"), "CW1", "           1234", "ZEVNR", "12");
  start(2);
  EXPECT_TRUE(test::fieldOf(w.table("ZEVSTAM2"), "CW1", "ZEVNR", "12").empty());
}


// ZEV_USER asks to work as another user; the login name stays the identity
// unless the data set is the demo or the person knows that user's password.
class SignOn : public ::testing::Test {
 protected:
  SignOn() : w("mueller") {
    test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
    w.platform.setEnvironment("ZEV_USER", "ADMIN");
  }
  std::string errorLog() const { return test::fileText(w.program() / "Error.txt"); }

  Workplace w;
};

TEST_F(SignOn, AUserWithoutOwnPasswordCannotBeChosen) {
  w.ui.expectMessage(
      "Der Benutzer >ADMIN< hat kein eigenes Passwort. Unter einem anderen Namen arbeitet nur, wer dessen Passwort "
      "kennt.\r\nDas Programm arbeitet unter Ihrem Anmeldenamen >mueller<.");
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  EXPECT_EQ(w.app().data().cUserid, "mueller");
  EXPECT_FALSE(w.app().lUpd) << "mueller has no rights row";
  EXPECT_NE(errorLog().find("ZEV_USER >ADMIN< abgelehnt (kein eigenes Passwort)"), std::string::npos) << errorLog();
}

TEST_F(SignOn, TheAdministratorsPasswordSetByZevdbLetsThePersonWorkAsAdministrator) {
  auto set = test::runShell("printf 'Geheim1\\n' | " + test::shellQuote(test::programPath("zevdb").string()) +
                            " benutzerpasswort " + test::shellQuote(w.data().string()) + " admin");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  const std::string stored = test::fieldOf(w.table("RECHTE"), "PASSWORT", "TEILNEHMER", "ADMIN");
  EXPECT_TRUE(common::PasswordCodec::verifyHash(stored, "Geheim1")) << stored;
  w.ui.answerInput("geheim1", "Passwort des Benutzers >ADMIN<:");
  w.ui.answerInput("Geheim1", "Das Passwort ist falsch.\r\nPasswort des Benutzers >ADMIN<:");
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  EXPECT_EQ(w.app().data().cUserid, "ADMIN");
  EXPECT_TRUE(w.app().lUpd);
  EXPECT_NE(errorLog().find("Anmeldung als >ADMIN< mit dessen Passwort (Anmeldename >mueller<)"), std::string::npos)
      << errorLog();
  w.ui.verifyAllAnswersUsed();
}

TEST_F(SignOn, OnTheDemoDataAnyUserMayBeChosen) {
  IniFile ini(w.platform, w.data() / "ZEV4W.INI");
  ASSERT_TRUE(ini.writeString("System", "Demodaten", "1").isOk());
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  EXPECT_EQ(w.app().data().cUserid, "ADMIN");
  EXPECT_NE(errorLog().find("Demodaten"), std::string::npos) << errorLog();
}

TEST_F(Passwords, TheClerkSetsTheOwnPasswordAfterTheOldOne) {
  start();
  change(PasswordAdministrationDialog::kOwnPassword, "", "Mein1", "Mein1");
  EXPECT_EQ(w.app().notice().text(), "Das Passwort des Benutzers >ADMIN< wurde geändert.");
  const std::string stored = test::fieldOf(w.table("RECHTE"), "PASSWORT", "TEILNEHMER", "ADMIN");
  EXPECT_TRUE(common::PasswordCodec::verifyHash(stored, "Mein1")) << stored;
  change(PasswordAdministrationDialog::kOwnPassword, "Falsch", "Neu", "Neu");
  EXPECT_EQ(w.app().notice().text(), "Altes Passwort ist falsch!");
  change(PasswordAdministrationDialog::kOwnPassword, "Mein1", "", "");
  EXPECT_EQ(w.app().notice().text(), "Das Passwort des Benutzers >ADMIN< wurde gelöscht.");
  EXPECT_TRUE(test::fieldOf(w.table("RECHTE"), "PASSWORT", "TEILNEHMER", "ADMIN").empty());
}

}  // namespace
}  // namespace zev::app
