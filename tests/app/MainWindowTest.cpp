// The main window's commands, slots, keys and context menus in a clerk's session.
#include <gtest/gtest.h>

#include "support/ShellWorkplace.h"
#include "app/FunctionTable.h"
#include "app/ShellWindowInfo.h"
#include "framework/MemoryTable.h"
#include "framework/QD_EDITDLG.h"

namespace zev::app {
namespace {

using test::Workplace;

// A stand-in for a record dialog of another subsystem: writes down the
// commands and record commands it receives.
class Recorder : public fw::QD_EDITDLG, public ShellWindowInfo {
 public:
  Recorder(fw::QD_APP& app, std::string name, std::vector<std::string>* log, int viewType = 0)
      : QD_EDITDLG(app, std::move(name)), log_(log), viewType_(viewType) {
    table_.field("NAME", fw::FieldSpec::text(20));
    table_.add({{"NAME", fw::Value(std::string("Erika"))}});
    SetRecordSource(&table_);
    nRecord = 1;
  }
  void Declare(fw::DialogLayout& d) override { d.row().edit(201, "Suchbegriff", 20).edit(1061, "Mitglied", 12); }
  void OnInitDialog() override {
    Bind(201, "NAME");
    QD_EDITDLG::OnInitDialog();
  }
  void OnCommand(int id, int notifyCode) override {
    log_->push_back(cDlgName() + " Befehl " + std::to_string(id));
    QD_EDITDLG::OnCommand(id, notifyCode);
  }
  bool BeforeAction(int code, int64_t) override {
    log_->push_back(cDlgName() + " Satzbefehl " + std::to_string(code));
    return code != fw::USR_SAVE;  // saving is only written down
  }
  int ViewType() const override { return viewType_; }

 private:
  std::vector<std::string>* log_;
  int viewType_;
  fw::MemoryTable table_{"PERSON"};
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
    ASSERT_EQ(w.Start(), Startup::Outcome::Run);
  }
  void command(int id) {
    w.app().Command(id);
    w.app().ProcessPosted();
  }
  // Registers a recording dialog for a command of another subsystem.
  void registerRecorder(int command, int viewType = 0) {
    w.app().RegisterDialog(command, [this, command, viewType](ZEVWAPP& a) {
      return a.Open<Recorder>(FunctionTable::Find(command)->templateName, &log, viewType);
    });
  }

