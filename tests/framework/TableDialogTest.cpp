// A clerk working in a member dialog over a real table: new records and
// copies, the confirmation policy, locks held by another workstation or
// another program, key ranges, tab pages over another table, records changed
// or deleted elsewhere, and the faults the dialog must survive without
// losing the clerk's entries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/OtherWorkstation.h"
#include "framework/FrameworkTexts.h"
#include "MemberTableDialog.h"
#include "TableTestSupport.h"

namespace zev::fw {
namespace {

using test::MemberTableDialog;
using test::Workstation;
using D = MemberTableDialog;

std::vector<test::Row> memberRows() {
  auto row = [](const char* nr, const char* name, const char* vname, const char* ort, int64_t cents) {
    return test::Row{{"MITGNR", xbase::FieldValue(nr)}, {"NAME", xbase::FieldValue(name)},
                     {"VNAME", xbase::FieldValue(vname)}, {"ORT", xbase::FieldValue(ort)},
                     {"BEITRAG", xbase::FieldValue(Decimal(cents, 2))},
                     {"EINTRITT", xbase::FieldValue(Date::fromYmd(2019, 4, 1))}, {"AKTIV", xbase::FieldValue(true)}};
  };
  return {row("010000000001", "Adler", "Anna", "Köln", 7200),   row("010000000002", "Berger", "Bernd", "Bonn", 4800),
          row("020000000003", "Christ", "Clara", "Köln", 9000), row("020000000004", "Dorn", "Dieter", "Aachen", 7200),
          row("020000000005", "Engel", "Eva", "Bonn", 4800),    row("030000000006", "Fuchs", "Franz", "Köln", 3000)};
}

class MemberTable : public ::testing::Test {
 protected:
  MemberTable() {
    test::makeTable(members, test::kMemberFields, memberRows(),
                    {{"IMITGNR", "MITGNR"}, {"INAME", "NAME+VNAME"}, {"IBEITRAG", "BEITRAG"}});
    test::makeTable(banks, test::kBankFields,
                    {{{"MITGNR", xbase::FieldValue("010000000001")}, {"IBAN", xbase::FieldValue("DE02370501980001802057")},
                      {"BANK", xbase::FieldValue("Sparkasse KölnBonn")}}},
                    {{"IMIBANK", "MITGNR"}});
  }

  D* open(Workstation& w, bool withBanks = false, bool withList = true) {
    auto m = w.open(members);
    auto b = withBanks ? w.open(banks) : nullptr;
    tables_.push_back(m);
    if (b) tables_.push_back(b);
    return w.app.open<D>(m, b, withList);
  }
  void command(Workstation& w, D* d, int code, int64_t param = 0) {
    w.app.postMessage(d->hwnd(), WM_DLGACTION, code, param);
    w.deliver();
  }
  std::vector<std::string> names() { return test::storedTexts(members, "NAME"); }

