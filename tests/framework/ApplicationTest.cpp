// The application object: its queue, timers, lock, notice and wait windows,
// status bar, dialog registry and window placement.
#include <gtest/gtest.h>

#include "framework/EditDialog.h"
#include "framework/FrameworkTexts.h"
#include "framework/WindowPlacement.h"
#include <algorithm>
#include <fstream>

#include "FrameworkTestSupport.h"
#include "support/TempDir.h"

namespace zev::fw {
namespace {

using test::RecordingDialog;
using test::TestApp;

TEST(Application, PostedCommandsAreDeliveredInOrderByLocalExec) {
  TestApp t;
  std::vector<std::string> log;
  auto* a = t.app.open<RecordingDialog>("A", &log);
  auto* b = t.app.open<RecordingDialog>("B", &log);
  ASSERT_TRUE(a && b);
  t.app.postMessage(a->hwnd(), WM_COMMAND, 50, BN_CLICKED);
  t.app.postMessage(b->hwnd(), WM_COMMAND, 51, BN_CLICKED);
  t.app.postMessage(a->hwnd(), WM_COMMAND, 52, BN_CLICKED);
  EXPECT_TRUE(log.empty());  // posted, not yet delivered

  t.app.localExec();  // one message per call by default
  EXPECT_EQ(log, (std::vector<std::string>{"A:50/0"}));
  t.app.localExec(0, true);
  EXPECT_EQ(log, (std::vector<std::string>{"A:50/0", "B:51/0", "A:52/0"}));

  // A message to a dialog that is gone is dropped.
  t.app.postMessage(b->hwnd(), WM_COMMAND, 53, BN_CLICKED);
  HWND hb = b->hwnd();
  b->destroy();
  t.app.localExec(0, true);
  EXPECT_FALSE(t.app.hasWindow(hb));
  EXPECT_EQ(log.size(), 3u);
}

TEST(Application, LockRefusesCommandsWhileARunHoldsIt) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.open<RecordingDialog>("LISTE", &log);
  {
    AppLock lock(t.app);
    EXPECT_TRUE(t.app.isLocked());
    EXPECT_EQ(t.ui.waitCursorDepth(), 1);
    EXPECT_FALSE(t.app.command(301));
    EXPECT_FALSE(t.app.recordCommand(USR_EDIT));
    // A close request does not end the program under the run.
    t.app.close();
    // The run itself keeps its window alive through localExec.
    t.app.postMessage(dlg->hwnd(), WM_COMMAND, 60, BN_CLICKED);
    t.app.localExec(0, true);
    EXPECT_EQ(log, (std::vector<std::string>{"LISTE:60/0"}));
    EXPECT_FALSE(t.app.destroyed());
    {
      AppLock nested(t.app);  // a step of the run locks again
    }
    EXPECT_TRUE(t.app.isLocked());
  }
  EXPECT_FALSE(t.app.isLocked());
  EXPECT_EQ(t.ui.waitCursorDepth(), 0);
  EXPECT_TRUE(t.app.command(301));
  EXPECT_EQ(t.ui.beeps(), 3);  // each refusal was heard
}

TEST(Application, NoticeShowsOneTextAtATimeAndRestartsItsCount) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.open<RecordingDialog>("MITGLIED", &log);
  dlg->setFocus(IDOK);
  Notice& msg = t.app.notice();
  msg.init("Datensatz gesperrt", dlg->hwnd(), 101, 20);
  EXPECT_TRUE(msg.isOpen());
  t.waitSeconds(5);
  EXPECT_EQ(msg.secondsLeft(), 15);

  msg.init("Mitglied fehlt");  // replaces the open notice, full time again
  EXPECT_EQ(msg.text(), "Mitglied fehlt");
  EXPECT_EQ(msg.secondsLeft(), 20);
  t.waitSeconds(19);
  EXPECT_TRUE(msg.isOpen());
  t.waitSeconds(1);
  EXPECT_FALSE(msg.isOpen());

