// The clerk notes an event, a reason of cancellation or a recommendation in
// a member's history from the member dialog ("Historie", "Kündigung",
// "Empfehlung"): the entry editor checks the event kind of the catalogue
// and writes the entry with its purpose, clerk and sort key.
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "common/HistoryEntryForm.h"
#include "common/HistoryFunctions.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/HistoryEntryDialog.h"

namespace zev::test {
namespace {

using members::HistoryEntryDialog;
using H = HistoryEntryDialog;

class HistoryEntry : public MemberDialogAt {
 protected:
  void SetUp() override {
    appendRow(w.table("HPROFILE"), {{"ID", "0007"}, {"FUNKTION", "Brief an Mitglieder"}, {"AKTIV", "J"}});
    appendRow(w.table("HPROFILE"), {{"ID", "0020"}, {"FUNKTION", "Umzug gemeldet"}, {"AKTIV", "J"}});
    appendRow(w.table("HPROFILE"), {{"ID", "0030"}, {"FUNKTION", "alte Aktion"}, {"AKTIV", "N"}});
    appendRow(w.table("HPROFILE"), {{"ID", "0040"}, {"FUNKTION", "ohne Angabe"}, {"AKTIV", ""}});
    // The entry appended last, by a letter run of another clerk.
    appendRow(w.table("HISTORIE"), {{"MITGNR", "1000009"}, {"ID", "0007"}, {"BEMERKUNG", "Einladung"}});
    startAs("");
    clerk.newMember("1000001", "Müller", "Anna");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  H* entryDialog() {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == "DIALOG_HISTORIE") return dynamic_cast<H*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  H* openWith(int command) {
    dlg->userClick(command);
    clerk.deliver();
    return entryDialog();
  }
  void type(H* h, int id, const std::string& text) {
    h->userFocus(id);
    h->userSetText(id, text);
    clerk.deliver();
  }
  std::vector<TableRow> history() { return rowsOf(w.table("HISTORIE"), "1000001"); }
};

TEST_F(HistoryEntry, AnEventIsWrittenWithItsPurposeClerkAndSortKey) {
  H* h = openWith(members::MemberMasterDialog::kCmdEvent);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->captionText(), "Sonderereignis");
  EXPECT_EQ(h->getText(H::kMitgnr), "1000001");
  // A new event starts from the entry appended last.
  EXPECT_EQ(h->getText(H::kId), "0007");
  EXPECT_EQ(h->getText(H::kRemark), "Einladung");
  EXPECT_EQ(h->getText(H::kKind), "Brief an Mitglieder");

