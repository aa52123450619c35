// The rows of the lists as the clerk gets them from the "Listen" dialog:
// every row carries its own member's bank, insurance and second-person data
// in every list type, with and without a condition; members picked one per
// line in the memo edit are all listed.
#include <gtest/gtest.h>

#include <map>

#include "ListSession.h"
#include "base/CodePage.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;
using Answer = fw::Answer;

// The session's members, some with second persons, bank data and insurance
// in every combination, so that a table left on another member shows.
std::vector<Member> relatedMembers() {
  auto members = sessionMembers();
  members[0].iban = "DE02120300000000202051";  // 1000001: bank and insurance, no second person
  members[0].bank = "Sparkasse Köln";
  members[1].iban = "DE02500105170137075030";  // 1000002: bank and second person, no insurance
  members[1].bank = "Stadtsparkasse München";
  Member g;  // second person and insurance, no bank
  g.nr = "1000007"; g.name = "Albers"; g.vname = "Anna"; g.strasse = "Ringstraße 3"; g.plz = "50667"; g.ort = "Köln";
  g.eintr = Date::fromYmd(2015, 6, 1); g.rsvstr = g.strasse; g.rsvplz = g.plz; g.rsvort = g.ort;
  g.name2 = "Albers"; g.vname2 = "Bernd"; g.strasse2 = g.strasse; g.plz2 = g.plz; g.ort2 = g.ort;
  members.push_back(g);
  Member h;  // second person and bank, no insurance
  h.nr = "1000008"; h.name = "Zander"; h.vname = "Paula"; h.strasse = "Gartenweg 1"; h.plz = "50668"; h.ort = "Köln";
  h.iban = "DE89370400440532013000"; h.bank = "Commerzbank";
  h.name2 = "Abel"; h.vname2 = "Carl"; h.strasse2 = h.strasse; h.plz2 = h.plz; h.ort2 = h.ort;
  members.push_back(h);
  return members;
}

struct Row {
  std::string iban, rseintr, name2;
};

// The work table's rows by member number, as stored.
std::map<std::string, Row> rowsOf(const fs::path& table) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  std::map<std::string, Row> rows;
  auto a = session.env().open(table, readOnly);
  EXPECT_TRUE(a.isOk()) << table;
  if (!a.isOk()) return rows;
  auto raw = [&](const char* f) {
    auto r = (*a)->getRaw(f);
    return r.isOk() ? std::string(trim(*r)) : std::string();
  };
  for (Status st = (*a)->goTop(); st.isOk() && !(*a)->eof(); st = (*a)->skip())
    rows[raw("MITGNR")] = {raw("IBAN"), raw("RSEINTR"), raw("NAME2")};
  return rows;
}

TEST(ListRows, EveryRowCarriesItsOwnMembersBankInsuranceAndSecondPersonInEveryListType) {
  auto members = relatedMembers();
  std::map<std::string, const Member*> byNr;
  for (const auto& m : members) byNr[m.nr] = &m;
  ListSession s(members);
  auto& d = s.open();
  s.tick(d, MemberListDialog::kKonto, true);
  s.tick(d, MemberListDialog::kPerson2, true);
  s.tick(d, MemberListDialog::kEnde, false);
  s.tick(d, MemberListDialog::kExport, true);
  struct Case {
    int radio;
    const char* condition;
    size_t rows;
  } cases[] = {
      {1011, "", 8},         {1011, "ORT = \"Köln\"", 6},   {1017, "", 3},
      {1017, "MIPERSON->PLZ2 > \"0\"", 3}, {1012, "", 8},             {1013, "", 3},
      {1014, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radio) + " " + c.condition);
    s.choose(d, c.radio);
    d.selection().setCondition(c.condition);
    fs::path pdf = s.out / ("rows" + std::to_string(c.radio) + ".pdf");
    d.userSetText(MemberListDialog::kDatei, pdf.string());
    s.w.ui.answer(Answer::Ok, "Daten werden nach >");
    s.click(d, MemberListDialog::kStart);
    ASSERT_TRUE(d.lastResult().ok());
    auto rows = rowsOf(d.lastResult().workTable);
    ASSERT_EQ(s.waitReport(d), 0);
    EXPECT_EQ(rows.size(), c.rows);
    for (const auto& [nr, row] : rows) {
      ASSERT_TRUE(byNr.count(nr)) << nr;
      const Member& m = *byNr[nr];
      EXPECT_EQ(row.iban, m.iban) << nr;
      EXPECT_EQ(row.rseintr, m.eintr.isEmpty() ? "" : m.eintr.toDtos()) << nr;
      // The second-person list's rows hold the second person in the main fields.
      if (c.radio != 1017) {
        EXPECT_EQ(row.name2, utf8ToCp850(m.name2)) << nr;
      }
    }
  }
}

TEST(ListRows, MembersPickedOnePerLineInTheMemoEditAreAllListed) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  s.tick(d, MemberListDialog::kEnde, false);
  s.choose(d, MemberListDialog::kEinzeln);
  // The memo edit hands its lines over with CR LF.
  d.userSetText(MemberListDialog::kNummern, "1000002\r\n1000003\r\n1000004");
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 3);
  EXPECT_EQ(d.lastResult().counters.read, 3);
}

}  // namespace
}  // namespace zev::test