  // Closing puts the focus on the control named with the notice.
  msg.init("Datensatz gesperrt", dlg->hwnd(), 101, 3);
  msg.ok();
  EXPECT_EQ(dlg->focusedId(), 101);
  msg.init();
  EXPECT_EQ(msg.text(), "Kein Meldungstext angegeben");
}

TEST(Application, TimersFireOnTheirIntervalAndStopWhenKilled) {
  TestApp t;
  class Ticking : public RecordingDialog {
   public:
    using RecordingDialog::RecordingDialog;
    void onTimer(int id) override { ++ticks[id]; }
    std::map<int, int> ticks;
  };
  std::vector<std::string> log;
  auto* dlg = t.app.open<Ticking>("UHR", &log);
  dlg->setTimer(kTimerMaintenance, 5000);
  dlg->setTimer(kTimerChangeNotice, 12000);
  t.waitSeconds(24);
  EXPECT_EQ(dlg->ticks[kTimerMaintenance], 4);
  EXPECT_EQ(dlg->ticks[kTimerChangeNotice], 2);
  dlg->killTimer(kTimerMaintenance);
  HWND h = dlg->hwnd();
  // A long pause fires a timer once, not once for every missed interval.
  t.platform.advanceMillis(60000);
  t.app.localExec(0, true);
  EXPECT_EQ(dlg->ticks[kTimerMaintenance], 4);
  EXPECT_EQ(dlg->ticks[kTimerChangeNotice], 3);
  dlg->destroy();
  EXPECT_FALSE(t.app.hasTimer(h, kTimerChangeNotice));
}

TEST(Application, WaitWindowExistsOnceWithTheLastText) {
  TestApp t;
  t.app.beginWait(kMainWindow, "Indizes werden erstellt");
  t.app.beginWait(kMainWindow, "Tabellen werden geöffnet");
  EXPECT_TRUE(t.app.waitWindow().isOpen());
  EXPECT_EQ(t.app.waitWindow().text(), "Tabellen werden geöffnet");
  EXPECT_EQ(t.app.waitWindow().waitText(), frameworkText(108));
  t.app.endWait();
  EXPECT_FALSE(t.app.waitWindow().isOpen());
  t.app.endWait();  // without a wait window nothing happens
  EXPECT_FALSE(t.app.hasTimer(Application::kWaitWindow, WaitWindow::kTimerId));
}

TEST(Application, StatusBarHintReturnsThePreviousText) {
  TestApp t;
  EXPECT_EQ(t.app.statusBar().getText(1), "Bereit");
  EXPECT_EQ(t.app.showStatusHint("Lastschriften werden erstellt"), "Bereit");
  EXPECT_EQ(t.app.statusBar().setText(3, "MK"), "");
  EXPECT_EQ(t.app.statusBar().getStatusBar().size(), 3u);
}

TEST(Application, DialogWithoutControlsIsNotCreatedAndTheProgramGoesOn) {
  TestApp t;
  class Empty : public Dialog {
   public:
    Empty(Application& app) : Dialog(app, "DIALOG_99") {}
    void declare(DialogLayout&) override {}
  };
  t.ui.expectMessage("Dialogvorlage nicht gefunden: DIALOG_99");
  EXPECT_EQ(t.app.open<Empty>(), nullptr);
  EXPECT_TRUE(t.app.dialogRegistry().empty());
  ASSERT_EQ(t.app.loggedErrors().size(), 1u);
  EXPECT_NE(t.app.loggedErrors()[0].find("Fehler in CreateDialog() von WDIALOG"), std::string::npos);
  std::vector<std::string> log;
  EXPECT_NE(t.app.open<RecordingDialog>("WEITER", &log), nullptr);
}

