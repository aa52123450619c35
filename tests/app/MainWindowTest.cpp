// The main window's commands, slots, keys and context menus in a clerk's session.
#include <gtest/gtest.h>

#include "app/FunctionTable.h"
#include "app/ShellWindowInfo.h"
#include "framework/EditDialog.h"
#include "framework/MemoryTable.h"
#include "support/ShellWorkplace.h"

namespace zev::app {
namespace {

using test::Workplace;

// A stand-in for a record dialog of another subsystem: writes down the
// commands and record commands it receives.
class Recorder : public fw::EditDialog, public ShellWindowInfo {
 public:
  Recorder(fw::Application& app, std::string name, std::vector<std::string>* log, int viewType = 0)
      : EditDialog(app, std::move(name)), log_(log), viewType_(viewType) {
    table_.field("NAME", fw::FieldSpec::text(20));
    table_.add({{"NAME", fw::Value(std::string("Erika"))}});
    setRecordSource(&table_);
    nRecord = 1;
  }
  void declare(fw::DialogLayout& d) override { d.row().edit(201, "Suchbegriff", 20).edit(1061, "Mitglied", 12); }
  void onInitDialog() override {
    bind(201, "NAME");
    EditDialog::onInitDialog();
  }
  void onCommand(int id, int notifyCode) override {
    log_->push_back(dialogName() + " Befehl " + std::to_string(id));
    EditDialog::onCommand(id, notifyCode);
  }
  bool beforeAction(int code, int64_t) override {
    log_->push_back(dialogName() + " Satzbefehl " + std::to_string(code));
    return code != fw::USR_SAVE;  // saving is only written down
  }
  int viewType() const override { return viewType_; }

 private:
  std::vector<std::string>* log_;
  int viewType_;
  fw::MemoryTable table_{"PERSON"};
};

class MainWindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    test::setField(w.table("ZEVSTAM1"), "UPD12", "N");
    ASSERT_EQ(w.start(), Startup::Outcome::Run);
  }
  void command(int id) {
    w.app().command(id);
    w.app().processPosted();
  }
  // Registers a recording dialog for a command of another subsystem.
  void registerRecorder(int command, int viewType = 0) {
    w.app().registerDialog(command, [this, command, viewType](MainWindow& a) {
      return a.open<Recorder>(FunctionTable::find(command)->templateName, &log, viewType);
    });
  }

  Workplace w;
  std::vector<std::string> log;
};

TEST_F(MainWindowSession, ASecondCommandForAnOpenWindowFocusesIt) {
  command(702);
  fw::HWND info = w.app().slotWindow(12);
  ASSERT_NE(info, fw::kNoWindow);
  EXPECT_EQ(w.app().dialog(info)->dialogName(), "ZEV_INFO");
  command(703);
  EXPECT_NE(w.app().activeHandle(), info);
  command(702);
  EXPECT_EQ(w.app().slotWindow(12), info) << "no second Info window";
  EXPECT_EQ(w.app().activeHandle(), info);
  command(708);
  EXPECT_EQ(w.app().slotWindow(12), info) << "708 shares slot 12: the open window is focused";
  EXPECT_EQ(w.app().dialogRegistry().size(), 2u);
  w.app().dialog(info)->userClick(fw::IDOK);
  w.app().processPosted();
  EXPECT_EQ(w.app().slotWindow(12), fw::kNoWindow) << "the closed window empties its slot";
  command(708);
  ASSERT_NE(w.app().slotWindow(12), fw::kNoWindow);
  EXPECT_EQ(w.app().slotDialog(12)->dialogName(), "SHORT_CUTS");
}

TEST_F(MainWindowSession, SharedSlotsFocusTheOpenWindowOfAnotherCommand) {
  registerRecorder(510);
  registerRecorder(511);
  command(511);
  fw::HWND open = w.app().slotWindow(33);
  ASSERT_NE(open, fw::kNoWindow);
  command(510);
  EXPECT_EQ(w.app().slotWindow(33), open);
  EXPECT_EQ(w.app().dialog(open)->dialogName(), "CHECK_BLZ");
}