  test::TempDir dir{"zevframework"};
  std::filesystem::path members = dir / "MITGL.DBF";
  std::filesystem::path banks = dir / "MBANK.DBF";
  Workstation a{dir.path()};
  Workstation b{dir.path()};
  std::vector<data::SharedTable::Ptr> tables_;
};

TEST_F(MemberTable, NewRecordThenCancelAppendsNothing) {
  D* d = open(a);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getText(D::kName), "Adler");
  EXPECT_EQ(d->getText(D::kBeitrag), "72,00");
  command(a, d, USR_NEW);
  EXPECT_EQ(d->mode(), 'N');
  EXPECT_EQ(d->getText(D::kName), "");
  d->userSetText(D::kName, "Neumann");
  command(a, d, USR_CANCEL);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(d->nRecord, 1);
  EXPECT_EQ(d->getText(D::kName), "Adler");
  EXPECT_EQ(names().size(), 6u);
}

TEST_F(MemberTable, CopySavedIsASecondRecordAndTheListShowsIt) {
  D* d = open(a);
  command(a, d, USR_NEXT);
  ASSERT_EQ(d->getText(D::kName), "Berger");
  command(a, d, USR_COPY);
  EXPECT_EQ(d->caption(), "Mitglieder: Kopie");
  d->userSetText(D::kMitgnr, "010000000007");
  a.ui.answer(Answer::Yes, "Änderungen speichern?");
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(d->nRecord, 7);
  EXPECT_EQ(names(), (std::vector<std::string>{"Adler", "Berger", "Christ", "Dorn", "Engel", "Fuchs", "Berger"}));
  EXPECT_EQ(test::storedTexts(members, "ORT")[6], "Bonn");
  // The list (member-number order) stands on the copy.
  EXPECT_EQ(d->list()->currentRecord(), 7);
  EXPECT_EQ(d->list()->rows()[static_cast<size_t>(d->list()->currentRow())].cells[0], "010000000007");
}

TEST_F(MemberTable, WithoutTheSaveQuestionSavingIsImmediateButDeletingStillAsks) {
  D* d = open(a);
  a.app.postMessage(d->hwnd(), WM_SETASKFORACTION, kAskBeforeDelete);
  command(a, d, USR_EDIT);
  d->userSetText(D::kOrt, "Frechen");
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(test::storedTexts(members, "ORT")[0], "Frechen");

  a.ui.answer(Answer::Yes, "Datensatz löschen?");
  command(a, d, USR_DEL);
  EXPECT_EQ(names(), (std::vector<std::string>{"Berger", "Christ", "Dorn", "Engel", "Fuchs"}));
  EXPECT_EQ(d->getText(D::kName), "Berger");  // the next record is shown
}

// Another clerk holds the record: a second workstation in this process, or
// a second program.
TEST_F(MemberTable, EditWhileAnotherWorkstationHoldsTheLockKeepsViewing) {
  auto other = b.open(members);
  ASSERT_TRUE(other->area()->lockRecord(1).isOk());
  D* d = open(a);
  a.ui.expectMessage(frameworkText(206));
  command(a, d, USR_EDIT);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(a.ui.events().back().title, "MITGL");
  EXPECT_TRUE(d->control(D::kName).readOnly);

  ASSERT_TRUE(other->area()->unlockAll().isOk());
  command(a, d, USR_EDIT);
  EXPECT_EQ(d->mode(), 'E');
}

TEST_F(MemberTable, EditWhileAnotherProgramHoldsTheLockKeepsViewing) {
  // The other program: opens the table, locks record 1 and waits.
  test::OtherWorkstation other(members, test::OtherWorkstation::recordLock(1));
  ASSERT_TRUE(other.holding());
  D* d = open(a);
  a.ui.expectMessage(frameworkText(206));
  command(a, d, USR_EDIT);
  EXPECT_EQ(d->mode(), 'A');
  other.release();
  command(a, d, USR_EDIT);
  EXPECT_EQ(d->mode(), 'E');
}

// Navigation stays inside the key range; a step beyond its end leaves the
// dialog on the last record of the range.
struct RangeCase {
  const char* what;
  int order;
  Value first, last;
  bool withList;
  std::vector<int> commands;
  const char* shown;
};

TEST_F(MemberTable, NavigationStopsAtTheEndOfTheKeyRange) {
  Value n48(Decimal(4800, 2)), n72(Decimal(7200, 2));
  const std::vector<RangeCase> cases = {
      {"next twice", 1, Value("02"), Value("02"), false, {USR_TOP, USR_NEXT, USR_NEXT}, "Engel"},
      {"next beyond the end", 1, Value("02"), Value("02"), false, {USR_TOP, USR_NEXT, USR_NEXT, USR_NEXT}, "Engel"},
      {"last", 1, Value("02"), Value("02"), false, {USR_BOTTOM}, "Engel"},
      {"last, then next", 1, Value("02"), Value("02"), false, {USR_BOTTOM, USR_NEXT}, "Engel"},
      {"first, then previous", 1, Value("02"), Value("02"), false, {USR_TOP, USR_PREV}, "Christ"},
      {"last, then previous", 1, Value("02"), Value("02"), false, {USR_BOTTOM, USR_PREV}, "Dorn"},
      {"open end", 1, Value("02"), Value(), false, {USR_BOTTOM}, "Fuchs"},
      {"numeric keys, first", 3, n48, n72, false, {USR_TOP}, "Berger"},
      {"numeric keys, beyond the last", 3, n48, n72, false, {USR_BOTTOM, USR_NEXT}, "Dorn"},
      {"through the list's scope", 1, Value("02"), Value("02"), true, {USR_TOP, USR_NEXT, USR_NEXT, USR_NEXT}, "Engel"},
      {"list, first then previous", 1, Value("02"), Value("02"), true, {USR_TOP, USR_PREV}, "Christ"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    D* d = open(a, false, c.withList);
    if (c.withList) {
      (void)d->list()->setIndexOrder(c.order);
      d->list()->setScope(c.first, c.last);
    } else {
      d->nIndOrder = c.order;
      d->cnFirstKey = c.first;
      d->cnLastKey = c.last;
    }
    for (int code : c.commands) command(a, d, code);
    EXPECT_EQ(d->getText(D::kName), c.shown);
    EXPECT_EQ(d->members().area()->orderNumber(), 0) << "the table's own order is left as it was";
    d->destroy();
    a.deliver();
  }
}

TEST_F(MemberTable, TabPagesOverAnotherTableCannotBeChangedDuringAnEdit) {
  D* d = open(a, true);
  EXPECT_EQ(d->getText(D::kIban), "DE02370501980001802057");
  command(a, d, USR_EDIT);
  EXPECT_FALSE(d->control(D::kPageBank).enabled);
  d->userPage(D::kPageBank);
  EXPECT_EQ(d->activePage(), D::kPageMember);
  d->userSetText(D::kOrt, "Hürth");
  a.ui.answer(Answer::Yes);
  command(a, d, USR_SAVE);
  EXPECT_TRUE(d->control(D::kPageBank).enabled);

  // On the bank page the commands act on the bank table.
  d->userPage(D::kPageBank);
  ASSERT_EQ(d->activePage(), D::kPageBank);
  command(a, d, USR_EDIT);
  EXPECT_FALSE(d->control(D::kPageMember).enabled);
  d->userSetText(D::kBank, "Volksbank Köln Bonn");
  a.ui.answer(Answer::Yes);
  command(a, d, USR_SAVE);
  EXPECT_EQ(test::storedTexts(banks, "BANK"), std::vector<std::string>{"Volksbank Köln Bonn"});
  EXPECT_EQ(test::storedTexts(members, "ORT")[0], "Hürth");
  EXPECT_EQ(names().size(), 6u);
}

TEST_F(MemberTable, ARecordDeletedByAnotherWorkstationMovesTheDialogOn) {
  D* mine = open(a);
  command(a, mine, USR_NEXT);
  ASSERT_EQ(mine->getText(D::kName), "Berger");
  D* theirs = open(b);
  command(b, theirs, USR_NEXT);
  b.ui.answer(Answer::Yes, "Datensatz löschen?");
  command(b, theirs, USR_DEL);
  ASSERT_EQ(names().size(), 5u);

  // The next poll of the change notice shows the following record.
  a.platform.advanceMillis(12000);
  a.pollChangeNotice();
  EXPECT_EQ(mine->getText(D::kName), "Christ");
  EXPECT_EQ(mine->nRecord, 3);
  EXPECT_EQ(mine->list()->currentRecord(), 3);
  for (const auto& row : mine->list()->rows()) EXPECT_NE(row.record, 2);

  // Deleted without a notice: the next display moves on as well.
  auto other = b.open(members);
  ASSERT_TRUE(other->area()->goTo(3).isOk());
  ASSERT_TRUE(other->deleteCurrent("Mitglieds"));
  command(a, mine, USR_REFRESH, EditDialog::gotoParam(3));
  EXPECT_EQ(mine->getText(D::kName), "Dorn");
}

TEST_F(MemberTable, AChangeElsewhereIsShownAndEditingStartsFromTheStoredRecord) {
  D* mine = open(a);
  auto other = b.open(members);
  ASSERT_TRUE(other->changeCurrent("Mitglieds", [](xbase::WorkArea& w) { return w.putText("VNAME", "Annette"); }));
  // Editing starts from the stored record, not from the one shown earlier:
  // saving the town must not bring back the old first name.
  command(a, mine, USR_EDIT);
  EXPECT_EQ(mine->getText(D::kVname), "Annette");
  mine->userSetText(D::kOrt, "Pulheim");
  a.ui.answer(Answer::Yes);
  command(a, mine, USR_SAVE);
  EXPECT_EQ(test::storedTexts(members, "VNAME")[0], "Annette");
  EXPECT_EQ(test::storedTexts(members, "ORT")[0], "Pulheim");

  // A change announced by another workstation is shown at the next poll.
  D* theirs = open(b);
  command(b, theirs, USR_EDIT);
  theirs->userSetText(D::kName, "Adler-Wolf");
  b.ui.answer(Answer::Yes);
  command(b, theirs, USR_SAVE);
  a.pollChangeNotice();
  EXPECT_EQ(mine->getText(D::kName), "Adler-Wolf");
  EXPECT_EQ(mine->list()->rows()[0].cells[1], "Adler-Wolf");
}

TEST_F(MemberTable, ASaveWhoseLockWasLostStaysInEditWithTheEntries) {
  D* d = open(a);
  command(a, d, USR_EDIT);
  d->userSetText(D::kName, "Adler-Neu");
  d->userSetText(D::kOrt, "Brühl");
  // Another part of this program releases its opening of the table: the
  // area's locks go with it, and another clerk takes the record.
  auto again = a.open(members);
  again->release();
  auto other = b.open(members);
  ASSERT_TRUE(other->area()->lockRecord(1).isOk());

  a.ui.answer(Answer::Yes, "Änderungen speichern?");
  a.ui.expectMessage(frameworkText(206));
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'E');
  EXPECT_EQ(d->getText(D::kName), "Adler-Neu");
  EXPECT_EQ(d->getText(D::kOrt), "Brühl");
  EXPECT_EQ(names()[0], "Adler");
  EXPECT_EQ(test::storedTexts(members, "ORT")[0], "Köln");

  // Once the record is free again the same entries are saved.
  ASSERT_TRUE(other->area()->unlockAll().isOk());
  a.ui.answer(Answer::Yes, "Änderungen speichern?");
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(names()[0], "Adler-Neu");
  EXPECT_EQ(test::storedTexts(members, "ORT")[0], "Brühl");
}

TEST_F(MemberTable, AFailedAppendKeepsTheNewRecordAndItsEntries) {
  D* d = open(a);
  command(a, d, USR_NEW);
  d->userSetText(D::kMitgnr, "030000000007");
  d->userSetText(D::kName, "Gerber");
  a.platform.failWritesAfter(0);  // the disk is full
  a.ui.answer(Answer::Yes);
  a.ui.expectMessage("Kann Datensatz nicht an MITGL.DBF anhängen.");
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'N');
  EXPECT_EQ(d->getText(D::kName), "Gerber");
  a.platform.clearFaults();
  EXPECT_EQ(names().size(), 6u);