TEST(Application, DuplicateControlIdsAreReportedWithTheNextFreeId) {
  TestApp t;
  class Twice : public Dialog {
   public:
    Twice(Application& app) : Dialog(app, "DOPPELT") {}
    void declare(DialogLayout& d) override { d.row().edit(101, "A", 5).edit(101, "B", 5).edit(105, "C", 5); }
  };
  t.ui.expectMessage("Doppelte Id im Dialog: 101");
  t.ui.expectMessage("Nächste freie Id: 106");
  EXPECT_NE(t.app.open<Twice>(), nullptr);
}

TEST(Application, BindingAnUnknownControlIsLoggedAndIgnored) {
  TestApp t;
  class Unknown : public RecordingDialog {
   public:
    using RecordingDialog::RecordingDialog;
    void onInitDialog() override {
      addControl(999, nullptr, [](int64_t) { return Value("x"); }, nullptr);
      RecordingDialog::onInitDialog();
    }
  };
  std::vector<std::string> log;
  ASSERT_NE(t.app.open<Unknown>("FALSCH", &log), nullptr);
  ASSERT_EQ(t.app.loggedErrors().size(), 1u);
  EXPECT_EQ(t.app.loggedErrors()[0], "AddControl(..), Id gibts nicht FALSCH , 999");
}

TEST(Application, ActiveDialogFollowsActivationAndRegistration) {
  TestApp t;
  std::vector<std::string> log;
  auto* a = t.app.open<RecordingDialog>("A", &log);
  auto* b = t.app.open<RecordingDialog>("B", &log);
  EXPECT_EQ(t.app.activeHandle(), b->hwnd());
  t.app.activate(a->hwnd());
  EXPECT_EQ(t.app.activeHandle(), a->hwnd());
  HWND ha = a->hwnd();
  a->destroy();
  EXPECT_EQ(t.app.activeHandle(), b->hwnd());
  EXPECT_FALSE(t.app.hasWindow(ha));
  EXPECT_EQ(t.app.dialogRegistry().size(), 1u);
  EXPECT_EQ(t.app.dialogRegistry()[0].name, "B");
}

TEST(Application, SubDialogDisablesItsOpenerWhileItIsOpen) {
  TestApp t;
  std::vector<std::string> log;
  auto* opener = t.app.open<RecordingDialog>("MITGLIED", &log);
  class Sub : public Dialog {
   public:
    Sub(Application& app, Dialog* parent) : Dialog(app, "BANK", parent) { lDisableParent = true; }
    void declare(DialogLayout& d) override { d.row().edit(201, "IBAN", 22); }
  };
  auto* sub = t.app.open<Sub>(opener);
  EXPECT_FALSE(opener->isEnabled());
  opener->userClick(IDOK);  // the disabled opener takes no clicks
  t.app.localExec(0, true);
  EXPECT_TRUE(log.empty());
  sub->destroy();
  EXPECT_TRUE(opener->isEnabled());
  EXPECT_EQ(t.app.activeHandle(), opener->hwnd());
}

TEST(WindowPlacement, DialogCornerAndSizeComeBackWhereTheyWere) {
  TestApp t;
  Rect screen{0, 0, 1920, 1080};
  std::vector<std::string> log;
  auto* dlg = t.app.open<RecordingDialog>("DIALOG_11", &log);
  dlg->lResizable = true;
  Rect first = dlg->setWnd(600, 400, screen, Rect{100, 80, 800, 600});
  EXPECT_EQ(first, (Rect{100, 80, 600, 400}));  // no placement yet: the parent's corner
  dlg->noteGeometry({-300, 40, 700, 500});        // on a monitor left of the primary one
  dlg->destroy();
  EXPECT_EQ(t.settings.readSetting("Fenster", "DIALOG_11"), std::to_string(WindowPlacement::pack(-300, 40)));
  int x = 0, y = 0;
  WindowPlacement::unpack(std::stoll(*t.settings.readSetting("Fenster", "DIALOG_11")), x, y);
  EXPECT_EQ(x, -300);
  EXPECT_EQ(y, 40);

  auto* again = t.app.open<RecordingDialog>("DIALOG_11", &log);
  again->lResizable = true;
  Rect wide{-1920, 0, 3840, 1080};
  EXPECT_EQ(again->setWnd(600, 400, wide), (Rect{-300, 40, 700, 500}));
  // On a single screen it is pulled onto the screen.
  EXPECT_EQ(again->setWnd(600, 400, screen), (Rect{0, 40, 700, 500}));
}

