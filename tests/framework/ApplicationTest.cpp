// The application object: its queue, timers, lock, notice and wait windows,
// status bar, dialog registry and window placement.
#include <gtest/gtest.h>

#include "framework/FrameworkTexts.h"
#include "framework/QD_EDITDLG.h"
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
  auto* a = t.app.Open<RecordingDialog>("A", &log);
  auto* b = t.app.Open<RecordingDialog>("B", &log);
  ASSERT_TRUE(a && b);
  t.app.PostMessage(a->hwnd(), WM_COMMAND, 50, BN_CLICKED);
  t.app.PostMessage(b->hwnd(), WM_COMMAND, 51, BN_CLICKED);
  t.app.PostMessage(a->hwnd(), WM_COMMAND, 52, BN_CLICKED);
  EXPECT_TRUE(log.empty());  // posted, not yet delivered

  t.app.LocalExec();  // one message per call by default
  EXPECT_EQ(log, (std::vector<std::string>{"A:50/0"}));
  t.app.LocalExec(0, true);
  EXPECT_EQ(log, (std::vector<std::string>{"A:50/0", "B:51/0", "A:52/0"}));

  // A message to a dialog that is gone is dropped.
  t.app.PostMessage(b->hwnd(), WM_COMMAND, 53, BN_CLICKED);
  HWND hb = b->hwnd();
  b->Destroy();
  t.app.LocalExec(0, true);
  EXPECT_FALSE(t.app.ISOBJWINDOW(hb));
  EXPECT_EQ(log.size(), 3u);
}

TEST(Application, LockRefusesCommandsWhileARunHoldsIt) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.Open<RecordingDialog>("LISTE", &log);
  {
    AppLock lock(t.app);
    EXPECT_TRUE(t.app.lLockApplication());
    EXPECT_EQ(t.ui.waitCursorDepth(), 1);
    EXPECT_FALSE(t.app.Command(301));
    EXPECT_FALSE(t.app.RecordCommand(USR_EDIT));
    // A close request does not end the program under the run.
    t.app.Close();
    // The run itself keeps its window alive through LocalExec.
    t.app.PostMessage(dlg->hwnd(), WM_COMMAND, 60, BN_CLICKED);
    t.app.LocalExec(0, true);
    EXPECT_EQ(log, (std::vector<std::string>{"LISTE:60/0"}));
    EXPECT_FALSE(t.app.Destroyed());
    {
      AppLock nested(t.app);  // a step of the run locks again
    }
    EXPECT_TRUE(t.app.lLockApplication());
  }
  EXPECT_FALSE(t.app.lLockApplication());
  EXPECT_EQ(t.ui.waitCursorDepth(), 0);
  EXPECT_TRUE(t.app.Command(301));
  EXPECT_EQ(t.ui.beeps(), 3);  // each refusal was heard
}

TEST(Application, NoticeShowsOneTextAtATimeAndRestartsItsCount) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.Open<RecordingDialog>("MITGLIED", &log);
  dlg->SetFocus(IDOK);
  QD_MSG& msg = t.app.oMSG();
  msg.Init("Datensatz gesperrt", dlg->hwnd(), 101, 20);
  EXPECT_TRUE(msg.IsOpen());
  t.waitSeconds(5);
  EXPECT_EQ(msg.SecondsLeft(), 15);

  msg.Init("Mitglied fehlt");  // replaces the open notice, full time again
  EXPECT_EQ(msg.Text(), "Mitglied fehlt");
  EXPECT_EQ(msg.SecondsLeft(), 20);
  t.waitSeconds(19);
  EXPECT_TRUE(msg.IsOpen());
  t.waitSeconds(1);
  EXPECT_FALSE(msg.IsOpen());

  // Closing puts the focus on the control named with the notice.
  msg.Init("Datensatz gesperrt", dlg->hwnd(), 101, 3);
  msg.Ok();
  EXPECT_EQ(dlg->FocusedId(), 101);
  msg.Init();
  EXPECT_EQ(msg.Text(), "Kein Meldungstext angegeben");
}

