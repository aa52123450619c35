// The memo editor's rules, the progress bar's arithmetic, radio groups, and
// the per-user store that keeps window placements between runs.
#include <gtest/gtest.h>

#include <fstream>

#include "base/IniFile.h"
#include "framework/IniSettingStore.h"
#include "framework/MemoField.h"
#include "framework/ProgressBar.h"
#include "framework/Utf32.h"
#include "FrameworkTestSupport.h"
#include "support/TempDir.h"

namespace zev::fw {
namespace {

using test::TestApp;

TEST(Memo, CountersFollowTheCaretThroughCrLfLines) {
  std::u32string text = toU32("Rückruf erbeten\r\nwegen Abrechnung\r\n2025");
  EXPECT_EQ(MemoField::position(text, 0).line, 1);
  auto p = MemoField::position(text, 4);
  EXPECT_EQ(p.line, 1);
  EXPECT_EQ(p.column, 5);
  p = MemoField::position(text, text.size());
  EXPECT_EQ(p.line, 3);
  EXPECT_EQ(p.column, 5);
}

TEST(Memo, TabStopsAreCompletedToNine) {
  MemoField memo({40, 0, 120});
  EXPECT_EQ(memo.tabStops(200), (std::vector<int>{40, 120, 600, 600, 600, 600, 600, 600, 600}));
}

TEST(Memo, TextIsLimitedAndDroppedFilesAreReadAsTableText) {
  EXPECT_EQ(toU32(MemoField::limit(std::string(70000, 'x'))).size(), MemoField::kMaxChars);
  test::TempDir dir;
  {
    std::ofstream f(dir / "NOTIZ.TXT", std::ios::binary);
    f << "Gr\x81\xE1" "e an Frau M\x81ller\r\n   ";  // CP850: ü, ß; trailing blanks
  }
  {
    std::ofstream f(dir / "ZWEITE.TXT", std::ios::binary);
    f << "0123456789";
  }
  auto text = MemoField::readDroppedFiles(Platform::system(), {dir / "NOTIZ.TXT", dir / "ZWEITE.TXT"}, 30);
  ASSERT_TRUE(text.isOk()) << text.status().message();
  EXPECT_EQ(*text, "Grüße an Frau Müller\r\n01234567");  // cut at the room left
  auto missing = MemoField::readDroppedFiles(Platform::system(), {dir / "FEHLT.TXT"}, 100);
  EXPECT_FALSE(missing.isOk());
  EXPECT_NE(missing.status().message().find("FEHLT.TXT"), std::string::npos);
}

TEST(Memo, DoubleClickOpensAddressesButNeverADate) {
  std::u32string text = toU32("Termin 01.02.2020 siehe www.mieterbund.de oder info@mieterbund.de");
  EXPECT_FALSE(MemoField::doubleClick(text, 9).has_value());
  EXPECT_EQ(MemoField::doubleClick(text, 26)->url(), "http://www.mieterbund.de");
  EXPECT_EQ(MemoField::doubleClick(text, 50)->url(), "mailto:info@mieterbund.de");
  EXPECT_FALSE(MemoField::doubleClick(text, 2).has_value());  // "Termin"
}

TEST(Progress, PercentageIsLimitedAndANewTotalStartsOver) {
  ProgressBar p(3);
  int repaints = 0, idles = 0;
  p.onChange = [&] { ++repaints; };
  p.idle = [&](int) { ++idles; };
  p.advanceTo(1);
  EXPECT_EQ(p.text(), "33 %");
  EXPECT_EQ(p.doneWidth(300), 100);
  p.advanceTo(2);
  EXPECT_EQ(p.text(), "67 %");
  p.advanceTo(10);
  EXPECT_EQ(p.text(), "100 %");
  p.advanceTo(0);
  EXPECT_EQ(p.text(), "0 %");
  p.advanceTo(-4);
  EXPECT_EQ(p.text(), "0 %");
  EXPECT_EQ(idles, 5);  // every step lets the program breathe
  p.lEsc = true;
  p.setTotal(200);
  EXPECT_FALSE(p.lEsc);
  EXPECT_EQ(p.text(), "0 %");
  p.addToTotal(100);
  p.advanceTo(150);
  EXPECT_EQ(p.text(), "50 %");
  EXPECT_GE(repaints, 6);
  ProgressBar empty(0);
  empty.advanceTo(1);
  EXPECT_EQ(empty.text(), "0 %");
}

TEST(Controls, RadioButtonsOfOneGroupExcludeEachOther) {
  TestApp t;
  class Choice : public Dialog {
   public:
    explicit Choice(Application& app) : Dialog(app, "AUSGABE") {}
    void declare(DialogLayout& d) override {
      d.row().radio(11, "Vorschau", 1).radio(12, "Drucker", 1).radio(13, "PDF", 1);
      d.row().radio(21, "Alle", 2).radio(22, "Auswahl", 2);
    }
  };
  auto* dlg = t.app.open<Choice>();
  dlg->setCheck(11, true);
  dlg->setCheck(21, true);
  dlg->userSetCheck(13, true);
  EXPECT_FALSE(dlg->isChecked(11));
  EXPECT_TRUE(dlg->isChecked(13));
  EXPECT_TRUE(dlg->isChecked(21));  // the other group stays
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
    Application app(t.platform, t.ui, store);
    std::vector<std::string> log;
    auto* dlg = app.open<test::RecordingDialog>("LASTSCHRIFT", &log);
    dlg->setWnd(500, 300, screen);
    dlg->noteGeometry({210, 140, 500, 300});
    dlg->destroy();
  }
  {
    TestApp t;
    IniFile ini(t.platform, path, options);
    IniSettingStore store(ini);
    EXPECT_EQ(ini.getString("Fenster", "LASTSCHRIFT"), std::to_string(WindowPlacement::pack(210, 140)));
    Application app(t.platform, t.ui, store);
    std::vector<std::string> log;
    auto* dlg = app.open<test::RecordingDialog>("LASTSCHRIFT", &log);
    EXPECT_EQ(dlg->setWnd(500, 300, screen), (Rect{210, 140, 500, 300}));
  }
}

TEST(Application, ExecWithoutAWindowSystemEndsWhenTheMainWindowCloses) {
  TestApp t;
  std::vector<std::string> log;
  auto* dlg = t.app.open<test::RecordingDialog>("ZAEHLER", &log);
  dlg->setTimer(5, 100);
  t.app.postMessage(kMainWindow, WM_CLOSE);
  EXPECT_EQ(t.app.exec(), 0);
  EXPECT_TRUE(t.app.destroyed());
  EXPECT_TRUE(t.app.dialogRegistry().empty());
}

}  // namespace
}  // namespace zev::fw
