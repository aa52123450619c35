// The MT940 sample files of other banking projects, read and compared field
// by field with the listing an independent banking library (aqbanking) made
// of each (tests/fixtures/mt940/*.expected.txt).
//
// Dates, amounts with their sign, transaction keys, IBANs, BICs, mandate
// references and booking texts must agree exactly. Where our reading
// deliberately differs, the rule below says why:
//  - Blanks. Banks wrap ":86:" at 65 characters and cut subfields at 27.
//    We join a full line or piece directly and put back the blank a
//    shorter one lost; aqbanking glues or spaces them differently, and we
//    collapse runs of blanks in names. Names and texts are therefore
//    compared without blanks; the table OurReading shows our exact texts.
//  - A reference runs to the end of its subfield. aqbanking lets the last
//    reference (EREF+, KREF+) run on into the bank's message that follows
//    in a new subfield ("MTLG:…"), which leaves its purpose empty; for us
//    that message is the purpose.
//  - Free text. For a ":86:" without subfields aqbanking puts the ":61:"
//    supplementary line before the text; we keep it apart
//    (supplementaryDetails), so the comparison joins them.
//  - A ":86:" with a blank before its code (the Polish statement of
//    cmxl_mt940.sta) is free text to aqbanking; we read its subfields.
#include <gtest/gtest.h>

#include <fstream>

#include "StatementTestSupport.h"
#include "base/StringUtil.h"

namespace zev::payments::statements::test {
namespace {

// One line of the reference listing.
struct Listing {
  std::string booking, value, amount, name, iban, bic, eref, mref, key, text, purpose;
};

std::vector<Listing> readListing(const std::string& rel) {
  std::vector<Listing> out;
  std::ifstream in(fixturePath(rel));
  std::string line;
  while (std::getline(in, line)) {
    auto f = zev::split(line, '|');
    f.resize(11);
    out.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]});
  }
  return out;
}

// The signed amount as the listing writes it: "-204.88".
std::string listingAmount(const StatementEntry& e) { return e.signedAmount().toPlainString(); }

struct FixtureCase {
  const char* file;
  size_t statements;
  size_t entries;
  const char* encoding;
};

class Mt940Fixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Mt940Fixture, AgreesWithTheReferenceListing) {
  const FixtureCase& c = GetParam();
  const std::string rel = std::string("mt940/") + c.file;
  auto file = parseText(fixtureBytes(rel), c.file);
  ZEV_ASSERT_OK(file);
  EXPECT_EQ(file->statements.size(), c.statements);
  EXPECT_EQ(file->encoding, c.encoding);
  auto entries = allEntries(*file);
  auto listing = readListing(rel + ".expected.txt");
  ASSERT_EQ(entries.size(), c.entries);
  ASSERT_EQ(listing.size(), entries.size());

