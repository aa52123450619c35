// The member dialog as a clerk tries it on a new data set: a wrong date, an
// end of membership moved back and forth, a number that does not fit the
// number picture, letters the tables cannot hold, a refund at the counter,
// a member deleted on another workstation, a very long name, amounts typed
// with thousands separators, messages where an entry is missing, and a
// number whose notes outlived its member. Each time the stored records and
// journal rows are checked, not only what the dialog shows.
#include <gtest/gtest.h>

#include "framework/KeyStroke.h"
#include "MemberDialogFixture.h"
#include "members/MemberTexts.h"
#include "support/StatusAssert.h"
#include "data/DataSession.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;
using fw::Answer;
using test::rowsOf;

class MemberDialogFaults : public test::MemberDialogAt {
 protected:
  void SetUp() override { startAs(""); }
  void admitAnna() {
    clerk.newMember("1000001", "Müller-Lüdenscheidt", "Anna");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  // Types key by key into an entry, as the keyboard delivers it.
  void keys(int id, const std::string& text) {
    dlg->userFocus(id);
    for (char c : text) dlg->userKey(id, fw::KeyStroke::character(static_cast<char32_t>(c)));
    clerk.deliver();
  }
  void toBookingPage() {
    dlg->userPage(D::kPageBooking);
    clerk.deliver();
    clerk.command(fw::USR_EDIT);
    ASSERT_EQ(dlg->mode(), 'E');
  }
};

TEST_F(MemberDialogFaults, AnImpossibleDateKeepsTheStoredDateAndTheDialogAtTheField) {
  admitAnna();
  struct Case {
    int id;
    const char* field;
    const char* stored;
  } cases[] = {{D::kEndem, "ENDEM", ""}, {D::kGebdat, "GEBDAT", "19700312"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    clerk.command(fw::USR_EDIT);
    clerk.type(c.id, "31.06.2026");
    clerk.save([&] { w.ui.expectMessage("Fehler: Datum"); });
    EXPECT_EQ(dlg->mode(), 'E') << "nothing is saved";
    EXPECT_EQ(dlg->focusedId(), c.id);
    EXPECT_EQ(member("1000001")[c.field], c.stored);
    clerk.command(fw::USR_CANCEL);
    EXPECT_EQ(member("1000001")[c.field], c.stored);
  }
}

TEST_F(MemberDialogFaults, MovingTheEndLaterChargesBackWhatMovingItEarlierCredited) {
  admitAnna();  // dues 72,00 a year from March: 60,00 open
  auto endAt = [&](const char* end, const std::string& question) {
    clerk.command(fw::USR_EDIT);
    clerk.type(D::kEndem, end);
    clerk.save([&] { w.ui.answer(Answer::Yes, question); });
    ASSERT_EQ(dlg->mode(), 'A');
  };
  endAt("30.06.2026", "erhält eine Gutschrift von 36,00");
  EXPECT_EQ(member("1000001")["OBTRG"], "24.00");
  endAt("30.09.2026", "erhält ein Beitragssoll von 18,00");
  EXPECT_EQ(member("1000001")["OBTRG"], "42.00");
  endAt("31.03.2026", "erhält eine Gutschrift von 36,00");
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["OBTRG"], "6.00") << "March alone is owed";
  EXPECT_EQ(m["BTRG"], "72.00");
  EXPECT_EQ(m["JAHRW"], "6");
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3]["BUCHART"], "01");
  EXPECT_EQ(rows[3]["SOLL"], "-18.00");
  EXPECT_EQ(rows[3]["BUTEXT"], "BEITRAGSKORREKTUR");
  EXPECT_EQ(rows[4]["HABEN"], "36.00");
}

TEST_F(MemberDialogFaults, ANumberThatDoesNotFitThePictureIsRefusedAndNeverStallsTheProposal) {
  admitAnna();
  clerk.newMember("10005", "Berger", "Bernd");
  clerk.save([&] { w.ui.expectMessage("Mitgl.-Nr. >10005< passt nicht zum Format der Mitgliedsnummern (7 Stellen)."); });
  EXPECT_EQ(dlg->mode(), 'N');
  EXPECT_EQ(dlg->focusedId(), D::kMitgnr);
  clerk.command(fw::USR_CANCEL);
  EXPECT_TRUE(rowsOf(w.table("MITGLIED"), "10005").empty());

  // Such a number stored by an import sorts last; the proposal passes over it.
  test::appendRow(w.table("MITGLIED"), {{"MITGNR", "10005"}, {"NAME", "Import"}});
  struct Admission {
    const char* name;
    const char* number;
  } admissions[] = {{"Berger", "1000002"}, {"Christ", "1000003"}};
  for (const auto& a : admissions) {
    clerk.newMember("", a.name, "Bernd");
    EXPECT_EQ(clerk.text(D::kMitgnr), a.number);
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A') << a.number;
  }
}

TEST_F(MemberDialogFaults, LettersOutsideTheCodePageAreReplacedWithConsentAndAnEmojiIsRefused) {
  clerk.newMember("1000001", "Wróbel-Łukasiewicz", "Şahin");
  // A postcode the directory does not know: the town typed stays.
  clerk.type(D::kPlz, "80331");
  clerk.type(D::kOrt, "Gdańsk");
  clerk.type(D::kStrasse, "Štěpánská 4");
  clerk.save([&] { w.ui.answer(Answer::Cancel, "Ł → L"); });
  EXPECT_EQ(dlg->mode(), 'N') << "Abbrechen keeps the entries";
  clerk.save([&] { w.ui.answer(Answer::Ok, "Ş → S"); });
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["NAME"], "Wróbel-Lukasiewicz");
  EXPECT_EQ(m["VNAME"], "Sahin");
  EXPECT_EQ(m["ORT"], "Gdansk");
  EXPECT_EQ(m["STRASSE"], "Stepánská 4");

  clerk.command(fw::USR_EDIT);
  clerk.type(D::kVname, "Anna 😀");
  clerk.save([&] { w.ui.expectMessage("Das Zeichen >😀< kann nicht gespeichert werden."); });
  EXPECT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(dlg->focusedId(), D::kVname);
  clerk.command(fw::USR_CANCEL);
  EXPECT_EQ(member("1000001")["VNAME"], "Sahin");
}

