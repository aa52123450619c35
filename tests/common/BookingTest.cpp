// The booking row of the member journal as a treasurer's session writes it:
// dues debits, payments, fees, the clerk stamp, the mandant, the descending
// date key, the text in the table's code page, and a journal another
// workstation holds locked.
#include <gtest/gtest.h>

#include <functional>

#include "common/BookingFunctions.h"
#include "data/JournalAppend.h"
#include "support/LiveRecords.h"
#include "SharedTablesFixture.h"

namespace zev::common {
namespace {

using test::SharedTablesTest;

struct JournalRow {
  std::string mitgnr, buchart, zahlweg, butext, sachb, mdt, ifeld, renr;
  Money soll, haben;
  Date budat;
};

JournalRow readRow(xbase::WorkArea& j, uint32_t recNo) {
  EXPECT_TRUE(j.goTo(recNo).isOk());
  auto text = [&](const char* f) { return j.getText(f).valueOr("<Fehler>"); };
  return {text("MITGNR"), text("BUCHART"), text("ZAHLWEG"), text("BUTEXT"), text("SACHB"),
          text("MDT"),    text("IFELD"),   text("RENR"),    j.getMoney("SOLL").valueOr(Money::fromCents(-1)),
          j.getMoney("HABEN").valueOr(Money::fromCents(-1)), j.getDate("BUDAT").valueOr(Date())};
}

class Booking : public SharedTablesTest {};

TEST_F(Booking, DebitsAreNegativeSollAndCreditsPositiveHabenWithTheirRoute) {
  struct Case {
    const char* what;
    const char* buchart;
    int64_t cents;
    const char* route;  // BookingOptions::cZahlweg
    int64_t soll, haben;
    const char* zahlweg;
  } cases[] = {
      {"Beitrag gebucht", "01", 1250, "", -1250, 0, ""},
      {"Gutschrift", "01", -1250, "", 0, 1250, "K"},
      {"Aufnahmegebühr", "02", 1000, "", -1000, 0, ""},
      {"Zahlung per Lastschrift", "01", -7200, "L", 0, 7200, "L"},
      {"Mahngebühr", "05", 150, "", -150, 0, ""},
      {"Prämie", "10", 3000, "", -3000, 0, ""},
      {"ein Soll bekommt nie einen Zahlweg", "03", 300, "L", -300, 0, ""},
  };
  xbase::WorkArea& j = table("JOURNAL");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BookingOptions o;
    o.cZahlweg = c.route;
    auto rec = bookToJournal(ui, facts, j, "1000042", c.buchart, Money::fromCents(c.cents), Date::fromYmd(2026, 3, 2),
                      "Beitrag 2026", o);
    ZEV_ASSERT_OK(rec);
    ASSERT_GT(*rec, 0u);
    JournalRow row = readRow(j, *rec);
    EXPECT_EQ(row.mitgnr, "1000042");
    EXPECT_EQ(row.buchart, c.buchart);
    EXPECT_EQ(row.soll, Money::fromCents(c.soll));
    EXPECT_EQ(row.haben, Money::fromCents(c.haben));
    EXPECT_EQ(row.zahlweg, c.zahlweg);
    EXPECT_EQ(row.budat, Date::fromYmd(2026, 3, 2));
    EXPECT_FALSE(j.isLocked(*rec)) << "the new row is unlocked after writing";
  }
  EXPECT_TRUE(ui.events().empty());
}

TEST_F(Booking, AZeroAmountWritesNothing) {
  xbase::WorkArea& j = table("JOURNAL");
  auto rec = bookToJournal(ui, facts, j, "1000042", "01", Money(), Date::fromYmd(2026, 3, 2), "Beitrag 2026");
  ZEV_ASSERT_OK(rec);
  EXPECT_EQ(*rec, 0u);
  EXPECT_EQ(*j.lastRec(), 0u);
}

TEST_F(Booking, TheDescendingDateKeySortsTheNewestBookingFirst) {
  xbase::WorkArea& j = table("JOURNAL");
  ZEV_ASSERT_OK(bookToJournal(ui, facts, j, "1000042", "01", Money::fromCents(7200), Date::fromYmd(2024, 3, 1), "alt"));
  ZEV_ASSERT_OK(bookToJournal(ui, facts, j, "1000042", "01", Money::fromCents(-7200), Date::fromYmd(2026, 2, 15), "neu"));
  EXPECT_EQ(readRow(j, 1).ifeld, "0.4940637988");
  // Order IMIJOURN (MITGNR + IFELD) lists the member's latest booking first.
  ZEV_ASSERT_OK(j.setOrder("IMIJOURN"));
  ZEV_ASSERT_OK(j.goTop());
  EXPECT_EQ(*j.getText("BUTEXT"), "neu");
  ZEV_ASSERT_OK(j.skip(1));
  EXPECT_EQ(*j.getText("BUTEXT"), "alt");
}

TEST_F(Booking, TheTextIsStoredInTheTablesCodePage) {
  xbase::WorkArea& j = table("JOURNAL");
  auto rec = bookToJournal(ui, facts, j, "1000042", "04", Money::fromCents(1000), Date::fromYmd(2026, 3, 2), "Rücklastgebühr");
  ZEV_ASSERT_OK(rec);
  std::string raw = *j.getRaw("BUTEXT");
  EXPECT_EQ(raw.substr(0, 14), "R\x81" "cklastgeb\x81hr");
  EXPECT_EQ(readRow(j, *rec).butext, "Rücklastgebühr");
}

TEST_F(Booking, TheClerkStampFollowsTheClerkCodeSetting) {
  struct Case {
    bool shortCodes;
    const char* userid;
    const char* expected;
  } cases[] = {
      {true, "mueller", "MU"},
      {false, "  mueller  ", "mueller"},
  };
  xbase::WorkArea& j = table("JOURNAL");
  for (const auto& c : cases) {
    facts.lSachbKurz = c.shortCodes;
    facts.cUserid = c.userid;
    auto rec = bookToJournal(ui, facts, j, "1000042", "01", Money::fromCents(100), Date::fromYmd(2026, 3, 2), "x");
    ZEV_ASSERT_OK(rec);
    EXPECT_EQ(readRow(j, *rec).sachb, c.expected);
  }
}

TEST_F(Booking, TheMandantIsTheMembersFirstCharacterWhenThatIsAMandantCode) {
  struct Case {
    std::vector<std::string> mandants;
    const char* mitgnr;
    const char* expected;
  } cases[] = {
      {{""}, "1000042", ""},            // one association without mandants
      {{"1", "2"}, "1000042", "1"},
      {{"1", "2"}, "2000007", "2"},
      {{"1", "2"}, "3000001", ""},      // a range that is no mandant
      {{"1"}, "1000042", "1"},          // one mandant with a code: its rows carry it as well
  };
  xbase::WorkArea& j = table("JOURNAL");
  for (const auto& c : cases) {
    facts.cMDT = c.mandants;
    auto rec = bookToJournal(ui, facts, j, c.mitgnr, "01", Money::fromCents(100), Date::fromYmd(2026, 3, 2), "x");
    ZEV_ASSERT_OK(rec);
    EXPECT_EQ(readRow(j, *rec).mdt, c.expected) << c.mitgnr;
  }
}

TEST_F(Booking, TheInvoiceNumberIsWrittenWhenGiven) {
  xbase::WorkArea& j = table("JOURNAL");
  BookingOptions o;
  o.cReNr = "R000123";
  auto rec = bookToJournal(ui, facts, j, "1000042", "09", Money::fromCents(2500), Date::fromYmd(2026, 3, 2), "Rechnung", o);
  ZEV_ASSERT_OK(rec);
  EXPECT_EQ(readRow(j, *rec).renr, "R000123");
  auto plain = bookToJournal(ui, facts, j, "1000042", "09", Money::fromCents(2500), Date::fromYmd(2026, 3, 2), "ohne");
  EXPECT_EQ(readRow(j, *plain).renr, "");
}

TEST_F(Booking, ARefusedBookingLeavesNothingInTheJournal) {
  struct Case {
    const char* what;
    const char* mitgnr;
    const char* buchart;
    int64_t cents;
    Date date;
  } cases[] = {
      {"one-digit kind", "1000042", "1", 100, Date::fromYmd(2026, 3, 2)},
      {"letters as kind", "1000042", "A1", 100, Date::fromYmd(2026, 3, 2)},
      {"no date", "1000042", "01", 100, Date()},
      {"no member", "   ", "01", 100, Date::fromYmd(2026, 3, 2)},
      {"debit too large for SOLL", "1000042", "01", 100000000, Date::fromYmd(2026, 3, 2)},
      {"credit too large for HABEN", "1000042", "01", -100000000000, Date::fromYmd(2026, 3, 2)},
  };
  xbase::WorkArea& j = table("JOURNAL");
  for (const auto& c : cases) {
    auto rec = bookToJournal(ui, facts, j, c.mitgnr, c.buchart, Money::fromCents(c.cents), c.date, "x");
    ASSERT_FALSE(rec.isOk()) << c.what;
    EXPECT_EQ(rec.status().code(), StatusCode::InvalidArgument) << c.what;
  }
  EXPECT_EQ(*j.lastRec(), 0u);
}

// The person at the other workstation holds the whole journal locked.
class LockedJournal : public Booking {
 protected:
  void lockJournalElsewhere() {
    auto t = data::SharedTable::open(other, (dir.path() / "JOURNAL.DBF").string());
    ASSERT_TRUE(t->lOK);
    otherJournal = t;
    ZEV_ASSERT_OK(t->area()->lockFile());
  }

