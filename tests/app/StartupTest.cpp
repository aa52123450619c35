// The program's start on a data set, as an administrator and clerks see it.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/IniFile.h"
#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "support/ScriptedUi.h"
#include "support/ShellWorkplace.h"

namespace zev::app {
namespace {

using test::Workplace;

TEST(Startup, AdministratorStartsOnANewDataSet) {
  Workplace w;
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  MainWindow& app = w.app();
  EXPECT_EQ(app.data().cVnr, "12");
  EXPECT_EQ(app.data().cSb, "AD") << "association 12 reads three positions, keeps two";
  EXPECT_EQ(app.data().DPFAD, w.data().string() + "/");
  EXPECT_FALSE(app.data().AINDEXALL.empty());
  EXPECT_TRUE(app.data().oMitglieder && app.data().oMitglieder->lOK);
  EXPECT_TRUE(app.lUpd && app.lReUpd && app.lMailing);
  EXPECT_EQ(app.cTabNr, "01");
  EXPECT_EQ(w.prompts.size(), 1u) << "the new data set asks for the login";
  EXPECT_EQ(w.prompts.front(), "Anmeldung ZevWin");
  EXPECT_EQ(app.aZevJahre[0], Date::fromYmd(2026, 1, 1));
  EXPECT_EQ(app.aZevJahre[4], Date::fromYmd(2027, 1, 1));
  EXPECT_FALSE(app.aGebBez[0].empty());
  EXPECT_EQ(app.sMitpic, "9999999");
  EXPECT_TRUE(app.hasTimer(fw::kMainWindow, fw::kTimerMaintenance));
  EXPECT_TRUE(app.hasTimer(fw::kMainWindow, fw::kTimerChangeNotice));
  EXPECT_TRUE(std::filesystem::is_directory(w.data() / "Temp" / "PC1" / "ADMIN"))
      << "every clerk has a work folder of their own";
  EXPECT_TRUE(w.startup().reportCheckPassed());
  w.ui.verifyAllAnswersUsed();
}

TEST(Startup, TheAssociationsMenuAndToolBar) {
  Workplace w;
  test::setField(w.table("ZEVSTAM1"), "INFO", "H&G");
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  MainMenu& m = w.app().menu();
  EXPECT_EQ(m.find(107)->caption, "&Eigentum, Anwesen") << "landlords' variant";
  EXPECT_FALSE(m.contains(515)) << "Berlin districts only for association 19";
  EXPECT_FALSE(m.contains(518)) << "the partner import only for association 58";
  EXPECT_FALSE(m.contains(516)) << "e-mail switched off";
  EXPECT_TRUE(m.contains(706)) << "the new data set may take over an earlier stock";
  EXPECT_FALSE(m.isEnabled(608)) << "association 12";
  ToolBar& tb = w.app().tools();
  EXPECT_TRUE(tb.button(1)->enabled);
  EXPECT_FALSE(tb.isEnabled(1)) << "the member dialog is not part of this version";
  EXPECT_FALSE(tb.button(2)->enabled);
  EXPECT_TRUE(tb.button(13)->enabled);
  EXPECT_EQ(tb.button(13)->bitmapUp, "BU_VUD_U");
}

TEST(Startup, AProgramStopEndsTheStartForAClerkWithoutUpdateRight) {
  Workplace w("mueller");
  test::appendRow(w.table("RECHTE"), {{"LFDNR", "02"}, {"TEILNEHMER", "mueller"}, {"MIDATEN", "T"}});
  IniFile ini(w.platform, w.data() / "ZEV4W.INI");
  ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "1").isOk());
  w.ui.expectMessage("Im Moment findet eine Reorganisation oder ein Update statt!\r\nBitte das Programm beenden!");
  EXPECT_EQ(w.start(), Startup::Outcome::End);
  EXPECT_EQ(w.ui.events().back().title, "Programmsperre");
  EXPECT_EQ(ini.getString("System", "ProgrammStop"), "1") << "the stop stays";
  EXPECT_TRUE(w.prompts.empty()) << "the program ends before the main window is used";
}

