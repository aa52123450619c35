// A clerk picking values from table views: a lookup list of TABELLE opened
// over the field it fills, the dues list, the postcode list, searching by
// typing, the maintenance commands routed to the dialogs registered for them
// behind the password of the protected codes, and one view at a time.
#include <gtest/gtest.h>

#include "base/ConfigStores.h"
#include "data/AppData.h"
#include "framework/LookupTypes.h"
#include "framework/StandardDbViews.h"
#include "framework/TableViewDialog.h"
#include "support/Clerk.h"
#include "TableTestSupport.h"

namespace zev::fw {
namespace {

using test::Row;
using FV = xbase::FieldValue;

Row lookup(const char* typ, const char* nr, const char* text) {
  return {{"TYP", FV(typ)}, {"TABNR", FV(nr)}, {"TABTEXT", FV(text)}};
}

class TableView : public ::testing::Test {
 protected:
  TableView() {
    test::makeTable(dir / "TABELLE.DBF", "TYP C 4, TABNR C 5, TABTEXT C 50, TABZUSATZ C 120, SB C 15, GUELTIG D",
                    {lookup("ANRD", "H", "Herrn"), lookup("ANRD", "F", "Frau"), lookup("ANRD", "E", "Eheleute"),
                     lookup("ANRD", "FA", "Firma"), lookup("ZWEG", "L", "Lastschrift"), lookup("BTXT", "01", "Beitrag"),
                     lookup("AAAA", "X", "davor"), lookup("ZZZZ", "Y", "danach")},
                    {{"ITYP", "TYP+TABNR"}, {"ITABTAB", "TYP+TABTEXT"}});
    auto dues = [](const char* art, const char* klasse, int64_t cents, const char* text) {
      return Row{{"ART", FV(art)}, {"KLASSE", FV(klasse)}, {"BETRAG", FV(Decimal(cents, 2))},
                 {"GUELTIGVON", FV(Date::fromYmd(2026, 1, 1))}, {"BTEXT", FV(text)}, {"DATKEY", FV("20260101")}};
    };
    test::makeTable(dir / "BEITRAG.DBF", "ART C 1, KLASSE C 2, BETRAG N 9 2, GUELTIGVON D, BTEXT C 20, DATKEY C 8",
                    {dues("B", "A", 7200, "Vollbeitrag"), dues("B", "E", 4800, "Ermäßigt"), dues("G", "M", 150, "Mahngebühr"),
                     dues("R", "01", 3000, "Rechtsschutz")},
                    {{"IAKBEITR", "ART+KLASSE+DATKEY"}, {"IDABEITR", "DATKEY+ART+KLASSE"}});
    auto plz = [](const char* p, const char* ort) { return Row{{"PLZ", FV(p)}, {"ONAME", FV(ort)}}; };
    test::makeTable(dir / "ZEVPLZ.DBF", "PLZ C 5, ONAME C 40, OZUSATZ C 40, ALORT C 8",
                    {plz("50667", "Köln"), plz("53111", "Bonn"), plz("52062", "Aachen"), plz("50931", "Köln")},
                    {{"IPLZ", "PLZ"}});
    xbase::StandardIndexes::install(data.session().env());
    data.session().env().setHardCommit(false);
    test::signOnClerk(data, dir.path(), dir.path(), dir.path());
    registry.registerLookupMaintenance([this](TableViewDialog& v, int command, int64_t record) {
      maintained.push_back({v.typeNumber(), command, record});
    });
    registry.setPasswordCheck([this](int level, const std::string& title) {
      asked.push_back(std::to_string(level) + " " + title);
      return passwordGiven;
    });
    opener = app.open<test::RecordingDialog>("MITGLIED", &commands);
  }