  // A scripted person who can do something (at the other desk) while a
  // message box is open.
  class Person : public test::ScriptedUi {
   public:
    std::function<void()> whileAsked;
    Answer messageBox(const MessageRequest& r) override {
      if (whileAsked) whileAsked();
      return ScriptedUi::messageBox(r);
    }
  };

  Person person;
  test::ScriptedUi otherUi;
  data::DataSession other{platform, otherUi};
  data::SharedTable::Ptr otherJournal;
};

TEST_F(LockedJournal, RetriedThreeTimesThenReportedAndNothingBooked) {
  xbase::WorkArea& j = table("JOURNAL");
  lockJournalElsewhere();
  person.answer(Answer::Retry, "Kann Datensatz nicht an JOURNAL.DBF anhängen.")
      .answer(Answer::Retry, "Kann Datensatz nicht an JOURNAL.DBF anhängen.")
      .answer(Answer::Retry, "Kann Datensatz nicht an JOURNAL.DBF anhängen.")
      .expectMessage("Mehr als 3 Versuche !");
  auto rec = bookToJournal(person, facts, j, "1000042", "01", Money::fromCents(7200), Date::fromYmd(2026, 3, 2), "x");
  ASSERT_FALSE(rec.isOk());
  EXPECT_EQ(rec.status().code(), StatusCode::Cancelled);
  EXPECT_EQ(person.events()[0].title, "Netzfehler");
  EXPECT_EQ(person.events()[3].title, "Abbruch");
  EXPECT_EQ(*j.lastRec(), 0u);
}

TEST_F(LockedJournal, CancelStopsAtTheFirstQuestion) {
  xbase::WorkArea& j = table("JOURNAL");
  lockJournalElsewhere();
  person.answer(Answer::Cancel, "Kann Datensatz nicht an JOURNAL.DBF anhängen.");
  auto rec = bookToJournal(person, facts, j, "1000042", "01", Money::fromCents(7200), Date::fromYmd(2026, 3, 2), "x");
  EXPECT_EQ(rec.status().code(), StatusCode::Cancelled);
  EXPECT_EQ(*j.lastRec(), 0u);
}

TEST_F(LockedJournal, ALockReleasedWhileThePersonIsAskedLetsTheRetryBook) {
  xbase::WorkArea& j = table("JOURNAL");
  lockJournalElsewhere();
  person.whileAsked = [&] { ASSERT_TRUE(otherJournal->area()->unlockAll().isOk()); };
  person.answer(Answer::Retry, "Kann Datensatz nicht an JOURNAL.DBF anhängen.");
  auto rec = bookToJournal(person, facts, j, "1000042", "01", Money::fromCents(7200), Date::fromYmd(2026, 3, 2), "x");
  ZEV_ASSERT_OK(rec);
  EXPECT_EQ(*rec, 1u);
  EXPECT_EQ(readRow(j, 1).soll, Money::fromCents(-7200));
}

TEST_F(Booking, ABookingThatCannotBeWrittenNamesTheRowItCouldNotTakeBack) {
  // What adding a blank row to the journal writes, tried on a copy.
  for (const char* ext : {".DBF", ".CDX"})
    if (std::filesystem::exists(dir.path() / ("JOURNAL" + std::string(ext))))
      std::filesystem::copy_file(dir.path() / ("JOURNAL" + std::string(ext)), dir.path() / ("JPROBE" + std::string(ext)));
  xbase::WorkArea& probe = table("JPROBE");
  int64_t appendBytes = 0;
  for (;; ++appendBytes) {
    ASSERT_LT(appendBytes, 1 << 16);
    platform.failWritesAfter(appendBytes);
    const bool added = probe.appendBlank().isOk();
    platform.clearFaults();
    if (added) break;
  }
  xbase::WorkArea& j = table("JOURNAL");

  // The disk fills ever later after the row was added: the booking fails;
  // where not even the deletion mark of its row can be written, the row is
  // left in the journal and the message names it.
  std::vector<std::string> told;
  bool rowLeft = false;
  for (int64_t budget = appendBytes; budget < appendBytes + 4096; budget += 4) {
    platform.failWritesAfter(budget);
    auto rec = bookToJournal(ui, facts, j, "1000042", "01", Money::fromCents(7200), Date::fromYmd(2026, 3, 2),
                             "Beitrag 2026");
    platform.clearFaults();
    if (rec.isOk()) break;
    told.push_back(rec.status().message());
    for (const auto& [recNo, mitgnr] : test::liveRecords(dir.path() / "JOURNAL.DBF", "MITGNR")) {
      const std::string named = "Der unvollständige Datensatz " + std::to_string(recNo) + " in ";
      bool namedOnce = false;
      for (const std::string& t : told) namedOnce = namedOnce || t.find(named) != std::string::npos;
      EXPECT_TRUE(namedOnce) << "journal row " << recNo << " (\"" << mitgnr << "\") is live but the booking said only: "
                             << told.back();
      rowLeft = rowLeft || namedOnce;
    }
    ZEV_EXPECT_OK(j.flush());  // a pending deletion mark reaches the file now
  }
  EXPECT_TRUE(rowLeft) << "no budget left a row behind: the case is not reached";
}

}  // namespace
}  // namespace zev::common