TEST(Application, TimersFireOnTheirIntervalAndStopWhenKilled) {
  TestApp t;
  class Ticking : public RecordingDialog {
   public:
    using RecordingDialog::RecordingDialog;
    void OnTimer(int id) override { ++ticks[id]; }
    std::map<int, int> ticks;
  };
  std::vector<std::string> log;
  auto* dlg = t.app.Open<Ticking>("UHR", &log);
  dlg->SetTimer(kTimerMaintenance, 5000);
  dlg->SetTimer(kTimerChangeNotice, 12000);
  t.waitSeconds(24);
  EXPECT_EQ(dlg->ticks[kTimerMaintenance], 4);
  EXPECT_EQ(dlg->ticks[kTimerChangeNotice], 2);
  dlg->KillTimer(kTimerMaintenance);
  HWND h = dlg->hwnd();
  // A long pause fires a timer once, not once for every missed interval.
  t.platform.advanceMillis(60000);
  t.app.LocalExec(0, true);
  EXPECT_EQ(dlg->ticks[kTimerMaintenance], 4);
  EXPECT_EQ(dlg->ticks[kTimerChangeNotice], 3);
  dlg->Destroy();
  EXPECT_FALSE(t.app.HasTimer(h, kTimerChangeNotice));
}

TEST(Application, WaitWindowExistsOnceWithTheLastText) {
  TestApp t;
  t.app.BEGINWAIT(kMainWindow, "Indizes werden erstellt");
  t.app.BEGINWAIT(kMainWindow, "Tabellen werden geöffnet");
  EXPECT_TRUE(t.app.oWait().IsOpen());
  EXPECT_EQ(t.app.oWait().Text(), "Tabellen werden geöffnet");
  EXPECT_EQ(t.app.oWait().WaitText(), T2(108));
  t.app.ENDWAIT();
  EXPECT_FALSE(t.app.oWait().IsOpen());
  t.app.ENDWAIT();  // without a wait window nothing happens
  EXPECT_FALSE(t.app.HasTimer(QD_APP::kWaitWindow, WaitWindow::kTimerId));
}

TEST(Application, StatusBarHintReturnsThePreviousText) {
  TestApp t;
  EXPECT_EQ(t.app.oStatusBar().GetText(1), "Bereit");
  EXPECT_EQ(t.app.STATBAR("Lastschriften werden erstellt"), "Bereit");
  EXPECT_EQ(t.app.oStatusBar().SetText(3, "MK"), "");
  EXPECT_EQ(t.app.oStatusBar().GetStatusBar().size(), 3u);
}

TEST(Application, DialogWithoutControlsIsNotCreatedAndTheProgramGoesOn) {
  TestApp t;
  class Empty : public QD_WDIALOG {
   public:
    Empty(QD_APP& app) : QD_WDIALOG(app, "DIALOG_99") {}
    void Declare(DialogLayout&) override {}
  };
  t.ui.expectMessage("Dialogvorlage nicht gefunden: DIALOG_99");
  EXPECT_EQ(t.app.Open<Empty>(), nullptr);
  EXPECT_TRUE(t.app.aDlgWnd().empty());
  ASSERT_EQ(t.app.LoggedErrors().size(), 1u);
  EXPECT_NE(t.app.LoggedErrors()[0].find("Fehler in CreateDialog() von WDIALOG"), std::string::npos);
  std::vector<std::string> log;
  EXPECT_NE(t.app.Open<RecordingDialog>("WEITER", &log), nullptr);
}

TEST(Application, DuplicateControlIdsAreReportedWithTheNextFreeId) {
  TestApp t;
  class Twice : public QD_WDIALOG {
   public:
    Twice(QD_APP& app) : QD_WDIALOG(app, "DOPPELT") {}
    void Declare(DialogLayout& d) override { d.row().edit(101, "A", 5).edit(101, "B", 5).edit(105, "C", 5); }
  };
  t.ui.expectMessage("Doppelte Id im Dialog: 101");
  t.ui.expectMessage("Nächste freie Id: 106");
  EXPECT_NE(t.app.Open<Twice>(), nullptr);
}

TEST(Application, BindingAnUnknownControlIsLoggedAndIgnored) {
  TestApp t;
  class Unknown : public RecordingDialog {
   public:
    using RecordingDialog::RecordingDialog;
    void OnInitDialog() override {
      AddControl(999, nullptr, [](int64_t) { return Value("x"); }, nullptr);
      RecordingDialog::OnInitDialog();
    }
  };
  std::vector<std::string> log;
  ASSERT_NE(t.app.Open<Unknown>("FALSCH", &log), nullptr);
  ASSERT_EQ(t.app.LoggedErrors().size(), 1u);
  EXPECT_EQ(t.app.LoggedErrors()[0], "AddControl(..), Id gibts nicht FALSCH , 999");
}