  a.ui.answer(Answer::Yes);
  command(a, d, USR_SAVE);
  EXPECT_EQ(d->mode(), 'A');
  EXPECT_EQ(names().back(), "Gerber");
  EXPECT_EQ(names().size(), 7u);
}

TEST_F(MemberTable, OrderSwitchAndGotoWithTheWholeRecordNumber) {
  D* d = open(a, false, false);
  command(a, d, USR_ORDER, 2);  // by name
  command(a, d, USR_BOTTOM);
  EXPECT_EQ(d->getText(D::kName), "Fuchs");
  command(a, d, USR_GOTO, EditDialog::gotoParam(4));
  EXPECT_EQ(d->getText(D::kName), "Dorn");
  command(a, d, USR_PREV);
  EXPECT_EQ(d->getText(D::kName), "Christ");
}

TEST_F(MemberTable, TheSearchFieldFindsAMemberOnceTheClerkStopsTyping) {
  D* d = open(a);
  (void)d->list()->setIndexOrder(2);
  d->seekControl(D::kSearch, [d](const std::string& text, int, int) { d->list()->seekKey(Value(text)); });
  d->userSetText(D::kSearch, "Do");
  a.platform.advanceMillis(130);
  a.deliver();
  EXPECT_EQ(d->getText(D::kName), "Adler");  // still typing
  for (int i = 0; i < 5; ++i) {
    a.platform.advanceMillis(65);
    a.deliver();
  }
  EXPECT_EQ(d->list()->currentRecord(), 4);
  EXPECT_EQ(d->getText(D::kName), "Dorn");
  // The list command and the context menu request.
  int lists = 0;
  d->setListCallback([&] { ++lists; });
  command(a, d, USR_LIST);
  EXPECT_EQ(lists, 1);
}