TEST_F(MainWindowSession, FunctionsOfLaterVersionsAreDisabledAndSayWhy) {
  MainMenu& m = w.app().menu();
  EXPECT_FALSE(m.isEnabled(301));
  EXPECT_EQ(m.hintFor(301), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  EXPECT_TRUE(m.isEnabled(503));
  EXPECT_TRUE(m.isEnabled(702));
  EXPECT_EQ(m.hintFor(702), "Wer hat's gemacht ?");
  EXPECT_FALSE(w.app().tools().isEnabled(14));
  EXPECT_EQ(w.app().tools().hintFor(14), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  command(301);  // e.g. from a hot key: nothing opens, the status bar says why
  EXPECT_EQ(w.app().slotWindow(14), fw::kNoWindow);
  EXPECT_EQ(w.app().statusBar().getText(1), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  registerRecorder(301);
  EXPECT_TRUE(m.isEnabled(301)) << "a registered function becomes available";
  command(301);
  EXPECT_NE(w.app().slotWindow(14), fw::kNoWindow);
}

TEST_F(MainWindowSession, RecordCommandsGoToTheActiveDialog) {
  registerRecorder(102);
  command(102);
  command(fw::USR_EDIT);
  command(fw::USR_CANCEL);
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1000"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1106"), log.end());
}

TEST_F(MainWindowSession, EnterThatClosesAPasswordPromptDoesNotSaveTheDialogBehindIt) {
  registerRecorder(102);
  command(102);
  fw::HWND second = w.app().slotWindow(4);
  ASSERT_NE(second, fw::kNoWindow);
  command(fw::USR_EDIT);
  log.clear();
  // A protected command behind the dialog asks for a password; the clerk
  // closes the prompt with Enter.
  w.app().promptDriver = [this](PasswordPrompt& prompt) {
    prompt.userSetText(PasswordPrompt::kPassword, "x");
    w.key(13);  // the hook sees Enter before the prompt does
    prompt.userClick(fw::IDOK);
  };
  EXPECT_TRUE(w.app().askPassword(1, "Mitgliedsstamm löschen", w.app().dialog(second)));
  w.app().activate(second);
  w.app().processPosted();
  EXPECT_EQ(std::count(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1002"), 0) << "not saved by the prompt's Enter";
  w.key(13);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1002"), 1) << "the next Enter saves";
}

TEST_F(MainWindowSession, FunctionKeysActOnTheMemberDialogOnlyWhileItHasTheFocus) {
  registerRecorder(101);
  command(101);
  fw::HWND member = w.app().oAdr;
  ASSERT_NE(member, fw::kNoWindow);
  w.key(vk::F(2));
  w.key(vk::F(10));
  EXPECT_EQ(log, (std::vector<std::string>{"DIALOG_11 Befehl 102", "DIALOG_11 Befehl 111"}));
  // A table view takes the focus: the keys only reach its controls.
  log.clear();
  auto* view = w.app().open<Recorder>("DBVIEW", &log, 12);
  w.app().setSlot(1, view);
  w.key(vk::F(2));
  EXPECT_TRUE(log.empty()) << log.front();
  // Back in the member dialog, but changing a record: the keys go to the control.
  w.app().activate(member);
  w.app().postMessage(member, fw::WM_DLGACTION, fw::USR_EDIT, 0);
  w.app().processPosted();
  log.clear();
  w.key(vk::F(3));
  EXPECT_TRUE(log.empty());
}

TEST_F(MainWindowSession, AltUReleasesEveryLockOfThisWorkstation) {
  registerRecorder(101);
  command(101);
  xbase::WorkArea* m = w.app().data().oZev->area();
  ASSERT_TRUE(m->goTop().isOk());
  ASSERT_TRUE(m->lockCurrent().isOk());
  w.ui.answer(Answer::Yes, "Aufhebung sämtlicher Datensatzsperren für Benutzer\r\nADMIN?");
  w.key('U', true);
  EXPECT_TRUE(m->lockedRecords().empty());
}

TEST_F(MainWindowSession, ContextMenuWithoutTheRightToChangeData) {
  registerRecorder(102);
  command(102);
  w.app().lUpd = false;
  w.app().postMessage(fw::kMainWindow, fw::WM_CONTEXTMENU, 'A', (200 << 16) | 100);
  w.app().processPosted();
  EXPECT_EQ(w.app().notice().text(), "AnwenderIn ist nicht änderungsberechtigt ! ");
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

TEST_F(MainWindowSession, AChosenContextMenuItemArrivesAsACommand) {
  ChoosingView view;
  w.app().setView(&view);
  registerRecorder(102);
  command(102);
  log.clear();
  w.app().postMessage(fw::kMainWindow, fw::WM_CONTEXTMENU, 'A', 0);
  w.app().processPosted();
  EXPECT_EQ(view.shown, "TRACKPOPUP1");
  EXPECT_NE(std::find(log.begin(), log.end(), "DIALOG_12 Satzbefehl 1000"), log.end());
  w.app().setView(nullptr);
}

TEST_F(MainWindowSession, TheMemberNumberCheck) {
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

TEST_F(MainWindowSession, TheMemberNumberCheckWithoutDoublesStillOffersTheJournalCheck) {
  w.ui.answer(Answer::Yes, "Prüfen auf doppelte Mitgliedsnummer starten?");
  w.ui.expectMessage("Keine doppelte Mitgl.Nr. gefunden!");
  w.ui.answer(Answer::No, "Fehlt Mitglied, suchen?");
  command(519);
}

TEST_F(MainWindowSession, ClosingIsRefusedDuringMaintenanceMode) {
  w.app().data().lAdminMode = true;
  w.ui.expectMessage("System ist noch im Wartungsmodus, bitte erst beenden !!!");
  command(MainWindow::kCmdEnd);
  w.app().processPosted();
  EXPECT_FALSE(w.app().destroyed());
  w.app().data().lAdminMode = false;
  command(MainWindow::kCmdEnd);
  w.app().processPosted();
  EXPECT_TRUE(w.app().destroyed());
  EXPECT_TRUE(w.app().lAppEnde);
}

}  // namespace
}  // namespace zev::app