  TableViewDialog* view(int type, std::string filter = {}, Value openerValue = {}) {
    return app.open<TableViewDialog>(registry, data, opener, type, std::move(filter), [this](TableViewDialog& v) {
      chosen.push_back(v.field("TABNR").isText() ? v.field("TABNR").text() : v.field("KLASSE").text());
    }, std::move(openerValue));
  }
  void command(TableViewDialog* v, int code) {
    app.postMessage(v->hwnd(), WM_DLGACTION, code, 0);
    app.localExec(0, true);
  }
  static std::vector<std::string> cells(TableViewDialog* v, size_t c) {
    std::vector<std::string> out;
    for (const auto& r : v->grid()->rows()) out.push_back(r.cells[c]);
    return out;
  }

  struct Maintained {
    int type, command;
    int64_t record;
    friend bool operator==(const Maintained&, const Maintained&) = default;
  };

  test::TempDir dir{"zevview"};
  test::ClockPlatform platform;
  test::ScriptedUi ui;
  MemorySettingStore settings;
  ConfigStores config{platform, dir.path(), dir.path(), dir / "user.ini"};
  data::AppData data{platform, config, nullptr, ui};
  Application app{platform, ui, settings};
  DbViewRegistry registry = DbViewRegistry::withStandardTypes();
  std::vector<std::string> commands;
  test::RecordingDialog* opener = nullptr;
  std::vector<std::string> chosen;
  std::vector<Maintained> maintained;
  std::vector<std::string> asked;
  bool passwordGiven = true;
};

TEST_F(TableView, ALookupListShowsItsTypeAndStandsOnTheOpenersValue) {
  TableViewDialog* v = view(5, "ANRD", Value("F"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->caption(), "Anredeformen");
  EXPECT_EQ(cells(v, 0), (std::vector<std::string>{"E", "F", "FA", "H"}));
  EXPECT_EQ(v->grid()->currentRecord(), 2);
  EXPECT_FALSE(opener->isEnabled());  // the opener waits

  // Choosing a row runs the opener's callback at once; the view stays.
  v->grid()->userClick(3);
  EXPECT_EQ(chosen, std::vector<std::string>{"H"});
  EXPECT_TRUE(app.hasWindow(v->hwnd()));
  // Sorted by the text when its title is clicked.
  v->grid()->userSortByColumn(1);
  EXPECT_EQ(cells(v, 1), (std::vector<std::string>{"Eheleute", "Firma", "Frau", "Herrn"}));
  // A double-click chooses and closes.
  HWND h = v->hwnd();
  v->grid()->userDoubleClick(1, 0);
  app.localExec(0, true);
  EXPECT_EQ(chosen, (std::vector<std::string>{"H", "FA", "FA"}));
  EXPECT_FALSE(app.hasWindow(h));
  EXPECT_TRUE(opener->isEnabled());
}

TEST_F(TableView, TypingSearchesWithinTheTypeCode) {
  TableViewDialog* v = view(11);
  EXPECT_EQ(v->caption(), "Anredeformen");
  v->grid()->userKey(BrowseKey::Char, U'h');
  EXPECT_EQ(v->grid()->rows()[static_cast<size_t>(v->grid()->currentRow())].cells[0], "H");
  v->grid()->userKey(BrowseKey::Home);
  v->grid()->userKey(BrowseKey::Char, U'F');
  v->grid()->userKey(BrowseKey::Char, U'A');
  EXPECT_EQ(v->grid()->rows()[static_cast<size_t>(v->grid()->currentRow())].cells[0], "FA");
}

TEST_F(TableView, DuesAndPostcodes) {
  TableViewDialog* dues = view(8);
  EXPECT_EQ(dues->caption(), "Beiträge & Gebühren");
  EXPECT_EQ(cells(dues, 1), (std::vector<std::string>{"A", "E"}));
  EXPECT_EQ(cells(dues, 2), (std::vector<std::string>{"72,00", "48,00"}));
  EXPECT_EQ(cells(dues, 4), (std::vector<std::string>{"01.01.2026", "01.01.2026"}));
  dues->destroy();
  TableViewDialog* plz = view(10, {}, Value("53"));
  EXPECT_EQ(plz->caption(), "Postleitzahlen (September/2002)");
  EXPECT_EQ(plz->grid()->rows()[static_cast<size_t>(plz->grid()->currentRow())].cells[1], "Bonn");
}

TEST_F(TableView, ChangeAndNewGoToTheRegisteredMaintenance) {
  TableViewDialog* v = view(5, "ZWEG");
  command(v, USR_EDIT);
  command(v, USR_NEW);
  EXPECT_EQ(maintained, (std::vector<Maintained>{{5, USR_EDIT, 5}, {5, USR_NEW, 0}}));
  EXPECT_EQ(v->mode(), 'A');
  EXPECT_TRUE(asked.empty());  // ZWEG is not protected

  // A type without a maintenance dialog of its own does nothing.
  v->destroy();
  TableViewDialog* postcodes = view(10);
  command(postcodes, USR_EDIT);
  EXPECT_EQ(maintained.size(), 2u);
  EXPECT_EQ(ui.beeps(), 1);
}

TEST_F(TableView, ProtectedCodesAskThePasswordBeforeEveryMaintenanceCommand) {
  registry.registerMaintenance(8, [this](TableViewDialog& v, int command, int64_t record) {
    maintained.push_back({v.typeNumber(), command, record});
  });
  TableViewDialog* v = view(8);
  passwordGiven = false;
  command(v, USR_EDIT);
  command(v, USR_DEL);
  EXPECT_TRUE(maintained.empty());
  EXPECT_EQ(asked, (std::vector<std::string>{"1 Beiträge/Gebühren/Prämien", "1 Beiträge/Gebühren/Prämien"}));
  EXPECT_EQ(test::storedTexts(dir / "BEITRAG.DBF", "BTEXT").size(), 4u);

  passwordGiven = true;
  command(v, USR_EDIT);
  EXPECT_EQ(maintained, (std::vector<Maintained>{{8, USR_EDIT, 1}}));
  // Delete is the record dialog's own: asked, then done, the list shown again.
  ui.answer(Answer::Yes, "Datensatz löschen?");
  command(v, USR_DEL);
  EXPECT_EQ(test::storedTexts(dir / "BEITRAG.DBF", "BTEXT"),
            (std::vector<std::string>{"Ermäßigt", "Mahngebühr", "Rechtsschutz"}));
  EXPECT_EQ(cells(v, 1), std::vector<std::string>{"E"});
}

TEST_F(TableView, OneViewAtATime) {
  TableViewDialog* postcodes = TableViewDialog::openInSlot(app, nullptr, registry, data, opener, 10);
  ASSERT_NE(postcodes, nullptr);
  EXPECT_EQ(TableViewDialog::openInSlot(app, postcodes, registry, data, opener, 10), postcodes);
  ui.expectMessage("Bitte aktive Tabelle/Übersicht erst schließen !");
  EXPECT_EQ(TableViewDialog::openInSlot(app, postcodes, registry, data, opener, 26), nullptr);
  EXPECT_EQ(app.activeHandle(), postcodes->hwnd());

  // A type this program does not have yet opens no window.
  postcodes->destroy();
  ui.expectMessage("Die Übersicht 26 gibt es in diesem Programm nicht.");
  EXPECT_EQ(view(26), nullptr);
  EXPECT_TRUE(opener->isEnabled());
}

TEST(LookupTypeList, TitlesAndProtectedCodes) {
  EXPECT_EQ(LookupTypes::title("anrd"), "Anredeformen");
  EXPECT_TRUE(LookupTypes::isLookupCode("ZWEG"));
  EXPECT_FALSE(LookupTypes::isLookupCode("DBQ0"));
  EXPECT_EQ(LookupTypes::passwordTitle("NETZ"), "Berechtigungen");
  EXPECT_EQ(LookupTypes::passwordTitle("ANRD"), "");
}

}  // namespace
}  // namespace zev::fw
