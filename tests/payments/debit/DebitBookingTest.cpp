// After the bank took the file: the clerk books the slot, records a debit
// that came back, and books the returned debits with their fee.
#include <gtest/gtest.h>

#include "DebitFixture.h"
#include "payments/debit/DebitBooking.h"
#include "payments/sepa/PainFile.h"

namespace zev::test {
namespace {

using namespace payments::debit;

class DebitBookingTest : public DebitTest {
 protected:
  void addThreeMembers() {
    addDebitMember("1000001", eur(120), '4', 0, [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putMoney("OMAHNG", eur(5)));
      ZEV_EXPECT_OK(a.putLogical("MAHNEN", true));
      ZEV_EXPECT_OK(a.putDecimal("MAHNZAHL", Decimal::fromInt(2)));
    });
    addDebitMember("1000002", eur(240), '1');
    addDebitMember("1000003", eur(96), '4', 2);
    append("RECHTSCH", [](xbase::WorkArea& a) {
      ZEV_EXPECT_OK(a.putText("MITGNR", "1000002"));
      ZEV_EXPECT_OK(a.putMoney("PRM1", eur(48)));
      ZEV_EXPECT_OK(a.putMoney("OPRM1", eur(48)));
      ZEV_EXPECT_OK(a.putMoney("OPRM2", eur(12)));
    });
  }

  BookingRequest booking() {
    BookingRequest r;
    r.slot = "A";
    r.bookingDate = d(2026, 4, 3);
    r.clerk = "ab";
    r.text = debitBookingText(2, 2026);
    return r;
  }

  // What the member owes in all: open amounts and premiums.
  Money owed(const std::string& nr) {
    xbase::WorkArea& m = table("MITGLIED");
    seekMember(m, nr);
    Money sum;
    for (const char* f : {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OAUFNG", "OMAHNG", "ONACHG1", "ONACHG2", "OALLG"})
      sum += money(m, f);
    xbase::WorkArea& r = table("RECHTSCH");
    if (r.setOrder(1).isOk() && r.seek(xbase::SeekKey::ofText(nr)).valueOr(false))
      for (const char* f : {"OPRM1", "OPRM2", "OPRM3", "OPRM4"}) sum += money(r, f);
    return sum;
  }
  Money owedByAll() { return owed("1000001") + owed("1000002") + owed("1000003"); }

  Result<BookingResult> book(const BookingRequest& r) {
    auto t = tables();
    return bookDebits(t, ui, r);
  }
};

TEST_F(DebitBookingTest, BookingReducesTheOpenAmountsByExactlyTheFilesControlSum) {
  addThreeMembers();
  const Money before = owedByAll();
  const DebitRunResult run = createRun(request());
  ASSERT_TRUE(run.filesWritten) << run.message;
  payments::sepa::test::PainFile pain(run.files.files[0]);
  ASSERT_EQ(pain.problems(), "");
  const std::string ctrlSum = pain.text("string(//p:GrpHdr/p:CtrlSum)");
  // 60 + 5 dunning; 240 + 48 + 12 premiums; 48
  EXPECT_EQ(ctrlSum, "413.00");

  auto booked = book(booking());
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  EXPECT_EQ(booked->booked, 3);
  EXPECT_EQ(booked->message, "Buchungslauf fertig!");
  EXPECT_EQ(booked->total.toPlainString(), ctrlSum);
  EXPECT_EQ((before - owedByAll()).toPlainString(), ctrlSum);

  // The journal: one row per amount, paid by direct debit.
  const auto rows = journalOf("1000002");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].buchart, "01");
  EXPECT_EQ(rows[0].haben, eur(240));
  EXPECT_EQ(rows[0].zahlweg, "L");
  EXPECT_EQ(rows[0].butext, "LASTSCHR. 2/2026");
  EXPECT_EQ(rows[1].buchart, "10");
  EXPECT_EQ(rows[2].buchart, "11");
  EXPECT_EQ(rows[2].haben, eur(12));

  // The dunning state is cleared, the bank record booked, its mandate used.
  seekMember(table("MITGLIED"), "1000001");
  EXPECT_EQ(table("MITGLIED").getLogical("MAHNEN").valueOr(true), false);
  seekMember(table("MITGBANK"), "1000001");
  EXPECT_EQ(text(table("MITGBANK"), "KZLS"), "B");
  EXPECT_EQ(table("MITGBANK").getDecimal("SEQTYPE").valueOr(Decimal()).rescaled(0).units(), 1);