TEST(RecordNumbers, GotoReachesRecordsBeyondSixteenBits) {
  test::TempDir dir{"zevframework"};
  std::vector<test::Row> rows;
  for (int i = 1; i <= 70000; ++i) rows.push_back({{"NAME", xbase::FieldValue("Mitglied " + std::to_string(i))}});
  test::makeTable(dir / "MITGL.DBF", test::kMemberFields, rows);
  Workstation w{dir.path()};
  auto t = w.open(dir / "MITGL.DBF");
  D* d = w.app.open<D>(t, nullptr, true);
  for (bool noGrid : {false, true}) {
    SCOPED_TRACE(noGrid ? "without the list" : "with the list");
    int64_t record = noGrid ? 65537 : 69999;
    w.app.postMessage(d->hwnd(), WM_DLGACTION, USR_GOTO, EditDialog::gotoParam(record, noGrid));
    w.deliver();
    EXPECT_EQ(d->nRecord, record);
    EXPECT_EQ(d->getText(D::kName), "Mitglied " + std::to_string(record));
    if (!noGrid) EXPECT_EQ(d->list()->currentRecord(), record);
  }
}

TEST_F(MemberTable, LocalExecPutsTheRunsWorkAreaBack) {
  D* d = open(a, false, false);
  auto t = tables_.front();
  xbase::WorkArea* area = t->area();
  ASSERT_TRUE(area->setOrder(2).isOk());
  ASSERT_TRUE(area->goTo(5).isOk());
  // While the run waits, the clerk moves the dialog (the same work area).
  a.app.postMessage(d->hwnd(), WM_DLGACTION, USR_TOP, 0);
  a.app.localExec(area->number(), true);
  EXPECT_EQ(d->getText(D::kName), "Adler");
  EXPECT_EQ(area->recNo(), 5u);
  EXPECT_EQ(area->orderNumber(), 2);
}

}  // namespace
}  // namespace zev::fw
