// The dialog "Historie" as a clerk uses it: a history report over a
// condition that marks the members with at least n entries in EXTRA1
// (clearing the marks of an earlier run), the recommendations report that
// takes only the "EMP" entries, and the deletion of the entries of one
// event kind.
#include <gtest/gtest.h>

#include "LetterSession.h"
#include "common/HistoryFunctions.h"
#include "framework/TableViewDialog.h"
#include "letters/dialog/EventKindDialog.h"
#include "letters/dialog/HistoryDialog.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using letters::HistoryDialog;

struct Entry {
  const char* nr;
  const char* id;
  const char* typ;
  Date date;
  const char* remark;
};

void writeEntries(const fs::path& table, const std::vector<Entry>& entries) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(table);
  ASSERT_TRUE(a.isOk());
  for (const Entry& e : entries) {
    ASSERT_TRUE((*a)->appendBlank().isOk());
    ASSERT_TRUE((*a)->putText("MITGNR", e.nr).isOk());
    ASSERT_TRUE((*a)->putText("ID", e.id).isOk());
    ASSERT_TRUE((*a)->putText("TYP", e.typ).isOk());
    ASSERT_TRUE((*a)->putDate("EREIGNIS", e.date).isOk());
    ASSERT_TRUE((*a)->putText("IDINDEX", common::historySortKey(e.date, 36000)).isOk());
    ASSERT_TRUE((*a)->putText("BEMERKUNG", e.remark).isOk());
    ASSERT_TRUE((*a)->commit().isOk());
  }
}

class HistorySession : public ::testing::Test {
 protected:
  HistorySession() {
    letters::registerHistory(l.s.w.app(), [this](output::ReportRunContext& c) {
      c.runtime = fs::absolute(programPath("zevreport"));
      c.windowFolder = l.s.w.dir.path() / "fenster";
      c.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
    });
    for (const char* layout : {"HISTLIST.RRW", "HISTSPEZI.RRW"})
      fs::copy_file(fs::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / layout, l.s.w.data() / layout,
                    fs::copy_options::overwrite_existing);
    const Date d1 = Date::fromYmd(2026, 3, 1), d2 = Date::fromYmd(2026, 3, 2);
    writeEntries(l.table("HISTORIE"), {{"1000001", "0007", "", d1, "Brief vom 1. März"},
                                       {"1000001", "0007", "", d2, "Brief vom 2. März"},
                                       {"1000001", "0007", "", Date::fromYmd(2026, 2, 1), "Brief Februar"},
                                       {"1000002", "0007", "", d1, "Brief"},
                                       {"1000002", "0007", "", d2, "Brief"},
                                       {"1000002", "0002", "EMP", d1, "empfohlen von Müller"},
                                       {"1000005", "0001", "", d1, "Ersatzobjekt, Typ PDF"}});
    setField(l.table("MITGLIED"), "EXTRA1", "1000003", "MITGNR", "1000003");  // marked by an earlier run
  }
  HistoryDialog& open() {
    auto* d = dynamic_cast<HistoryDialog*>(l.s.w.app().openFunction(606));
    EXPECT_NE(d, nullptr);
    l.s.w.app().processPosted();
    return *d;
  }
  void click(HistoryDialog& d, int id) {
    d.userClick(id);
    l.s.w.app().processPosted();
  }
  void type(HistoryDialog& d, int id, const std::string& text) {
    d.userSetText(id, text);
    l.s.w.app().processPosted();
  }
  int entries() {
    int n = 0;
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto a = session.env().open(l.table("HISTORIE"));
    for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip()) ++n;
    return n;
  }
  LetterSession l;
};