TEST(Startup, AnAdministratorMayLiftAProgramStop) {
  {
    Workplace w;
    IniFile ini(w.platform, w.data() / "ZEV4W.INI");
    ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "1").isOk());
    w.ui.answer(Answer::Yes, "Programmstop festgestellt, Aufheben?");
    EXPECT_EQ(w.start(), Startup::Outcome::Run);
    EXPECT_EQ(ini.getString("System", "ProgrammStop"), "0");
  }
  {
    Workplace w;
    IniFile ini(w.platform, w.data() / "ZEV4W.INI");
    ASSERT_TRUE(ini.writeString("System", "ProgrammStop", "1").isOk());
    w.ui.answer(Answer::No, "Programmstop festgestellt, Aufheben?");
    EXPECT_EQ(w.start(), Startup::Outcome::End);
    EXPECT_EQ(ini.getString("System", "ProgrammStop"), "1");
  }
}

TEST(Startup, ReportCheckNamesTheFirstMissingLayoutAndSkipsFreeRows) {
  Workplace w;
  std::string missing = test::fieldOf(w.table("RRWRUNIN"), "RI_REPORT");
  ASSERT_FALSE(missing.empty());
  std::filesystem::remove(w.data() / missing);
  w.ui.expectMessage("Report " + missing + " fehlt im Verzeichnis " + w.data().string() + "/");
  EXPECT_EQ(w.start(), Startup::Outcome::Run) << "the start goes on";
  EXPECT_FALSE(w.startup().reportCheckPassed());
  EXPECT_EQ(w.ui.messageTexts().size(), 1u) << "one message, then the check ends";
}

TEST(Startup, ReportCheckWithAllLayoutsSaysNothingAboutTheFreeRows) {
  Workplace w;  // all layouts present; the template has rows without a report name
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  for (const auto& t : w.ui.messageTexts()) EXPECT_EQ(t.find("Report  fehlt"), std::string::npos) << t;
  EXPECT_TRUE(w.startup().reportCheckPassed());
}

TEST(Startup, AMissingReportTableEndsTheStart) {
  Workplace w;
  std::filesystem::remove(w.data() / "RRWRUNIN.DBF");
  w.ui.expectMessage(">RRWRUNIN.DBF< nicht im Ordner ");
  EXPECT_EQ(w.start(), Startup::Outcome::End);
}

TEST(Startup, AWrongDataDirectoryIsNamed) {
  Workplace w;
  std::filesystem::remove(w.data() / "ZEVSTAM1.DBF");
  w.ui.expectMessage("Vereinsstammdatei ZEVSTAM1.DBF fehlt im Verzeichnis >" + w.data().string() + "/< \r\nVermutlich falsches Verzeichnis.");
  EXPECT_EQ(w.start(), Startup::Outcome::End);
}

TEST(Startup, ACancelledLoginEndsTheProgram) {
  Workplace w;
  w.password.reset();
  EXPECT_EQ(w.start(), Startup::Outcome::End);
}

TEST(Startup, WithoutLoginRequiredNoPromptAppears) {
  Workplace w;
  test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
  ASSERT_EQ(w.start(), Startup::Outcome::Run);
  EXPECT_TRUE(w.prompts.empty());
}

TEST(Startup, BatchParametersEndTheStart) {
  Workplace w;
  EXPECT_EQ(w.start("4TELEFON=/gibt/es/nicht/tel.csv"), Startup::Outcome::Batch);
  const auto& log = w.startup().data().session().loggedEntries();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Verzeichnis >/gibt/es/nicht< für Export Telefondaten nicht vorhanden."), std::string::npos)
      << log.back();
}

TEST(Startup, SecondInstance) {
  test::ShellClock platform;
  test::TempDir dir;
  IniFile user(platform, dir.path() / "ZEV4W.INI");
  EXPECT_TRUE(Startup::instanceAllowed(user, false));
  EXPECT_NE(readFileBytes(platform, dir.path() / "ZEV4W.INI").valueOr("").find("Multi=0 "), std::string::npos);
  EXPECT_FALSE(Startup::instanceAllowed(user, true)) << "Multi is not 1: the first window comes to the front";
  ASSERT_TRUE(user.writeString("Instanz", "Multi", "1").isOk());
  EXPECT_TRUE(Startup::instanceAllowed(user, false));
  EXPECT_EQ(user.getString("Instanz", "Anzahl"), "1");
  EXPECT_TRUE(Startup::instanceAllowed(user, true));
  EXPECT_EQ(user.getString("Instanz", "Anzahl"), "2");
  EXPECT_FALSE(Startup::instanceAllowed(user, true)) << "a third instance";
}

}  // namespace
}  // namespace zev::app

