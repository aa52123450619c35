// The landlord register at the clerk's desk: a new landlord whose name is
// missing is refused, the current member is linked with a landlord from the
// notes page, and a deleted landlord takes its flats and its members'
// references with it.
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "members/dialog/LandlordDialog.h"

namespace zev::members {
namespace {

using L = LandlordDialog;
using fw::Answer;

class LandlordAtTheDesk : public test::MemberDialogAt {
 protected:
  L* landlordDialog() {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == "DIALOG_17") return dynamic_cast<L*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  void typeInto(fw::Dialog& d, int id, const std::string& text) {
    d.userFocus(id);
    d.userSetText(id, text);
    clerk.deliver();
  }
};

TEST_F(LandlordAtTheDesk, TheStampGoesToTheLandlordSavedAndNoOther) {
  test::appendRow(w.table("VERMIETR"), {{"VERMTRNR", "4000001"}, {"NAME", "Altbau eG"}});
  startAs("");
  w.app().command(107);
  clerk.deliver();
  L* l = landlordDialog();
  ASSERT_NE(l, nullptr);
  l->userClick(L::kBtnNew);
  clerk.deliver();
  typeInto(*l, L::kNr, "5000001");
  typeInto(*l, L::kAnredkz, "3");
  typeInto(*l, L::kName, "Wohnbau Nord GmbH");
  w.ui.answer(Answer::Yes, "speichern");
  l->userClick(L::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(l->mode(), 'A');
  auto landlords = test::readTable(w.table("VERMIETR"));
  ASSERT_EQ(landlords.size(), 2u);
  EXPECT_EQ(landlords[0]["SACHB"], "") << "the landlord stored before keeps its stamp";
  EXPECT_EQ(landlords[0]["GUELTIG"], "");
  EXPECT_EQ(landlords[1]["VERMTRNR"], "5000001");
  EXPECT_FALSE(landlords[1]["SACHB"].empty());
  EXPECT_FALSE(landlords[1]["ANREDE"].empty());
  EXPECT_FALSE(landlords[1]["GUELTIG"].empty());
}

TEST_F(LandlordAtTheDesk, ALandlordLinkedWithTwoMembersAndDeleted) {
  startAs("");
  for (const char* nr : {"1000001", "1000002"}) {
    clerk.newMember(nr, nr[6] == '1' ? "Muster" : "Beispiel", "Max");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  w.app().cMitgnr = "1000001";
  w.app().command(107);
  clerk.deliver();
  L* l = landlordDialog();
  ASSERT_NE(l, nullptr);

  l->userClick(L::kBtnNew);
  clerk.deliver();
  ASSERT_EQ(l->mode(), 'N');
  typeInto(*l, L::kNr, "5000001");
  w.ui.answer(Answer::Yes, "speichern");
  l->userClick(L::kBtnSave);
  clerk.deliver();
  EXPECT_EQ(l->mode(), 'N') << "no name";
  auto notices = w.ui.texts(test::ScriptedUi::Kind::Notice);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "Namensangabe fehlt.");
  typeInto(*l, L::kName, "Wohnbau Nord GmbH");
  w.ui.answer(Answer::Yes, "speichern");
  l->userClick(L::kBtnSave);
  clerk.deliver();
  ASSERT_EQ(l->mode(), 'A');

  // The first member is linked from the notes page, the second through its flat.
  w.ui.answer(Answer::Yes, "Soll die Vermieter-Nr. 5000001 beim Mitglied 1000001 eingetragen werden?");
  l->userPage(L::kPageNotes);
  l->userClick(L::kLink);
  clerk.deliver();
  l->userPage(L::kPageObjects);
  l->userClick(L::kObjNew);
  clerk.deliver();
  typeInto(*l, L::kObjektnr, "0001");
  typeInto(*l, L::kObjekt, "Nordstraße 3, EG");
  typeInto(*l, L::kObjMitgnr, "1000002");
  l->userClick(L::kObjSave);
  clerk.deliver();
  EXPECT_EQ(member("1000001")["VERMTRNR"], "5000001");
  EXPECT_EQ(member("1000002")["VERMTRNR"], "5000001");
  EXPECT_EQ(test::rowsOf(w.table("MOBJEKT"), "1000002").size(), 1u);

  // Deleted: the flat goes, both members lose the reference.
  l->userPage(L::kPageLandlord);
  clerk.deliver();
  w.ui.answer(Answer::Yes, "löschen");
  w.ui.expectMessage("  2 Einträge zur Vermieter-Nr.: 5000001 im Mitgliedsstamm gelöscht.");
  l->userClick(L::kBtnDelete);
  clerk.deliver();
  EXPECT_EQ(member("1000001")["VERMTRNR"], "");
  EXPECT_EQ(member("1000002")["VERMTRNR"], "");
  for (const auto& r : test::readTable(w.table("MOBJEKT"))) EXPECT_TRUE(r.deleted);
  for (const auto& r : test::readTable(w.table("VERMIETR"))) EXPECT_TRUE(r.deleted);
}

}  // namespace
}  // namespace zev::members