TEST_F(HistorySession, TheHistoryReportMarksMembersWithAtLeastNEntriesAndClearsOldMarks) {
  auto& d = open();
  l.ui().expectMessage("Keine Selektion gewählt !");
  click(d, HistoryDialog::kDrucken);

  const fs::path pdf = l.s.out / "historie.pdf";
  type(d, HistoryDialog::kBedingung, "ID = \"0007\"");
  type(d, HistoryDialog::kAbVorkommnis, "3");
  type(d, HistoryDialog::kDatei, pdf.string());
  l.ui().answer(fw::Answer::Yes, "im Feld >EXTRA1< eingetragen.");
  l.ui().expectMessage("Auswertung fertig.\r\n1 Einträge in Mitgliedsdatenbank vorgenommen.");
  click(d, HistoryDialog::kDrucken);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(d.lastResult().rows, 5);
  EXPECT_EQ(d.lastResult().marked, 1);
  EXPECT_EQ(fieldOf(l.table("MITGLIED"), "EXTRA1", "MITGNR", "1000001"), "1000001") << "three entries";
  EXPECT_EQ(fieldOf(l.table("MITGLIED"), "EXTRA1", "MITGNR", "1000002"), "") << "two entries";
  EXPECT_EQ(fieldOf(l.table("MITGLIED"), "EXTRA1", "MITGNR", "1000003"), "") << "the earlier mark is gone";

  auto rc = l.s.w.platform.waitProcess(d.lastResult().report.pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0);
  keepPdfPictures(pdf, "historie");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Brief Austritt"), std::string::npos) << text;  // the event kind's name
  // The member's entries newest first: 2 March before 1 March.
  EXPECT_LT(text.find("Brief vom 2. März"), text.find("Brief vom 1. März")) << text;
  EXPECT_EQ(text.find("Ersatzobjekt"), std::string::npos);
}

TEST_F(HistorySession, TheRecommendationsReportTakesOnlyRecommendations) {
  auto& d = open();
  d.userSetCheck(HistoryDialog::kEmpfehlungen, true);
  l.s.w.app().processPosted();
  type(d, HistoryDialog::kDatei, (l.s.out / "empfehlungen.pdf").string());
  click(d, HistoryDialog::kDrucken);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(d.lastResult().rows, 1);
  auto rc = l.s.w.platform.waitProcess(d.lastResult().report.pid);
  ASSERT_TRUE(rc.isOk() && *rc == 0);
  EXPECT_NE(pdfText(l.s.out / "empfehlungen.pdf").find("empfohlen von Müller"), std::string::npos);
}

TEST_F(HistorySession, DeletingByConditionRemovesOnlyThatKind) {
  auto& d = open();
  type(d, HistoryDialog::kBedingung, "ID = \"0001\"");
  l.ui().answer(fw::Answer::Yes, "Daten werden lt. Selektion gelöscht ?");
  l.ui().expectMessage("1 Daten gelöscht.");
  click(d, HistoryDialog::kLoeschen);
  EXPECT_EQ(d.lastResult().rows, 1);
  EXPECT_EQ(entries(), 6);
  // A faulty condition deletes nothing.
  type(d, HistoryDialog::kBedingung, "ID = ");
  l.ui().expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen !");
  click(d, HistoryDialog::kLoeschen);
  EXPECT_EQ(entries(), 6);
}

