// History entries of the "Listen" dialog: with "Daten für Historie
// speichern" and a usable event kind every listed member gets one HISTORIE
// entry (print date and value 0, or today and the fee when the
// registration-office fee was booked); otherwise nothing is written. And the
// shared writer's sort key: a later event sorts first under its member.
#include <gtest/gtest.h>

#include <map>

#include "common/HistoryEntries.h"
#include "common/HistoryFunctions.h"
#include "ListSession.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;

using Row = std::map<std::string, std::string>;

// The entries of HISTORIE in its main order (member, newest first).
std::vector<Row> historyRows(const fs::path& table) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  auto a = session.env().open(table, readOnly);
  EXPECT_TRUE(a.isOk()) << a.status().message();
  std::vector<Row> rows;
  if (!a.isOk() || !(*a)->setOrder("IMIHIST").isOk()) return rows;
  for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip()) {
    Row r;
    for (const char* f : {"MITGNR", "ID", "TYP", "BAUSTEIN", "ZEIT", "IDINDEX", "BEMERKUNG", "SB"}) {
      auto t = (*a)->getText(f);
      r[f] = t.isOk() ? *t : "<?>";
    }
    auto d = (*a)->getDate("EREIGNIS");
    r["EREIGNIS"] = d.isOk() ? d->toGerman() : "<?>";
    auto w = (*a)->getRaw("WERT");
    r["WERT"] = w.isOk() ? std::string(trim(*w)) : "<?>";
    rows.push_back(std::move(r));
  }
  return rows;
}

void addEventKind(ListSession& s, const std::string& id, const std::string& name, const std::string& aktiv) {
  appendRow(s.w.table("HPROFILE"), {{"ID", id}, {"FUNKTION", name}, {"AKTIV", aktiv}});
}

void tickHistory(ListSession& s, MemberListDialog& d, const std::string& id, const std::string& remark) {
  s.tick(d, MemberListDialog::kHistorie, true);
  d.userSetText(MemberListDialog::kHistorieId, id);
  d.userSetText(MemberListDialog::kHistorieText, remark);
}

TEST(ListHistory, MailingListWritesOneEntryPerListedMemberWithPrintDateAndRemark) {
  ListSession s(sessionMembers());
  addEventKind(s, "0007", "Mitgliederliste", "J");
  auto& d = s.open();
  EXPECT_FALSE(d.control(MemberListDialog::kHistorieId).enabled) << "the id waits for the box";
  s.choose(d, 1014);
  d.selection().setCondition("");
  tickHistory(s, d, "0007", "Rundmail Mieterfest");
  EXPECT_TRUE(d.control(MemberListDialog::kHistorieId).enabled);
  d.userSetText(MemberListDialog::kDruckDatum, "05.03.2026");
  fs::path file = s.out / "mail.csv";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, file.string());
  s.w.ui.expectMessage("Daten nach >" + file.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(d.lastResult().historyEntries, 2u);

  auto rows = historyRows(s.w.table("HISTORIE"));
  ASSERT_EQ(rows.size(), 2u) << "1000001 and 1000004 have an address; 1000003 left yesterday";
  EXPECT_EQ(rows[0]["MITGNR"], "1000001");
  EXPECT_EQ(rows[1]["MITGNR"], "1000004");
  for (auto& r : rows) {
    EXPECT_EQ(r["ID"], "0007");
    EXPECT_EQ(r["TYP"], "") << "written by a batch function";
    EXPECT_EQ(r["BAUSTEIN"], "");
    EXPECT_EQ(r["EREIGNIS"], "05.03.2026") << "the print date";
    EXPECT_EQ(r["ZEIT"], "09:00:00");
    EXPECT_EQ(r["IDINDEX"], "0.98715195453");
    EXPECT_EQ(r["WERT"], "0.00");
    EXPECT_EQ(r["BEMERKUNG"], "Rundmail Mieterfest");
    EXPECT_FALSE(r["SB"].empty()) << "the clerk";
  }
}

TEST(ListHistory, BookedRegistrationOfficeFeeIsTheEntrysValueOnTodaysDate) {
  ListSession s(sessionMembers());
  addEventKind(s, "EMA1", "EMA-Anfrage", "J");
  auto& d = s.open();
  s.choose(d, 1012);
  d.selection().setCondition("ORT = \"München\" .OR. MITGNR = \"1000001\"");
  s.tick(d, MemberListDialog::kMitAdresse2P, true);
  s.tick(d, MemberListDialog::kBuchen, true);
  d.userSetText(MemberListDialog::kGebuehrKz, "1");
  d.userSetText(MemberListDialog::kGebuehr, "5,50");
  d.userSetText(MemberListDialog::kBuchDatum, "02.03.2026");
  d.userSetText(MemberListDialog::kDruckDatum, "05.03.2026");
  tickHistory(s, d, "EMA1", "Anfrage Einwohnermeldeamt Größe");
  fs::path file = s.out / "ema.csv";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, file.string());
  s.w.ui.expectMessage("EMA-Daten auf >" + file.string() + "< gespeichert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());

  auto rows = historyRows(s.w.table("HISTORIE"));
  ASSERT_EQ(rows.size(), 2u) << "one entry per member, the second person's row included in its member's";
  EXPECT_EQ(rows[0]["MITGNR"], "1000001");
  EXPECT_EQ(rows[1]["MITGNR"], "1000002");
  for (auto& r : rows) {
    EXPECT_EQ(r["EREIGNIS"], "02.03.2026") << "a booked fee is dated today";
    EXPECT_EQ(r["WERT"], "5.50");
    EXPECT_EQ(r["BEMERKUNG"], "Anfrage Einwohnermeldeamt Größe");
    EXPECT_EQ(r["SB"], fieldOf(s.w.table("JOURNAL"), "SACHB", "MITGNR", r["MITGNR"])) << "the clerk who booked";
  }
  // The remark is stored in the tables' code page.
  EXPECT_NE(storedOf(s.w.table("HISTORIE"), "BEMERKUNG", "MITGNR", "1000001").find("Gr\x94\xe1" "e"),
            std::string::npos);
}