  type(h, H::kId, "0030");
  EXPECT_EQ(h->getText(H::kKind), "Kürzel >0030< ist nicht aktiv.");
  type(h, H::kId, "0020");
  EXPECT_EQ(h->getText(H::kKind), "Umzug gemeldet");
  type(h, H::kDate, "01.03.2026");
  type(h, H::kTime, "14:30:15");
  type(h, H::kRemark, "neue Anschrift ab April");
  type(h, H::kValue, "12,50");
  h->userClick(H::kSave);
  clerk.deliver();
  EXPECT_EQ(entryDialog(), nullptr) << "closed after the save";

  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["ID"], "0020");
  EXPECT_EQ(rows[0]["TYP"], "HIS");
  EXPECT_EQ(rows[0]["EREIGNIS"], "20260301");
  EXPECT_EQ(rows[0]["ZEIT"], "14:30:15");
  EXPECT_EQ(rows[0]["BEMERKUNG"], "neue Anschrift ab April");
  EXPECT_EQ(rows[0]["WERT"], "12.50");
  EXPECT_EQ(rows[0]["IDINDEX"], common::historySortKey(Date::fromYmd(2026, 3, 1), 14 * 3600 + 30 * 60 + 15));
  EXPECT_FALSE(rows[0]["SB"].empty());
}

TEST_F(HistoryEntry, TheEditorRefusesWhatTheCatalogueDoesNotAllow) {
  struct Case {
    const char* id;
    const char* date;
    const char* message;
  } cases[] = {
      {"0020", "", "Bitte geben Sie ein Datum ein !"},
      {"0099", "01.03.2026", "Kürzel >0099 ist unbekannt."},
      {"0030", "01.03.2026", "Kürzel >0030< ist nicht aktiv."},
      // A blank AKTIV is good enough for the output dialogs, not here.
      {"0040", "01.03.2026", "Kürzel >0040< ist nicht aktiv."},
  };
  H* h = openWith(members::MemberMasterDialog::kCmdEvent);
  ASSERT_NE(h, nullptr);
  for (const Case& c : cases) {
    type(h, H::kId, c.id);
    type(h, H::kDate, c.date);
    w.ui.expectMessage(c.message);
    h->userClick(H::kSave);
    clerk.deliver();
    ASSERT_EQ(entryDialog(), h) << c.id << ": stays open";
  }
  h->userClick(H::kCancel);
  clerk.deliver();
  EXPECT_TRUE(history().empty());
}

TEST_F(HistoryEntry, ReasonsOfCancellationNeedACancellationDate) {
  w.ui.expectMessage("Kein Kündigungsdatum vorhanden !");
  EXPECT_EQ(openWith(members::MemberMasterDialog::kCmdCancelReason), nullptr);

  // A recommendation: no time and no value, today's date.
  H* h = openWith(members::MemberMasterDialog::kCmdRecommendation);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->captionText(), "Empfehlungen");
  EXPECT_EQ(h->findControl(H::kValue), nullptr);
  EXPECT_EQ(h->getText(H::kDate), "02.03.2026");
  EXPECT_EQ(h->getText(H::kId), "") << "only a new event starts from the last entry";
  type(h, H::kId, "0020");
  type(h, H::kRemark, "empfohlen von Frau Weber");
  h->userClick(H::kSave);
  clerk.deliver();
  auto rows = history();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["TYP"], "EMP");
  EXPECT_EQ(rows[0]["IDINDEX"], common::historySortKey(Date::fromYmd(2026, 3, 2), 0));
}

// "Historie-Liste": the member's entries, newest first, with the kinds'
// names; a change of an entry goes through the same editor.
TEST_F(HistoryEntry, TheMembersListShowsNewestFirstAndChangesAnEntry) {
  for (auto [date, remark] : {std::pair{"01.03.2026", "erste"}, std::pair{"02.03.2026", "zweite"}}) {
    H* h = openWith(members::MemberMasterDialog::kCmdEvent);
    ASSERT_NE(h, nullptr);
    type(h, H::kId, "0020");
    type(h, H::kDate, date);
    type(h, H::kTime, "");
    type(h, H::kRemark, remark);
    h->userClick(H::kSave);
    clerk.deliver();
  }
  dlg->userClick(members::MemberMasterDialog::kCmdHistorie);
  clerk.deliver();
  fw::TableViewDialog* view = nullptr;
  for (const auto& e : w.app().dialogRegistry())
    if (auto* v = dynamic_cast<fw::TableViewDialog*>(w.app().dialog(e.hwnd))) view = v;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->captionText(), "Historie/Ereignis für Mitglieds-Nr. 1000001");
  const auto& rows = view->grid()->rows();
  ASSERT_EQ(rows.size(), 2u) << "only this member's entries";
  EXPECT_EQ(rows[0].cells[4], "zweite");
  EXPECT_EQ(rows[1].cells[4], "erste");
  EXPECT_EQ(trim(rows[0].cells[2]), "Umzug gemeldet");

  view->grid()->userClick(1);
  w.app().postMessage(view->hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0);
  clerk.deliver();
  H* h = entryDialog();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->getText(H::kRemark), "erste");
  type(h, H::kRemark, "erste, berichtigt");
  h->userClick(H::kSave);
  clerk.deliver();
  auto entries = history();
  ASSERT_EQ(entries.size(), 2u) << "changed, not added";
  EXPECT_EQ(entries[0]["BEMERKUNG"], "erste, berichtigt");
}

TEST(HistoryEntryTime, OnlyAFullTimeCountsItsSeconds) {
  struct Case {
    const char* time;
    int seconds;
  } cases[] = {{"14:30:15", 52215}, {"00:00:01", 1}, {"14:30", 0}, {"", 0}, {"25:00:00", 0}, {"ab:cd:ef", 0}};
  for (const Case& c : cases) EXPECT_EQ(common::HistoryEntryForm::secondsOf(c.time), c.seconds) << c.time;
}

}  // namespace
}  // namespace zev::test