// The page "Selektion": the field list offers the fields of HISTHDF; a
// double click inserts a field of the entry bare and one of the member with
// MITGLIED->. A condition saved under a name is one of the history's stored
// conditions and comes back from "Standard Selektionen" (the members'
// stored conditions are not offered there).
TEST_F(HistorySession, ConditionsAreComposedFromTheHistoryFieldsAndStoredForTheHistory) {
  appendRow(l.table("QUERIES"), {{"TYP", "0"}, {"QNAME", "Mitglieder Köln"}, {"CONDITION", "ORT = \"Köln\""}});
  auto& d = open();
  fw::BrowseGrid* fields = d.browse(HistoryDialog::kFelder);
  ASSERT_NE(fields, nullptr);
  auto rowOf = [&](const std::string& name) {
    const auto& rows = fields->rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (trim(rows[i].cells[0]) == name) return static_cast<int>(i);
    return -1;
  };
  for (const char* name : {"MITGNR", "ID", "TYP", "EREIGNIS"}) EXPECT_GE(rowOf(name), 0) << name;
  ASSERT_GE(rowOf("ID"), 0);
  fields->userDoubleClick(rowOf("ID"), 0);
  l.s.w.app().processPosted();
  EXPECT_EQ(d.selection().condition(), "ID = \"....\"");
  type(d, HistoryDialog::kBedingung, "ID = \"0007\"");
  // Further down the member's fields.
  for (int i = 0; i < 30 && rowOf("NAME") < 0; ++i) fields->userKey(fw::BrowseKey::Down);
  ASSERT_GE(rowOf("NAME"), 0);
  fields->userDoubleClick(rowOf("NAME"), 0);
  l.s.w.app().processPosted();
  EXPECT_EQ(d.selection().condition(), "ID = \"0007\" .and. MITGLIED->NAME = \"" + std::string(30, '.') + "\"");

  type(d, HistoryDialog::kBedingung, "ID = \"0007\" .AND. MITGLIED->NAME # \"Öztürk\"");
  l.ui().expectMessage("Aktive Bedingung: \r\nID = \"0007\" .AND. MITGLIED->NAME # \"Öztürk\"");
  click(d, HistoryDialog::kPruefen);
  type(d, HistoryDialog::kName, "Briefe ohne Öztürk");
  click(d, HistoryDialog::kSpeichern);
  EXPECT_EQ(fieldOf(l.table("QUERIES"), "TYP", "QNAME", "Briefe ohne Öztürk"), "4");

  type(d, HistoryDialog::kBedingung, "");
  type(d, HistoryDialog::kName, "");
  click(d, HistoryDialog::kStandard);
  fw::TableViewDialog* view = d.selection().storedListView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->grid()->rows().size(), 1u);
  EXPECT_EQ(trim(view->grid()->rows()[0].cells[0]), "Briefe ohne Öztürk");
  view->grid()->userDoubleClick(0, 0);
  l.s.w.app().processPosted();
  EXPECT_EQ(d.selection().condition(), "ID = \"0007\" .AND. MITGLIED->NAME # \"Öztürk\"");
  EXPECT_EQ(d.getText(HistoryDialog::kName), "Briefe ohne Öztürk");

  // A faulty condition is refused by "Prüfen".
  type(d, HistoryDialog::kBedingung, "ID = ");
  l.ui().expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen !");
  click(d, HistoryDialog::kPruefen);
}

// Without the field list of the history the dialog does not open.
TEST_F(HistorySession, WithoutHisthdfTheDialogDoesNotOpen) {
  ASSERT_TRUE(fs::remove(l.table("HISTHDF")));
  l.ui().expectMessage("Folgende Datenbank kann nicht geöffnet werden: HISTHDF.DBF");
  EXPECT_EQ(l.s.w.app().openFunction(606), nullptr);
  l.s.w.app().processPosted();
  for (const auto& e : l.s.w.app().dialogRegistry())
    EXPECT_EQ(dynamic_cast<HistoryDialog*>(l.s.w.app().dialog(e.hwnd)), nullptr);
}

// "Funktionen für Historie frei schalten": the catalogue view adds a kind
// with the editor "Definition Ereignis"; a new kind is switched on, an id
// is required.
TEST_F(HistorySession, TheCatalogueGetsANewEventKind) {
  auto& d = open();
  click(d, HistoryDialog::kKatalog);
  fw::TableViewDialog* view = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (auto* v = dynamic_cast<fw::TableViewDialog*>(l.s.w.app().dialog(e.hwnd))) view = v;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->captionText(), "Übersicht Ereignisse");
  l.s.w.app().postMessage(view->hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
  l.s.w.app().processPosted();
  letters::EventKindDialog* editor = nullptr;
  for (const auto& e : l.s.w.app().dialogRegistry())
    if (auto* k = dynamic_cast<letters::EventKindDialog*>(l.s.w.app().dialog(e.hwnd))) editor = k;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->captionText(), "Definition Ereignis");
  EXPECT_EQ(editor->getText(letters::EventKindDialog::kActive), "J");

  l.ui().expectMessage("Bitte geben Sie eine Historie-ID ein !");
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  for (auto [id, text] : {std::pair{letters::EventKindDialog::kId, "0021"},
                          std::pair{letters::EventKindDialog::kName, "Umzug gemeldet"}}) {
    editor->userFocus(id);
    editor->userSetText(id, text);
    l.s.w.app().processPosted();
  }
  editor->userClick(fw::IDOK);
  l.s.w.app().processPosted();
  EXPECT_EQ(fieldOf(l.table("HPROFILE"), "FUNKTION", "ID", "0021"), "Umzug gemeldet");
  EXPECT_EQ(fieldOf(l.table("HPROFILE"), "AKTIV", "ID", "0021"), "J");
}

}  // namespace
}  // namespace zev::test