TEST_F(MemberDialogFaults, ARefundAtTheCounterIsAPaymentOutWithItsRoute) {
  admitAnna();
  toBookingPage();
  clerk.type(D::kZahlweg, "G");
  clerk.type(D::kText1, "Erstattung");
  clerk.type(D::kAmount1, "-20,00");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  auto rows = journal("1000001");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["BUCHART"], "01");
  EXPECT_EQ(rows[2]["HABEN"], "-20.00");
  EXPECT_EQ(rows[2]["SOLL"], "0.00");
  EXPECT_EQ(rows[2]["ZAHLWEG"], "G");
  EXPECT_EQ(member("1000001")["OBTRG"], "80.00");
}

TEST_F(MemberDialogFaults, AMemberDeletedOnAnotherWorkstationIsNamedAndTheDialogStays) {
  admitAnna();
  {
    // Another workstation's session deletes the member.
    test::ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto a = session.env().open(w.table("MITGLIED"));
    ASSERT_TRUE(a.isOk());
    xbase::WorkArea* other = *a;
    ZEV_ASSERT_OK(other->goTo(1));
    ZEV_ASSERT_OK(other->lockCurrent());
    ZEV_ASSERT_OK(other->deleteRecord());
    ZEV_ASSERT_OK(other->commit());
    ZEV_ASSERT_OK(other->unlockAll());
  }
  w.ui.expectMessage("Mitglied >1000001< bereits gelöscht !!!");
  clerk.command(fw::USR_EDIT);
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(clerk.text(D::kMitgnr), "1000001");
}

TEST_F(MemberDialogFaults, ANameWhoseSortKeyIsLongerThanItsFieldIsSavedWhole) {
  // Every umlaut and "ß" is spelt out in the key: 62 letters for a field of 60.
  std::string name = "Großhöfer-Müßiggänger-Übelhör";
  clerk.newMember("1000001", name, "Jürgen-Günther Björnsüßen");
  clerk.save();
  ASSERT_EQ(dlg->mode(), 'A');
  test::TableRow m = member("1000001");
  EXPECT_EQ(m["NAME"], name);
  EXPECT_EQ(m["KEYNAME"], "GROSSHOEFERMUESSIGGAENGERUEBELHOERJUERGENGUENTHERBJOERNSUESS");
  EXPECT_EQ(m["SACHB"], "AD");
  EXPECT_EQ(m["OBTRG"], "60.00");
}

TEST_F(MemberDialogFaults, AmountsTypedOrPastedWithThousandsSeparators) {
  admitAnna();
  toBookingPage();
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"1.234,56", "1234,56"}, {"1234,56", "1234,56"}, {"12.75", "12,75"}, {"1.234", "1234,00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dlg->masked(D::kAmount1 + 8)->setValue(fw::Value(Decimal()));
    keys(D::kAmount1 + 8, c.typed);
    dlg->userFocus(D::kText1 + 8);
    clerk.deliver();
    EXPECT_EQ(clerk.text(D::kAmount1 + 8), c.shown);
    dlg->masked(D::kAmount1 + 8)->setValue(fw::Value(Decimal()));
    dlg->userFocus(D::kAmount1 + 8);
    EXPECT_TRUE(dlg->userPaste(D::kAmount1 + 8, c.typed));
    EXPECT_EQ(clerk.text(D::kAmount1 + 8), c.shown) << "pasted";
  }
  clerk.command(fw::USR_CANCEL);
}

TEST_F(MemberDialogFaults, AMissingEntryIsNamedWhereItBelongs) {
  admitAnna();
  // The booking date of a payment at the counter.
  toBookingPage();
  clerk.type(D::kZahlweg, "B");
  clerk.type(D::kAmount1, "10,00");
  clerk.type(D::kBudat, "");
  clerk.save([&] { w.ui.expectMessage(texts::kBuchungsdatumFehlt); });
  EXPECT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(dlg->focusedId(), D::kBudat);
  // An amount of 10000 or more.
  w.ui.expectMessage(texts::kWertZuGross);
  keys(D::kAmount1 + 1, "12345");
  EXPECT_EQ(clerk.text(D::kAmount1 + 1), "1234,00") << "10000 or more is refused";
  clerk.command(fw::USR_CANCEL);
  EXPECT_EQ(journal("1000001").size(), 2u);

  // The admission date of a new member, emptied: told at once (no dues
  // start can be proposed).
  dlg->userPage(D::kPageData);
  clerk.command(fw::USR_NEW);
  w.ui.expectMessage(texts::kAufnahmedatumFehlt);
  clerk.type(D::kAufndat, "");
  clerk.command(fw::USR_CANCEL);
}

TEST_F(MemberDialogFaults, ANumberWithNotesOrExpectedPaymentsKeptIsNotProposed) {
  admitAnna();
  test::appendRow(w.table("MITGVERW"), {{"MITGNR", "1000002"}, {"NAME", "Früher"}});
  test::appendRow(w.table("BAZ"), {{"MITGNR", "1000003"}, {"REFNR", "4711"}});
  clerk.command(fw::USR_NEW);
  EXPECT_EQ(clerk.text(D::kMitgnr), "1000004");
  clerk.command(fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::members