  for (size_t i = 0; i < entries.size(); ++i) {
    const StatementEntry& e = entries[i];
    const Listing& aq = listing[i];
    SCOPED_TRACE(std::string(c.file) + ", Umsatz " + std::to_string(i + 1) + " (Zeile " + std::to_string(e.line) + ")");
    EXPECT_EQ(german(e.bookingDate), aq.booking);
    EXPECT_EQ(german(e.valueDate), aq.value);
    EXPECT_EQ(listingAmount(e), aq.amount);
    EXPECT_EQ(e.swiftCode.substr(1), aq.key);
    const bool freeTextToAqbanking = aq.purpose.find("?00") != std::string::npos;
    if (freeTextToAqbanking) {
      // Read as subfields by us: the listing holds our texts inside its free text.
      ASSERT_FALSE(e.remittanceLines.empty());
      EXPECT_NE(aq.purpose.find(e.transactionCode + "?00"), std::string::npos);
      EXPECT_NE(blankless(aq.purpose).find(blankless(e.remittanceLines.front())), std::string::npos);
      continue;
    }
    EXPECT_EQ(blankless(e.counterpartyName), blankless(aq.name));
    EXPECT_EQ(e.counterpartyAccount.iban, aq.iban);
    EXPECT_EQ(e.counterpartyAccount.bic, aq.bic);
    EXPECT_EQ(e.mandateReference, aq.mref);
    EXPECT_EQ(e.bookingText, aq.text);

    std::string purpose = e.purpose;
    if (e.transactionCode.empty() && !e.supplementaryDetails.empty())
      purpose = e.supplementaryDetails + " " + purpose;
    bool same = blankless(e.endToEndId) == blankless(aq.eref) && blankless(purpose) == blankless(aq.purpose);
    // The bank's message after the last reference: our purpose, the run-on
    // of aqbanking's reference.
    bool referenceEndsWithItsSubfield =
        aq.purpose.empty() && !e.purpose.empty() &&
        blankless(e.remittanceText).size() >= blankless(e.purpose).size() &&
        blankless(e.remittanceText).substr(blankless(e.remittanceText).size() - blankless(e.purpose).size()) ==
            blankless(e.purpose) &&
        (blankless(aq.eref) == blankless(e.endToEndId) || blankless(aq.eref) == blankless(e.endToEndId + e.purpose));
    EXPECT_TRUE(same || referenceEndsWithItsSubfield)
        << "EREF ours [" << e.endToEndId << "] listing [" << aq.eref << "]\nZweck ours [" << purpose
        << "] listing [" << aq.purpose << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Mt940Fixture,
                         ::testing::Values(FixtureCase{"betterplace_sepa_mt9401.sta", 26, 97, "UTF-8"},
                                           FixtureCase{"cmxl_mt940.sta", 3, 16, "UTF-8"},
                                           FixtureCase{"jejik_rabobank.sta", 4, 5, "UTF-8"},
                                           FixtureCase{"jejik_knab.sta", 2, 3, "UTF-8"},
                                           FixtureCase{"jejik_postfinance.sta", 2, 4, "UTF-8"},
                                           FixtureCase{"mBank_mt940.sta", 1, 3, "UTF-8"}),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Our exact texts where they differ from the reference listing, and why.
enum class Field { Name, EndToEnd, Purpose, BookingText, Iban, Account, BankCode, ReturnReason };

struct Reading {
  const char* file;
  size_t entry;  // 1-based, in file order
  Field field;
  const char* expected;
  const char* why;
};

std::string valueOf(const StatementEntry& e, Field f) {
  switch (f) {
    case Field::Name: return e.counterpartyName;
    case Field::EndToEnd: return e.endToEndId;
    case Field::Purpose: return e.purpose;
    case Field::BookingText: return e.bookingText;
    case Field::Iban: return e.counterpartyAccount.iban;
    case Field::Account: return e.counterpartyAccount.accountNumber;
    case Field::BankCode: return e.counterpartyAccount.bankCode;
    case Field::ReturnReason: return e.returnReason;
  }
  return "";
}

const Reading kReadings[] = {
    {"betterplace_sepa_mt9401.sta", 1, Field::EndToEnd, "TFNR 40005 00005", "the reference ends with its subfield"},
    {"betterplace_sepa_mt9401.sta", 1, Field::Purpose, "MTLG:Grund nicht spezifiziert Reject aus SEPA-Ueberweisungsauftrag",
     "the bank's message in the next subfield is the purpose"},
    {"betterplace_sepa_mt9401.sta", 1, Field::ReturnReason, "914", "code 159 is a returned transfer, ?34 its reason"},
    {"betterplace_sepa_mt9401.sta", 10, Field::Name, "Richter Renate 70 Zeichen Beginn Fuellzeichen xxxxxxxx",
     "a 64-character line lost its closing blank"},
    {"betterplace_sepa_mt9401.sta", 11, Field::Name, "Cornelia Prochownik 70 Zeichen Beginn Fuellzeichen xxx",
     "a 64-character line lost its closing blank"},
    {"betterplace_sepa_mt9401.sta", 20, Field::EndToEnd, "TFNR 21005 EndToEndId 00001",
     "a full 27-character piece continues in the next subfield"},
    {"betterplace_sepa_mt9401.sta", 20, Field::Purpose, "Verwend CTSc-01 eBB TFNr 21005", "text after SVWZ+"},
    {"betterplace_sepa_mt9401.sta", 22, Field::Purpose, "MTLG:SEPA-Ueberweisungsauftrag Datei mit 0000005 Zahlungen",
     "full 27-character pieces continue directly"},
    {"betterplace_sepa_mt9401.sta", 24, Field::Name, "JOSEF JAEGER", "runs of blanks in a name become one"},
    {"betterplace_sepa_mt9401.sta", 25, Field::Purpose,
     "Unstrukturierter Verwendungszweck mit 140 Stellen fu/r SEPA COR Buchungsschema /A-CT-DTE-S01 und "
     "A-CT-NUD-/S01 CTSc-01 EBB TFNr 01011/ 0001",
     "64-character lines lost their closing blanks"},
    {"jejik_postfinance.sta", 3, Field::Purpose,
     "GIRO AUS ONLINE-SIC 80701 AUFTRAGGEBER: XXXXXXXXX XXX XXXXXXXXSTRASSE 111 1234 XXXXXXXXXXXX 131216CH12345678 "
     "MITTEILUNGEN: 1 SONNENGLAESER",
     "a full 65-character line continues directly, even in free text"},
    {"cmxl_mt940.sta", 13, Field::Purpose, "Gehalt Oktober FirmaMustermannGmbH",
     "short lines inside subfields continue directly (as aqbanking reads them)"},
    {"cmxl_mt940.sta", 13, Field::Account, "0847564700", "?31 wrapped over two lines"},
    {"cmxl_mt940.sta", 13, Field::BankCode, "50060400", "?30 bank code"},
    {"cmxl_mt940.sta", 14, Field::BookingText, "Wyplata-(dysp/przel)", "a blank before the code does not make free text"},
    {"cmxl_mt940.sta", 14, Field::Iban, "PL08106000760000777777777777", "?38 holds the IBAN where ?31 has none"},
    {"cmxl_mt940.sta", 16, Field::BookingText, "Uznanie kwotą odsetek", "the UTF-8 file is read as UTF-8"},
    {"cmxl_mt940.sta", 16, Field::Purpose, "Odsetki od lokaty nr 101000022086", "full piece continues directly"},
};

TEST(Mt940Fixture, OurReadingWhereItDiffersFromTheListing) {
  for (const Reading& r : kReadings) {
    SCOPED_TRACE(std::string(r.file) + ", Umsatz " + std::to_string(r.entry) + ": " + r.why);
    auto file = parseText(fixtureBytes(std::string("mt940/") + r.file), r.file);
    ZEV_ASSERT_OK(file);
    auto entries = allEntries(*file);
    ASSERT_LE(r.entry, entries.size());
    EXPECT_EQ(valueOf(entries[r.entry - 1], r.field), r.expected);
  }
}

TEST(Mt940Fixture, SignsReversalsAndReturnsOfTheGermanSepaSample) {
  auto file = parseText(fixtureBytes("mt940/betterplace_sepa_mt9401.sta"));
  ZEV_ASSERT_OK(file);
  const Statement& first = file->statements.front();
  EXPECT_EQ(first.statementId, "T089413946000001");
  EXPECT_EQ(first.statementNumber, "00004/00001");
  EXPECT_EQ(first.account.bankCode, "50880050");
  EXPECT_EQ(first.account.accountNumber, "0194774600888");
  EXPECT_EQ(first.opening.amount, Money::fromCents(-123471836));  // a debit opening balance
  EXPECT_EQ(first.closing.amount, Money::fromCents(-123762823));
  EXPECT_TRUE(first.notes.empty()) << first.notes.front();  // the entries add up to the closing balance

  const StatementEntry& returned = first.entries[0];  // "CR300," code 159 RETOURE
  EXPECT_EQ(returned.direction, Direction::Credit);
  EXPECT_TRUE(returned.returned);
  EXPECT_EQ(returned.amount, Money::fromCents(30000));
  const StatementEntry& reversal = first.entries[5];  // "RCR204,88": reversal of a credit
  EXPECT_EQ(reversal.direction, Direction::Debit);
  EXPECT_TRUE(reversal.reversal);
  EXPECT_EQ(reversal.signedAmount(), Money::fromCents(-20488));
  const StatementEntry& debit = first.entries[6];
  EXPECT_EQ(debit.direction, Direction::Debit);
  EXPECT_FALSE(debit.reversal);
  EXPECT_FALSE(debit.returned);
}

TEST(Mt940Fixture, TheFragmentWithoutClosingBalanceIsRefusedAndReadsOnceComplete) {
  // aqbanking cannot read this file at all (no customer reference). It ends
  // without ":62F:", so it is refused as cut short; with the closing
  // balance added its direct debit reads with keywords split across pieces.
  const std::string bytes = fixtureBytes("mt940/self-provided_gv_codes.sta");
  std::string message = failureOf(parseText(bytes, "gv_codes.sta"));
  EXPECT_NE(message.find("gv_codes.sta, Zeile 7"), std::string::npos) << message;
  EXPECT_NE(message.find("fehlt der Schlusssaldo (:62F:)"), std::string::npos) << message;

  auto file = parseText(bytes + ":62F:C191025EUR12087,67\r\n");
  ZEV_ASSERT_OK(file);
  auto entries = allEntries(*file);
  ASSERT_EQ(entries.size(), 2u);
  const StatementEntry& debit = entries[0];
  EXPECT_EQ(debit.signedAmount(), Money::fromCents(-23315));
  EXPECT_EQ(debit.transactionCode, "835");
  EXPECT_EQ(debit.customerReference, "");  // none, not even NONREF
  EXPECT_EQ(debit.endToEndId, "1234567890123 PAYPAL");
  EXPECT_EQ(debit.mandateReference, "12AB234CD6E7F");
  EXPECT_EQ(debit.creditorId, "AB12CDE0000000000000000034");  // "CRED+ A" + "B12…" over two pieces
  EXPECT_NE(debit.purpose.find(". SPOTIFY, Ihr Einkauf"), std::string::npos) << debit.purpose;  // "S" + "VWZ+"
  EXPECT_EQ(debit.counterpartyName, "PayPal (Europe) S.a.r.l. et");
  EXPECT_TRUE(entries[1].remittanceLines.empty());  // the second entry has no ":86:"
  EXPECT_EQ(german(entries[1].bookingDate), "25.10.2019");
}

}  // namespace
}  // namespace zev::payments::statements::test