struct NoEntryCase {
  const char* what;
  const char* aktiv;    // the catalogue row's AKTIV ("-": no row)
  const char* typedId;  // 3085
  bool ticked;          // 3080
  bool countOnly;
  size_t entries;
};

class ListHistoryChoice : public ::testing::TestWithParam<NoEntryCase> {};

TEST_P(ListHistoryChoice, EntriesOnlyForATickedBoxAndAUsableEventKind) {
  const NoEntryCase& c = GetParam();
  ListSession s(sessionMembers());
  if (std::string(c.aktiv) != "-") addEventKind(s, "0007", "Mitgliederliste", c.aktiv);
  auto& d = s.open();
  s.choose(d, 1014);
  d.selection().setCondition("");
  if (c.ticked) tickHistory(s, d, c.typedId, "Liste");
  fs::path file = s.out / "mail.csv";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, file.string());
  if (c.countOnly) {
    s.w.ui.expectMessage("Zählen Mailing-Liste fertig.");
    s.click(d, MemberListDialog::kZaehlen);
  } else {
    s.w.ui.expectMessage("Daten nach >" + file.string() + "< exportiert.");
    s.click(d, MemberListDialog::kStart);
  }
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(historyRows(s.w.table("HISTORIE")).size(), c.entries) << c.what;
  EXPECT_EQ(d.lastResult().historyEntries, c.entries) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListHistoryChoice,
    ::testing::Values(NoEntryCase{"active kind", "J", "0007", true, false, 2},
                      NoEntryCase{"blank AKTIV counts as usable", " ", "0007", true, false, 2},
                      NoEntryCase{"inactive kind", "N", "0007", true, false, 0},
                      NoEntryCase{"unknown kind", "-", "0007", true, false, 0},
                      NoEntryCase{"a shorter id is not the kind", "J", "00", true, false, 0},
                      NoEntryCase{"box not ticked", "J", "0007", false, false, 0},
                      NoEntryCase{"counting lists nothing", "J", "0007", true, true, 0}));

TEST(HistoryWriter, LaterEventOfAMemberSortsFirstAndAMemberIsCollectedOnce) {
  ListSession s(sessionMembers());
  ScriptedUi ui;
  data::DataSession session(s.w.platform, ui);
  auto historie = data::SharedTable::open(session, s.w.table("HISTORIE").string());
  ASSERT_TRUE(historie && historie->lOK);
  ASSERT_TRUE(historie->setOrder("IMIHIST").isOk());
  common::AppFacts facts;
  facts.cSb = "KM";
  common::HistoryEntries first("0007", "erster März");
  first.add("1000001", "", Date::fromYmd(2026, 3, 1), Money());
  first.add("1000001", "", Date::fromYmd(2026, 3, 9), Money());  // collected once
  EXPECT_EQ(first.write(*historie, facts, DateTime{Date::fromYmd(2026, 3, 2), 10 * 3600, 0}), 1u);
  common::HistoryEntries second("0008", "zweiter März");
  second.add("1000001", "12", Date::fromYmd(2026, 3, 2), Money::fromCents(1250));
  EXPECT_EQ(second.write(*historie, facts, DateTime{Date::fromYmd(2026, 3, 2), 9 * 3600, 0}), 1u);
  historie->release();

  auto rows = historyRows(s.w.table("HISTORIE"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["EREIGNIS"], "02.03.2026") << "the later day first";
  EXPECT_EQ(rows[0]["BAUSTEIN"], "12");
  EXPECT_EQ(rows[0]["WERT"], "12.50");
  EXPECT_EQ(rows[0]["IDINDEX"], "0.98715210070");
  EXPECT_EQ(rows[0]["SB"], "KM");
  EXPECT_EQ(rows[1]["EREIGNIS"], "01.03.2026");
  EXPECT_EQ(rows[1]["ZEIT"], "10:00:00");
  // Within one day a later time gives a smaller key as well.
  EXPECT_LT(common::historySortKey(Date::fromYmd(2026, 3, 2), 11 * 3600),
            common::historySortKey(Date::fromYmd(2026, 3, 2), 10 * 3600));
  EXPECT_EQ(common::historySortKey(Date(), 0), "0.00000000000");
}

}  // namespace
}  // namespace zev::test