namespace zev::test {
namespace {

using app::Startup;

// Members for the exports another program starts (today is 02.03.2026).
void writeExportMembers(const std::filesystem::path& data) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto m = session.env().open(data / "MITGLIED.DBF");
  ASSERT_TRUE(m.isOk());
  struct Row { const char* nr; const char* name; const char* vname; Date endem; const char* tel; };
  for (const Row& r : {Row{"1000001", "Müller-Lüdenscheidt", "Jürgen", {}, "0221 12345"},
                       Row{"K000002", "Krause", "Karl", {}, ""},
                       Row{"I000003", "Ibsen", "Ida", {}, ""},
                       Row{"1000004", "Gestern", "", Date::fromYmd(2026, 3, 1), "030 1"},
                       Row{"1000005", "Öztürk", "Süleyman", Date::fromYmd(2026, 3, 3), ""}}) {
    ASSERT_TRUE((*m)->appendBlank().isOk());
    ASSERT_TRUE((*m)->putText("MITGNR", r.nr).isOk());
    ASSERT_TRUE((*m)->putText("NAME", r.name).isOk());
    ASSERT_TRUE((*m)->putText("VNAME", r.vname).isOk());
    ASSERT_TRUE((*m)->putText("ANREDE", "Herr").isOk());
    ASSERT_TRUE((*m)->putText("TELEF", r.tel).isOk());
    ASSERT_TRUE((*m)->putDate("ENDEM", r.endem).isOk());
  }
  ASSERT_TRUE(session.env().closeAll().isOk());
}

TEST(StartTimeExports, NameListHasTheCurrentMembersWithoutKAndINumbers) {
  Workplace w;
  writeExportMembers(w.data());
  const auto file = w.dir.path() / "vud.csv";
  EXPECT_EQ(w.start("4HUGEXPORT=" + file.string()), Startup::Outcome::Batch);
  const std::string text = codePageToUtf8(readFileBytes(w.platform, file).valueOr(""), CodePage::Cp1252);
  const std::string time = w.platform.now().timeText();
  EXPECT_EQ(text, "ABONR;NAME;UPPERNAME;DATUM;ZEIT\r\n"
                  "1000001;Müller-Lüdenscheidt;MUELLERLUEDENSCHEIDT;20260302;" + time + "\r\n"
                  "1000005;Öztürk;OEZTUERK;20260302;" + time + "\r\n")
      << "K and I numbers and the membership ended yesterday are missing; the one ending tomorrow is in";
}

TEST(StartTimeExports, TelephoneListAsTableAndTextOfAllMembers) {
  Workplace w;
  writeExportMembers(w.data());
  const auto base = w.dir.path() / "telefon";
  EXPECT_EQ(w.start("4TELEFON=" + base.string() + ".csv"), Startup::Outcome::Batch);
  EXPECT_EQ(fieldOf(w.dir.path() / "telefon.DBF", "NAME", "MITGNR", "1000001"), "Müller-Lüdenscheidt, Jürgen, Herr");
  EXPECT_EQ(fieldOf(w.dir.path() / "telefon.DBF", "NAME", "MITGNR", "1000004"), "Gestern, Herr") << "no first name";
  EXPECT_EQ(fieldOf(w.dir.path() / "telefon.DBF", "TELEFON", "MITGNR", "1000001"), "0221 12345");
  const std::string text = codePageToUtf8(readFileBytes(w.platform, base.string() + ".csv").valueOr(""), CodePage::Cp1252);
  const auto lines = split(text, '\n');
  ASSERT_GE(lines.size(), 5u) << text;
  EXPECT_EQ(lines[0].substr(0, lines[0].find(";;")), "1000001;Herr;Müller-Lüdenscheidt, Jürgen, Herr;Jürgen");
  EXPECT_NE(lines[0].find(";0221 12345;"), std::string::npos);
  EXPECT_NE(lines[0].find(";02.03.2026\r"), std::string::npos) << "the date in the German form";
  EXPECT_EQ(text.find("\"") , std::string::npos) << "no quotes";
}

}  // namespace
}  // namespace zev::test