TEST(Application, ActiveDialogFollowsActivationAndRegistration) {
  TestApp t;
  std::vector<std::string> log;
  auto* a = t.app.Open<RecordingDialog>("A", &log);
  auto* b = t.app.Open<RecordingDialog>("B", &log);
  EXPECT_EQ(t.app.hActive(), b->hwnd());
  t.app.Activate(a->hwnd());
  EXPECT_EQ(t.app.hActive(), a->hwnd());
  HWND ha = a->hwnd();
  a->Destroy();
  EXPECT_EQ(t.app.hActive(), b->hwnd());
  EXPECT_FALSE(t.app.ISOBJWINDOW(ha));
  EXPECT_EQ(t.app.aDlgWnd().size(), 1u);
  EXPECT_EQ(t.app.aDlgWnd()[0].name, "B");
}

TEST(Application, SubDialogDisablesItsOpenerWhileItIsOpen) {
  TestApp t;
  std::vector<std::string> log;
  auto* opener = t.app.Open<RecordingDialog>("MITGLIED", &log);
  class Sub : public QD_WDIALOG {
   public:
    Sub(QD_APP& app, QD_WDIALOG* parent) : QD_WDIALOG(app, "BANK", parent) { lDisableParent = true; }
    void Declare(DialogLayout& d) override { d.row().edit(201, "IBAN", 22); }
  };
  auto* sub = t.app.Open<Sub>(opener);
  EXPECT_FALSE(opener->IsEnabled());
  opener->UserClick(IDOK);  // the disabled opener takes no clicks
  t.app.LocalExec(0, true);
  EXPECT_TRUE(log.empty());
  sub->Destroy();
  EXPECT_TRUE(opener->IsEnabled());
  EXPECT_EQ(t.app.hActive(), opener->hwnd());
}

TEST(WindowPlacement, DialogCornerAndSizeComeBackWhereTheyWere) {
  TestApp t;
  Rect screen{0, 0, 1920, 1080};
  std::vector<std::string> log;
  auto* dlg = t.app.Open<RecordingDialog>("DIALOG_11", &log);
  dlg->lResizable = true;
  Rect first = dlg->SetWnd(600, 400, screen, Rect{100, 80, 800, 600});
  EXPECT_EQ(first, (Rect{100, 80, 600, 400}));  // no placement yet: the parent's corner
  dlg->NoteGeometry({-300, 40, 700, 500});        // on a monitor left of the primary one
  dlg->Destroy();
  EXPECT_EQ(t.settings.readSetting("Fenster", "DIALOG_11"), std::to_string(WindowPlacement::pack(-300, 40)));
  int x = 0, y = 0;
  WindowPlacement::unpack(std::stoll(*t.settings.readSetting("Fenster", "DIALOG_11")), x, y);
  EXPECT_EQ(x, -300);
  EXPECT_EQ(y, 40);

  auto* again = t.app.Open<RecordingDialog>("DIALOG_11", &log);
  again->lResizable = true;
  Rect wide{-1920, 0, 3840, 1080};
  EXPECT_EQ(again->SetWnd(600, 400, wide), (Rect{-300, 40, 700, 500}));
  // On a single screen it is pulled onto the screen.
  EXPECT_EQ(again->SetWnd(600, 400, screen), (Rect{0, 40, 700, 500}));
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
  EXPECT_EQ(t.app.RemoveStaleTempFiles(dir.path()), 3);
  auto left = t.platform.listDirectory(dir.path());
  std::sort(left->begin(), left->end());
  EXPECT_EQ(*left, (std::vector<std::string>{"KUNDEN.DBF", "_INUSE01.DBF", "_KURZ.DBF"}));
}

TEST(Application, EveryDialogHearsOfTheCutTextModeAndShiftMovesOn) {
  TestApp t;
  class Listening : public QD_WDIALOG {
   public:
    Listening(QD_APP& app, std::string name, int* heard) : QD_WDIALOG(app, std::move(name)), heard_(heard) {}
    void Declare(DialogLayout& d) override { d.row().browse(2001, "Liste", 40, 5); }
    std::optional<int64_t> HandleMessage(int msg, int64_t w, int64_t l) override {
      if (msg == WM_CUTTEXTMODE && w == 0) ++*heard_;
      return QD_WDIALOG::HandleMessage(msg, w, l);
    }

   private:
    int* heard_;
  };
  int heard = 0;
  auto* a = t.app.Open<Listening>("A", &heard);
  auto* b = t.app.Open<Listening>("B", &heard);
  t.app.SetCutTextMode(false);
  t.app.LocalExec(0, true);
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(t.app.lCutTextMode());
  EXPECT_EQ(t.app.hActive(), b->hwnd());
  t.app.SendMessage(kMainWindow, WM_SHIFTDLG);
  EXPECT_EQ(t.app.hActive(), a->hwnd());
  t.app.SendMessage(kMainWindow, WM_SHIFTDLG);
  EXPECT_EQ(t.app.hActive(), b->hwnd());
}

}  // namespace
}  // namespace zev::fw
