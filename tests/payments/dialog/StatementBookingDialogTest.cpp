// The treasurer at "Buchen mit MT940 Format": names the bank's statement
// file, imports it, sees each credit with its member, books the marked rows,
// assigns the rest by hand and finds the statement refused the second time.
#include <gtest/gtest.h>

#include <fstream>

#include "PaymentDialogFixture.h"
#include "framework/BrowseGrid.h"
#include "payments/dialog/StatementBookingDialog.h"

namespace zev::test {
namespace {

using D = payments::StatementBookingDialog;

std::string entry(const std::string& amount, const std::string& purpose, const std::string& payer,
                  const std::string& iban) {
  return ":61:2603020302C" + amount + "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20SVWZ+" + purpose +
         "\r\n?30COBADEFFXXX?31" + iban + "\r\n?32" + payer + "\r\n";
}

std::string statementText(const std::string& number) {
  return ":20:STARTUMS\r\n:25:37040044/0532013000\r\n:28C:" + number + "\r\n:60F:C260301EUR0,00\r\n" +
         entry("60,00", "1000001 Beitrag 2026", "Jürgen Müller", "DE12500105170648489890") +
         entry("48,00", "Beitrag", "A. u. B. Schmidt", "DE44500105175407324931") +
         ":62F:C260302EUR108,00\r\n-\r\n";
}

class StatementBooking : public PaymentDialogs {
 protected:
  void SetUp() override {
    addMember("1000001", "Müller", "Jürgen", {{"OBTRG", "60.00"}});
    addMember("1000002", "Schmidt", "Anna", {{"OBTRG", "48.00"}});
    appendTyped(w.table("TABELLE"),
                {{"TYP", "ZWEG"}, {"TABNR", "U"}, {"TABTEXT", "Girokonto"}, {"TABZUSATZ", "0532013000"}});
    start();
  }
  D* open() {
    w.app().openFunction(app::cmd::kBookStatement);
    deliver();
    return dialogNamed<D>("MT940_BUCHEN");
  }
  std::filesystem::path writeStatement(const std::string& name, const std::string& number) {
    const auto file = w.dir.path() / name;
    std::ofstream(file, std::ios::binary) << statementText(number);
    return file;
  }
};

TEST_F(StatementBooking, ImportBookAssignByHandAndTheSecondImportIsRefused) {
  D* d = open();
  ASSERT_NE(d, nullptr);

  // A pattern is no file name.
  w.ui.expectMessage("Bitte Dateiname vollständig eingeben.");
  type(d, D::kFile, (w.dir.path() / "*.STA").string());
  d->userClick(D::kImport);
  deliver();

  const auto file = writeStatement("auszug.sta", "00012/001");
  type(d, D::kFile, file.string());
  w.ui.expectMessage("2 MT940-Datensätze importiert.");
  d->userClick(D::kImport);
  deliver();
  EXPECT_EQ(d->lastImport().matched, 1);
  auto mt940 = d->statementRows();
  ASSERT_EQ(mt940.size(), 2u);
  EXPECT_EQ(mt940[0].memberNumber, "1000001");
  EXPECT_EQ(mt940[0].rule, 'a');
  EXPECT_EQ(mt940[1].memberNumber, "???");

  // "Alles markieren" and "Buchen": Jürgen Müller's 60,00 are booked, the
  // unknown payer is named in the protocol.
  d->userClick(D::kSelectAll);
  deliver();
  EXPECT_EQ(d->getText(D::kMarked), "markierte Buchungssätze: 2");
  w.ui.expectMessage("1 Datensätze gebucht.");
  d->userClick(D::kBook);
  deliver();
  EXPECT_EQ(d->lastBooking().booked, 1);
  EXPECT_EQ(row("MITGLIED", "1000001")["OBTRG"], "0.00");
  ASSERT_EQ(rows("JOURNAL", "1000001").size(), 1u);
  EXPECT_EQ(rows("JOURNAL", "1000001")[0]["ZAHLWEG"], "U");
  auto protocol = readTable(w.table("MTKONTR"));
  ASSERT_FALSE(protocol.empty());
  EXPECT_EQ(protocol.front()["ZEILE01"], "Buchungsprotokoll MT940-Verfahren, durchgeführt am 02.03.2026");

  // The second row by hand: marked alone, member number typed, "Zuordnen".
  fw::BrowseGrid* grid = d->browse(D::kGrid);
  ASSERT_NE(grid, nullptr);
  grid->selectNone();
  grid->userClick(1, true);
  EXPECT_EQ(grid->selectedRecords(), std::vector<int64_t>{2});
  type(d, D::kMember, "1000002");
  d->userClick(D::kAssign);
  deliver();
  mt940 = d->statementRows();
  ASSERT_EQ(mt940.size(), 2u);
  EXPECT_EQ(mt940[1].memberNumber, "1000002");
  EXPECT_EQ(mt940[1].rule, 'H');
  auto remembered = readTable(w.table("ZAHLERKT"));
  ASSERT_EQ(remembered.size(), 1u);
  EXPECT_EQ(remembered[0]["IBAN"], "DE44500105175407324931");

  // The same statement again, under another name: nothing is imported twice.
  const auto copy = writeStatement("kopie.sta", "00012/001");
  type(d, D::kFile, copy.string());
  w.ui.expectMessage("bereits importiert");
  d->userClick(D::kImport);
  deliver();
  EXPECT_EQ(d->lastImport().imported, 0);

  d->userClick(D::kClose);
  deliver();
  EXPECT_EQ(dialogNamed<D>("MT940_BUCHEN"), nullptr);
}

}  // namespace
}  // namespace zev::test