  // A second booking finds nothing left to book.
  auto again = book(booking());
  ASSERT_FALSE(again.isOk());
  EXPECT_EQ(again.status().message(), "Keine Lastschriften im Fach >A< zum Buchen.");
  EXPECT_EQ((before - owedByAll()).toPlainString(), ctrlSum);
}

TEST_F(DebitBookingTest, ASlotWithoutFileIsNeverBooked) {
  addThreeMembers();
  const Money before = owedByAll();
  struct Case {
    const char* name;
    std::function<void(DebitRunRequest&)> edit;
  };
  const Case cases[] = {
      {"Probelauf", [](DebitRunRequest& r) { r.testRun = true; }},
      {"ohne .xml", [](DebitRunRequest& r) { r.fileName = r.fileName.parent_path() / "DTAUS"; }},
  };
  for (const Case& c : cases) {
    auto r = request();
    c.edit(r);
    (void)createRun(r);
    auto booked = book(booking());
    ASSERT_FALSE(booked.isOk()) << c.name;
    EXPECT_NE(booked.status().message().find("können nicht gebucht werden"), std::string::npos) << c.name;
    EXPECT_EQ(owedByAll(), before) << c.name;
    EXPECT_TRUE(journalOf("1000001").empty()) << c.name;
  }
}

TEST_F(DebitBookingTest, AReturnedDebitRestoresTheAmountsAndChargesItsFee) {
  addThreeMembers();
  const DebitRunResult run = createRun(request());
  ASSERT_TRUE(run.filesWritten);
  ASSERT_TRUE(book(booking()).isOk());
  const Money afterBooking = owed("1000001");

  auto t = tables();
  // Recording: only the digits 1 and 2, only a booked debit of the slot.
  ReturnedDebit bad{"", "A", "12", "1000001", '3', eur(3.5), "01", 'S', "17"};
  EXPECT_EQ(recordReturnedDebit(t, bad).status().message(), "Es sind nur die Ziffern 1,2 erlaubt");
  ReturnedDebit unknown{"", "A", "12", "1000009", '1', eur(3.5), "01", 'S', "17"};
  EXPECT_EQ(recordReturnedDebit(t, unknown).status().message(),
            "Keine Lastschrift für Mitgl.Nr. 1000009 im Fach >A< vorhanden.");

  ReturnedDebit returned{"", "A", "12", "1000001", '1', eur(3.5), "01", 'S', "17"};
  auto appended = recordReturnedDebit(t, returned);
  ASSERT_TRUE(appended.isOk()) << appended.status().message();
  EXPECT_TRUE(*appended);
  EXPECT_FALSE(*recordReturnedDebit(t, returned));  // the same member again: updated

  BookingRequest r = booking();
  r.text = "RÜCK-LS 2/2026";
  r.statementNumber = "17";
  auto booked = bookReturnedDebits(t, ui, r);
  ASSERT_TRUE(booked.isOk()) << booked.status().message();
  EXPECT_EQ(booked->booked, 1);
  EXPECT_EQ(booked->message, "Buchungslauf Rücklastschriften fertig !");
  // The 65.00 debited are open again, and the fee on top.
  EXPECT_EQ(owed("1000001"), afterBooking + eur(65) + eur(3.5));
  seekMember(table("MITGLIED"), "1000001");
  EXPECT_EQ(money(table("MITGLIED"), "ONACHG1"), eur(3.5));
  EXPECT_EQ(text(table("MITGLIED"), "NFKZ1"), "01");
  EXPECT_FALSE(table("MITGLIED").getLogical("LASTS").valueOr(true));
  seekMember(table("MITGBANK"), "1000001");
  EXPECT_EQ(text(table("MITGBANK"), "ZAHLRYMS"), "0");
  EXPECT_EQ(text(table("MITGBANK"), "KZLS"), "R");

  const auto rows = journalOf("1000001");
  ASSERT_EQ(rows.size(), 5u);  // two debited amounts, two returned, the fee
  EXPECT_EQ(rows[2].haben, eur(-60));
  EXPECT_EQ(rows[2].butext, "RÜCK-LS 2/2026 - 17");
  EXPECT_EQ(rows[4].buchart, "03");
  EXPECT_EQ(rows[4].soll, eur(3.5));
  EXPECT_EQ(rows[4].butext, "RÜCKLASTGEBÜHR");

  // Booked once only.
  auto again = bookReturnedDebits(t, ui, r);
  ASSERT_TRUE(again.isOk());
  EXPECT_EQ(again->booked, 0);
  EXPECT_EQ(journalOf("1000001").size(), 5u);
}

}  // namespace
}  // namespace zev::test
