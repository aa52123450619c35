// The main menu and the tool bar as the clerk sees them after start.
#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "app/ToolBar.h"

namespace zev::app {
namespace {

TEST(MainMenu, HasEveryItemWithItsCaption) {
  MainMenu m = MainMenu::standard();
  struct Item {
    int id;
    const char* caption;
  };
  const Item items[] = {
      {101, "&Mitgliedsstamm"}, {107, "&Vermieter, Mietobjekte"}, {108, "Mahn&bescheide"},
      {303, "&Service-, Warenrechnungen"}, {501, "Wartungsmodus &starten"}, {518, "&Import von Daten "},
      {608, "&Versäumte TC Termine"}, {703, "&SystemInfo... "}, {709, "Neues Update ZEV vorhanden"},
  };
  for (const auto& i : items) {
    ASSERT_NE(m.find(i.id), nullptr) << i.id;
    EXPECT_EQ(m.find(i.id)->caption, i.caption);
  }
  EXPECT_EQ(m.itemIds().size(), 42u);
  EXPECT_EQ(m.popups().size(), 5u);
  EXPECT_EQ(m.find(701)->keyText, "F1");
  EXPECT_EQ(m.find(703)->keyText, "ALT-F1");
  EXPECT_EQ(m.hintFor(503), "Neue Indexdateien erstellen, gelöschte Datensätze entfernen.");
  EXPECT_EQ(m.hintFor(702), "Wer hat's gemacht ?");
  EXPECT_FALSE(m.isEnabled(608));
}

TEST(MainMenu, RemovingAnItemTakesItsLoneSeparatorAlong) {
  MainMenu m = MainMenu::standard();
  for (int id : {513, 514, 515}) m.remove(id);
  const auto& dienste = m.popups()[2].items;
  for (size_t i = 1; i < dienste.size(); ++i)
    EXPECT_FALSE(dienste[i].separator() && dienste[i - 1].separator()) << "doubled separator at " << i;
  EXPECT_FALSE(dienste.back().separator());
  EXPECT_FALSE(m.contains(514));
}

TEST(MainMenu, ADisabledItemSaysWhy) {
  MainMenu m = MainMenu::standard();
  m.enable(301, false, MainMenu::notAvailableHint(m.find(301)->caption));
  EXPECT_EQ(m.hintFor(301), "Die Funktion „Lastschriften“ ist in dieser Version noch nicht verfügbar.");
  EXPECT_EQ(MainMenu::plainCaption("&SystemInfo... "), "SystemInfo");
  EXPECT_EQ(MainMenu::plainCaption("Mahn&bescheide"), "Mahnbescheide");
}

TEST(ToolBar, StartsWithMemberAndOutputButtonsAfterTheRangeCalls) {
  ToolBar tb = ToolBar::build({true, "01", false});
  EXPECT_EQ(tb.count(), 23);
  tb.enableToolBar(false, 9, 20);
  tb.enableToolBar(true, 13, 20);
  for (int n = 1; n <= tb.count(); ++n) {
    bool expected = n == 1 || n >= 13;
    EXPECT_EQ(tb.button(n)->enabled, expected) << "button " << n;
  }
  EXPECT_EQ(tb.button(23)->command, ToolBar::kSysClose);
  EXPECT_EQ(tb.button(9)->command, 1014);
  EXPECT_TRUE(tb.button(9)->separatorBefore);
}

TEST(ToolBar, VariantsAndTheScannerButton) {
  ToolBar landlords = ToolBar::build({false, "24", true});
  EXPECT_EQ(landlords.count(), 24);
  EXPECT_EQ(landlords.button(7)->hintTitle, "Eigentumsobjekte, Anwesen");
  EXPECT_EQ(landlords.button(13)->bitmapUp, "BU_VUD_U");
  EXPECT_EQ(landlords.button(5)->hintTitle, "Rechtsbeihilfe");
  EXPECT_EQ(landlords.button(23)->command, 903);
  EXPECT_EQ(landlords.button(24)->hintTitle, "Ende");
}

TEST(ToolBar, RangeCallsReportWhetherTheyDisabled) {
  ToolBar tb = ToolBar::build({});
  EXPECT_TRUE(tb.enableToolBar(false, ToolBar::nPos1TB, ToolBar::nPos2TB));
  EXPECT_FALSE(tb.enableToolBar(true, 2, 13));
  EXPECT_TRUE(tb.button(2)->enabled);
  tb.setUnavailable(102, "Die Funktion „Zweite Person zum Mitglied“ ist in dieser Version noch nicht verfügbar.");
  EXPECT_FALSE(tb.isEnabled(2)) << "an unavailable function stays disabled whatever the ranges say";
  EXPECT_EQ(tb.hintFor(2), "Die Funktion „Zweite Person zum Mitglied“ ist in dieser Version noch nicht verfügbar.");
  EXPECT_EQ(tb.hintFor(1), "Mitglieder\r\nDialog für Mitgliedsstammdaten aufrufen");
}

}  // namespace
}  // namespace zev::app