TEST(WindowPlacement, MainWindowIsCentredFirstAndPulledBackFromBeyondTheScreen) {
  MemorySettingStore store;
  Rect screen{0, 0, 1280, 1024};
  MainPlacement first = WindowPlacement::restoreMain(store, "ZevWin", "", screen);
  EXPECT_EQ(first.show, kShowNormal);
  EXPECT_EQ(first.rect, (Rect{320, 272, 640, 480}));
  ASSERT_TRUE(WindowPlacement::saveMain(store, "ZevWin", "", {kShowMaximized, {1250, 1000, 900, 700}}).isOk());
  EXPECT_EQ(store.readSetting("Fenster", "ZevWin_CX"), "900");
  MainPlacement back = WindowPlacement::restoreMain(store, "ZevWin", "", screen);
  EXPECT_EQ(back.show, kShowMaximized);
  EXPECT_EQ(back.rect, (Rect{1180, 924, 900, 700}));
  // A suffix keeps a second placement apart.
  EXPECT_EQ(WindowPlacement::restoreMain(store, "ZevWin", "_2", screen).rect, first.rect);
}

}  // namespace
}  // namespace zev::fw

namespace zev::fw {
namespace {

TEST(Application, StaleTemporaryTablesAreRemovedUnlessInUse) {
  test::TempDir dir;
  for (const char* name : {"_A1B2C3D.DBF", "_X9Y8Z7W.ntx", "_Dummy.bbb", "_INUSE01.DBF", "_KURZ.DBF", "KUNDEN.DBF"})
    std::ofstream(dir / name) << "x";
  TestApp t;
  auto inUse = t.platform.open(dir / "_INUSE01.DBF", OpenMode::ReadWrite);
  ASSERT_TRUE(inUse.isOk());
  ASSERT_TRUE((*inUse)->shareLock(LockKind::Shared).isOk());  // another run has it open
  EXPECT_EQ(t.app.removeStaleTempFiles(dir.path()), 3);
  auto left = t.platform.listDirectory(dir.path());
  std::sort(left->begin(), left->end());
  EXPECT_EQ(*left, (std::vector<std::string>{"KUNDEN.DBF", "_INUSE01.DBF", "_KURZ.DBF"}));
}

TEST(Application, EveryDialogHearsOfTheCutTextModeAndShiftMovesOn) {
  TestApp t;
  class Listening : public Dialog {
   public:
    Listening(Application& app, std::string name, int* heard) : Dialog(app, std::move(name)), heard_(heard) {}
    void declare(DialogLayout& d) override { d.row().browse(2001, "Liste", 40, 5); }
    std::optional<int64_t> handleMessage(int msg, int64_t w, int64_t l) override {
      if (msg == WM_CUTTEXTMODE && w == 0) ++*heard_;
      return Dialog::handleMessage(msg, w, l);
    }

   private:
    int* heard_;
  };
  int heard = 0;
  auto* a = t.app.open<Listening>("A", &heard);
  auto* b = t.app.open<Listening>("B", &heard);
  t.app.setCutTextMode(false);
  t.app.localExec(0, true);
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(t.app.cutTextMode());
  EXPECT_EQ(t.app.activeHandle(), b->hwnd());
  t.app.sendMessage(kMainWindow, WM_SHIFTDLG);
  EXPECT_EQ(t.app.activeHandle(), a->hwnd());
  t.app.sendMessage(kMainWindow, WM_SHIFTDLG);
  EXPECT_EQ(t.app.activeHandle(), b->hwnd());
}

}  // namespace
}  // namespace zev::fw
