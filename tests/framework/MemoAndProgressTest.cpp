// The memo editor's rules, the progress bar's arithmetic, radio groups, and
// the per-user store that keeps window placements between runs.
#include <gtest/gtest.h>

#include <fstream>

#include "FrameworkTestSupport.h"
#include "base/IniFile.h"
#include "framework/IniSettingStore.h"
#include "framework/QD_MEMOEDIT.h"
#include "framework/QD_PROGRESS.h"
#include "framework/Utf32.h"
#include "support/TempDir.h"

namespace zev::fw {
namespace {

using test::TestApp;

TEST(Memo, CountersFollowTheCaretThroughCrLfLines) {
  std::u32string text = toU32("Rückruf erbeten\r\nwegen Abrechnung\r\n2025");
  EXPECT_EQ(QD_MEMOEDIT::Position(text, 0).line, 1);
  auto p = QD_MEMOEDIT::Position(text, 4);
  EXPECT_EQ(p.line, 1);
  EXPECT_EQ(p.column, 5);
  p = QD_MEMOEDIT::Position(text, text.size());
  EXPECT_EQ(p.line, 3);
  EXPECT_EQ(p.column, 5);
}

TEST(Memo, TabStopsAreCompletedToNine) {
  QD_MEMOEDIT memo({40, 0, 120});
  EXPECT_EQ(memo.TabStops(200), (std::vector<int>{40, 120, 600, 600, 600, 600, 600, 600, 600}));
}

TEST(Memo, TextIsLimitedAndDroppedFilesAreReadAsTableText) {
  EXPECT_EQ(toU32(QD_MEMOEDIT::Limit(std::string(70000, 'x'))).size(), QD_MEMOEDIT::kMaxChars);
  test::TempDir dir;
  {
    std::ofstream f(dir / "NOTIZ.TXT", std::ios::binary);
    f << "Gr\x81\xE1" "e an Frau M\x81ller\r\n   ";  // CP850: ü, ß; trailing blanks
  }
  {
    std::ofstream f(dir / "ZWEITE.TXT", std::ios::binary);
    f << "0123456789";
  }
  auto text = QD_MEMOEDIT::ReadDroppedFiles(Platform::system(), {dir / "NOTIZ.TXT", dir / "ZWEITE.TXT"}, 30);
  ASSERT_TRUE(text.isOk()) << text.status().message();
  EXPECT_EQ(*text, "Grüße an Frau Müller\r\n01234567");  // cut at the room left
  auto missing = QD_MEMOEDIT::ReadDroppedFiles(Platform::system(), {dir / "FEHLT.TXT"}, 100);
  EXPECT_FALSE(missing.isOk());
  EXPECT_NE(missing.status().message().find("FEHLT.TXT"), std::string::npos);
}

TEST(Memo, DoubleClickOpensAddressesButNeverADate) {
  std::u32string text = toU32("Termin 01.02.2020 siehe www.mieterbund.de oder info@mieterbund.de");
  EXPECT_FALSE(QD_MEMOEDIT::DoubleClick(text, 9).has_value());
  EXPECT_EQ(QD_MEMOEDIT::DoubleClick(text, 26)->url(), "http://www.mieterbund.de");
  EXPECT_EQ(QD_MEMOEDIT::DoubleClick(text, 50)->url(), "mailto:info@mieterbund.de");
  EXPECT_FALSE(QD_MEMOEDIT::DoubleClick(text, 2).has_value());  // "Termin"
}

TEST(Progress, PercentageIsLimitedAndANewTotalStartsOver) {
  QD_PROGRESS p(3);
  int repaints = 0, idles = 0;
  p.onChange = [&] { ++repaints; };
  p.idle = [&](int) { ++idles; };
  p.Progress(1);
  EXPECT_EQ(p.Text(), "33 %");
  EXPECT_EQ(p.DoneWidth(300), 100);
  p.Progress(2);
  EXPECT_EQ(p.Text(), "67 %");
  p.Progress(10);
  EXPECT_EQ(p.Text(), "100 %");
  p.Progress(0);
  EXPECT_EQ(p.Text(), "0 %");
  p.Progress(-4);
  EXPECT_EQ(p.Text(), "0 %");
  EXPECT_EQ(idles, 5);  // every step lets the program breathe
  p.lEsc = true;
  p.SetGesamt(200);
  EXPECT_FALSE(p.lEsc);
  EXPECT_EQ(p.Text(), "0 %");
  p.nGesamtPlus(100);
  p.Progress(150);
  EXPECT_EQ(p.Text(), "50 %");
  EXPECT_GE(repaints, 6);
  QD_PROGRESS empty(0);
  empty.Progress(1);
  EXPECT_EQ(empty.Text(), "0 %");
}

TEST(Controls, RadioButtonsOfOneGroupExcludeEachOther) {
  TestApp t;
  class Choice : public QD_WDIALOG {
   public:
    explicit Choice(QD_APP& app) : QD_WDIALOG(app, "AUSGABE") {}
    void Declare(DialogLayout& d) override {
      d.row().radio(11, "Vorschau", 1).radio(12, "Drucker", 1).radio(13, "PDF", 1);
      d.row().radio(21, "Alle", 2).radio(22, "Auswahl", 2);
    }
  };
  auto* dlg = t.app.Open<Choice>();
  dlg->SetCheck(11, true);
  dlg->SetCheck(21, true);
  dlg->UserSetCheck(13, true);
  EXPECT_FALSE(dlg->IsChecked(11));
  EXPECT_TRUE(dlg->IsChecked(13));
  EXPECT_TRUE(dlg->IsChecked(21));  // the other group stays
}

TEST(WindowPlacement, KeptInThePerUserIniFileBetweenRuns) {
  test::TempDir dir;
  auto path = dir / "ZevWin" / "ZEV4W.INI";
  IniOptions options;
  options.createMissingFolder = true;
  Rect screen{0, 0, 1600, 1200};
  {
    TestApp t;
    IniFile ini(t.platform, path, options);
    IniSettingStore store(ini);
    QD_APP app(t.platform, t.ui, store);
    std::vector<std::string> log;
    auto* dlg = app.Open<test::RecordingDialog>("LASTSCHRIFT", &log);
    dlg->SetWnd(500, 300, screen);
    dlg->NoteGeometry({210, 140, 500, 300});
    dlg->Destroy();
  }
  {
    TestApp t;
    IniFile ini(t.platform, path, options);
    IniSettingStore store(ini);
    EXPECT_EQ(ini.getString("Fenster", "LASTSCHRIFT"), std::to_string(WindowPlacement::pack(210, 140)));
    QD_APP app(t.platform, t.ui, store);
    std::vector<std::string> log;
    auto* dlg = app.Open<test::RecordingDialog>("LASTSCHRIFT", &log);
    EXPECT_EQ(dlg->SetWnd(500, 300, screen), (Rect{210, 140, 500, 300}));
  }
}

TEST(Application, ExecWithoutAWindowSystemEndsWhenTheMainWindowCloses) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.Open<test::RecordingDialog>("ZAEHLER", &log);
  dlg->SetTimer(5, 100);
  t.app.PostMessage(kMainWindow, WM_CLOSE);
  EXPECT_EQ(t.app.Exec(), 0);
  EXPECT_TRUE(t.app.Destroyed());
  EXPECT_TRUE(t.app.aDlgWnd().empty());
}

}  // namespace
}  // namespace zev::fw