  Workplace w;
  std::vector<std::string> log;
};

TEST_F(MainWindow, ASecondCommandForAnOpenWindowFocusesIt) {
  command(702);
  fw::HWND info = w.app().aDlg(12);
  ASSERT_NE(info, fw::kNoWindow);
  EXPECT_EQ(w.app().Dialog(info)->cDlgName(), "ZEV_INFO");
  command(703);
  EXPECT_NE(w.app().hActive(), info);
  command(702);
  EXPECT_EQ(w.app().aDlg(12), info) << "no second Info window";
  EXPECT_EQ(w.app().hActive(), info);
  command(708);
  EXPECT_EQ(w.app().aDlg(12), info) << "708 shares slot 12: the open window is focused";
  EXPECT_EQ(w.app().aDlgWnd().size(), 2u);
  w.app().Dialog(info)->UserClick(fw::IDOK);
  w.app().ProcessPosted();
  EXPECT_EQ(w.app().aDlg(12), fw::kNoWindow) << "the closed window empties its slot";
  command(708);
  ASSERT_NE(w.app().aDlg(12), fw::kNoWindow);
  EXPECT_EQ(w.app().SlotDialog(12)->cDlgName(), "SHORT_CUTS");
}

TEST_F(MainWindow, SharedSlotsFocusTheOpenWindowOfAnotherCommand) {
  registerRecorder(510);
  registerRecorder(511);
  command(511);
  fw::HWND open = w.app().aDlg(33);
  ASSERT_NE(open, fw::kNoWindow);
  command(510);
  EXPECT_EQ(w.app().aDlg(33), open);
  EXPECT_EQ(w.app().Dialog(open)->cDlgName(), "CHECK_BLZ");
}

TEST_F(MainWindow, FunctionsOfLaterVersionsAreDisabledAndSayWhy) {
  MainMenu& m = w.app().Menu();
  EXPECT_FALSE(m.IsEnabled(301));
  EXPECT_EQ(m.HintFor(301), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  EXPECT_TRUE(m.IsEnabled(503));
  EXPECT_TRUE(m.IsEnabled(702));
  EXPECT_EQ(m.HintFor(702), "Wer hat's gemacht ?");
  EXPECT_FALSE(w.app().Tools().IsEnabled(14));
  EXPECT_EQ(w.app().Tools().HintFor(14), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  command(301);  // e.g. from a hot key: nothing opens, the status bar says why
  EXPECT_EQ(w.app().aDlg(14), fw::kNoWindow);
  EXPECT_EQ(w.app().oStatusBar().GetText(1), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  registerRecorder(301);
  EXPECT_TRUE(m.IsEnabled(301)) << "a registered function becomes available";
  command(301);
  EXPECT_NE(w.app().aDlg(14), fw::kNoWindow);
}

TEST_F(MainWindow, RecordCommandsGoToTheActiveDialog) {
  registerRecorder(102);
  command(102);
  command(fw::USR_EDIT);
  command(fw::USR_CANCEL);
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1000"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1106"), log.end());
}

TEST_F(MainWindow, EnterThatClosesAPasswordPromptDoesNotSaveTheDialogBehindIt) {
  registerRecorder(102);
  command(102);
  fw::HWND second = w.app().aDlg(4);
  ASSERT_NE(second, fw::kNoWindow);
  command(fw::USR_EDIT);
  log.clear();
  // A protected command behind the dialog asks for a password; the clerk
  // closes the prompt with Enter.
  w.app().promptDriver = [this](PASSWDDLG& prompt) {
    prompt.UserSetText(PASSWDDLG::kPassword, "x");
    w.key(13);  // the hook sees Enter before the prompt does
    prompt.UserClick(fw::IDOK);
  };
  EXPECT_TRUE(w.app().AskPassword(1, "Mitgliedsstamm löschen", w.app().Dialog(second)));
  w.app().Activate(second);
  w.app().ProcessPosted();
  EXPECT_EQ(std::count(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1002"), 0) << "not saved by the prompt's Enter";
  w.key(13);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1002"), 1) << "the next Enter saves";
}

TEST_F(MainWindow, FunctionKeysActOnTheMemberDialogOnlyWhileItHasTheFocus) {
  registerRecorder(101);
  command(101);
  fw::HWND member = w.app().oAdr;
  ASSERT_NE(member, fw::kNoWindow);
  w.key(vk::F(2));
  w.key(vk::F(10));
  EXPECT_EQ(log, (std::vector<std::string>{"DIALOG_11 Befehl 102", "DIALOG_11 Befehl 111"}));
  // A table view takes the focus: the keys only reach its controls.
  log.clear();
  auto* view = w.app().Open<Recorder>("DBVIEW", &log, 12);
  w.app().SetSlot(1, view);
  w.key(vk::F(2));
  EXPECT_TRUE(log.empty()) << log.front();
  // Back in the member dialog, but changing a record: the keys go to the control.
  w.app().Activate(member);
  w.app().PostMessage(member, fw::WM_DLGACTION, fw::USR_EDIT, 0);
  w.app().ProcessPosted();
  log.clear();
  w.key(vk::F(3));
  EXPECT_TRUE(log.empty());
}

TEST_F(MainWindow, AltUReleasesEveryLockOfThisWorkstation) {
  registerRecorder(101);
  command(101);
  xbase::WorkArea* m = w.app().Data().oZev->area();
  ASSERT_TRUE(m->goTop().isOk());
  ASSERT_TRUE(m->lockCurrent().isOk());
  w.ui.answer(Answer::Yes, "Aufhebung sämtlicher Datensatzsperren für Benutzer\r\nADMIN?");
  w.key('U', true);
  EXPECT_TRUE(m->lockedRecords().empty());
}

TEST_F(MainWindow, ContextMenuWithoutTheRightToChangeData) {
  registerRecorder(102);
  command(102);
  w.app().lUpd = false;
  w.app().PostMessage(fw::kMainWindow, fw::WM_CONTEXTMENU, 'A', (200 << 16) | 100);
  w.app().ProcessPosted();
  EXPECT_EQ(w.app().oMSG().Text(), "AnwenderIn ist nicht änderungsberechtigt ! ");
}

// The view chooses the first enabled item of the menu it is shown.
class ChoosingView : public ShellView {
 public:
  std::optional<int> trackPopup(const ContextMenu& menu, int x, int y) override {
    shown = menu.resource;
    for (const auto& i : menu.items)
      if (i.enabled) return i.id;
    return std::nullopt;
  }
  std::string shown;
};

TEST_F(MainWindow, AChosenContextMenuItemArrivesAsACommand) {
  ChoosingView view;
  w.app().SetView(&view);
  registerRecorder(102);
  command(102);
  log.clear();
  w.app().PostMessage(fw::kMainWindow, fw::WM_CONTEXTMENU, 'A', 0);
  w.app().ProcessPosted();
  EXPECT_EQ(view.shown, "TRACKPOPUP1");
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1000"), log.end());
  w.app().SetView(nullptr);
}

TEST_F(MainWindow, TheMemberNumberCheck) {
  test::appendRow(w.table("MITGLIED"), {{"MITGNR", "1000001"}, {"NAME", "Meier"}});
  test::appendRow(w.table("MITGLIED"), {{"MITGNR", "1000002"}, {"NAME", "Schulz"}});
  test::appendRow(w.table("MITGLIED"), {{"MITGNR", "1000001"}, {"NAME", "Meyer"}});
  test::appendRow(w.table("JOURNAL"), {{"MITGNR", "1000009"}, {"BUCHART", "01"}});
  w.ui.answer(Answer::Yes, "Prüfen auf doppelte Mitgliedsnummer starten?");
  w.ui.expectMessage("  1 doppelte Mitgl.Nr. gefunden!\r\n1000001\r\n");
  w.ui.answer(Answer::Yes, "Fehlt Mitglied, suchen?");
  w.ui.expectMessage("1000009 - Mitglied nicht im Mitgliedsstamm");
  w.ui.expectMessage("Fertig, 1 gefunden.");
  w.key('C', true);  // Alt-C without a member dialog
  EXPECT_EQ(test::fieldOf(w.table("ZEVSTAM1"), "BUCHH03"), "02.03.2026");
}

TEST_F(MainWindow, TheMemberNumberCheckWithoutDoublesStillOffersTheJournalCheck) {
  w.ui.answer(Answer::Yes, "Prüfen auf doppelte Mitgliedsnummer starten?");
  w.ui.expectMessage("Keine doppelte Mitgl.Nr. gefunden!");
  w.ui.answer(Answer::No, "Fehlt Mitglied, suchen?");
  command(519);
}

TEST_F(MainWindow, ClosingIsRefusedDuringMaintenanceMode) {
  w.app().Data().lAdminMode = true;
  w.ui.expectMessage("System ist noch im Wartungsmodus, bitte erst beenden !!!");
  command(ZEVWAPP::kCmdEnd);
  w.app().ProcessPosted();
  EXPECT_FALSE(w.app().Destroyed());
  w.app().Data().lAdminMode = false;
  command(ZEVWAPP::kCmdEnd);
  w.app().ProcessPosted();
  EXPECT_TRUE(w.app().Destroyed());
  EXPECT_TRUE(w.app().lAppEnde);
}

}  // namespace
}  // namespace zev::app
