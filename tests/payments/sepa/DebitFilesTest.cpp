// The clerk's debit slot becomes SEPA files: grouped by sequence type,
// split, named, with the ids and amounts the bank checks. Every file a test
// writes is validated against the ISO schema of its version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PainFile.h"
#include "SepaTestData.h"
#include "base/StringUtil.h"
#include "payments/sepa/DebitFileWriter.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::payments::sepa {
namespace {

using test::duesRequest;
using test::member;
using test::members;
using test::operator+;
using test::PainFile;
using ST = SequenceType;

constexpr PainVersion kVersions[] = {PainVersion::Pain008_001_08, PainVersion::Pain008_001_02};

// Plans and writes the slot; the written files must all validate.
WrittenDebitFiles writeSlot(Platform& platform, const DebitFileRequest& request, const std::vector<DebitOrder>& orders) {
  auto plan = planDebitFiles(request, orders);
  EXPECT_TRUE(plan.isOk()) << plan.status().message();
  if (!plan) return {};
  auto written = writeDebitFiles(platform, *plan);
  EXPECT_TRUE(written.isOk()) << written.status().message();
  if (!written) return {};
  for (const auto& f : written->files) {
    PainFile pain(f);
    EXPECT_EQ(pain.problems(), "") << f;
    EXPECT_EQ(pain.version(), painName(request.version)) << f;
  }
  return *written;
}

std::vector<std::string> fileNames(const WrittenDebitFiles& w) {
  std::vector<std::string> out;
  for (const auto& f : w.files) out.push_back(f.filename().string());
  return out;
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DebitFiles, ThreeRecurrentAndTwoOneOffDebitsGiveTwoPaymentBlocks) {
  struct Case {
    PainVersion version;
    FileLayout layout;
    std::vector<std::string> files;
    std::vector<int> transactions;  // per file
    std::vector<std::string> messageIds;
  } cases[] = {
      {PainVersion::Pain008_001_08, FileLayout::OneFileForAllGroups, {"lastschrift.xml"}, {5},
       {"DE98ZZZ09999999999.ab-A-0042-01"}},
      {PainVersion::Pain008_001_02, FileLayout::OneFileForAllGroups, {"lastschrift.xml"}, {5},
       {"DE98ZZZ09999999999.ab-A-0042-01"}},
      {PainVersion::Pain008_001_08, FileLayout::OneFilePerGroup, {"LASTSCHRIFT_RCUR.xml", "LASTSCHRIFT_OOFF.xml"},
       {3, 2}, {"DE98ZZZ09999999999.ab-A-0042-01", "DE98ZZZ09999999999.ab-A-0043-01"}},
      {PainVersion::Pain008_001_02, FileLayout::OneFilePerGroup, {"LASTSCHRIFT_RCUR.xml", "LASTSCHRIFT_OOFF.xml"},
       {3, 2}, {"DE98ZZZ09999999999.ab-A-0042-01", "DE98ZZZ09999999999.ab-A-0043-01"}},
  };
  // The slot as `ISTCONTR` does not order it: one-off debits between.
  auto slot = members(101, 2, ST::Rcur, 1000) + members(201, 2, ST::Ooff, 2550) + members(103, 1, ST::Rcur, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(painName(c.version)) + (c.layout == FileLayout::OneFilePerGroup ? " per group" : ""));
    ::zev::test::TempDir dir;
    auto request = duesRequest(dir / "Lastschrift.XML");
    request.version = c.version;
    request.layout = c.layout;
    EXPECT_EQ(runningNumbersNeeded(slot, c.layout), static_cast<int>(c.files.size()));
    auto written = writeSlot(Platform::system(), request, slot);
    ASSERT_EQ(fileNames(written), c.files);
    EXPECT_EQ(written.transactions, 5);
    EXPECT_EQ(written.total, Money::fromCents(3 * 1000 + 2 * 2550));
    for (size_t i = 0; i < c.files.size(); ++i) {
      PainFile f(written.files[i]);
      EXPECT_EQ(f.text("//p:GrpHdr/p:MsgId"), c.messageIds[i]);
      EXPECT_EQ(f.count("//p:DrctDbtTxInf"), c.transactions[i]);
      EXPECT_EQ(f.text("//p:GrpHdr/p:NbOfTxs"), std::to_string(c.transactions[i]));
    }
    if (c.layout == FileLayout::OneFileForAllGroups) {
      PainFile f(written.files[0]);
      EXPECT_EQ(f.count("//p:PmtInf"), 2);
      EXPECT_EQ(f.text("//p:PmtInf[1]/p:PmtTpInf/p:SeqTp"), "RCUR");
      EXPECT_EQ(f.text("//p:PmtInf[1]/p:NbOfTxs"), "3");
      EXPECT_EQ(f.text("//p:PmtInf[1]/p:CtrlSum"), "30.00");
      EXPECT_EQ(f.text("//p:PmtInf[1]/p:PmtInfId"), "DE98ZZZ09999999999.ab-A-0042-01-1");
      EXPECT_EQ(f.text("//p:PmtInf[2]/p:PmtTpInf/p:SeqTp"), "OOFF");
      EXPECT_EQ(f.text("//p:PmtInf[2]/p:NbOfTxs"), "2");
      EXPECT_EQ(f.text("//p:PmtInf[2]/p:CtrlSum"), "51.00");
      EXPECT_EQ(f.text("//p:PmtInf[2]/p:PmtInfId"), "DE98ZZZ09999999999.ab-A-0042-01-2");
      EXPECT_EQ(f.text("//p:GrpHdr/p:CtrlSum"), "81.00");
      // The recurrent debits keep the order of the slot.
      EXPECT_EQ(f.text("//p:PmtInf[1]/p:DrctDbtTxInf[3]/p:DrctDbtTx/p:MndtRltdInf/p:MndtId"), "103/001");
    } else {
      EXPECT_EQ(PainFile(written.files[1]).text("//p:PmtInf/p:PmtTpInf/p:SeqTp"), "OOFF");
      EXPECT_EQ(PainFile(written.files[1]).text("//p:PmtInf/p:PmtInfId"), "DE98ZZZ09999999999.ab-A-0043-01-2");
    }
  }
}

TEST(DebitFiles, ADebitSlotIsSplitIntoFilesOfAtMostTheSplitSize) {
  struct Case {
    const char* what;
    FileLayout layout;
    std::vector<DebitOrder> slot;
    std::vector<std::string> files;
    std::vector<int> transactions;
    std::vector<std::string> messageIdEnds;
  } cases[] = {
      {"250 debits by 100", FileLayout::OneFileForAllGroups, members(1, 250, ST::Rcur),
       {"LASTSCHRIFT_01.xml", "LASTSCHRIFT_02.xml", "LASTSCHRIFT_03.xml"}, {100, 100, 50},
       {"-0042-01", "-0042-02", "-0042-03"}},
      {"100 debits by 100: one file", FileLayout::OneFileForAllGroups, members(1, 100, ST::Rcur),
       {"lastschrift.xml"}, {100}, {"-0042-01"}},
      {"the second file holds the end of RCUR and all OOFF", FileLayout::OneFileForAllGroups,
       members(1, 150, ST::Rcur) + members(500, 30, ST::Ooff), {"LASTSCHRIFT_01.xml", "LASTSCHRIFT_02.xml"},
       {100, 80}, {"-0042-01", "-0042-02"}},
      {"per group: RCUR split, OOFF fits into one file", FileLayout::OneFilePerGroup,
       members(1, 150, ST::Rcur) + members(500, 100, ST::Ooff),
       {"LASTSCHRIFT_RCUR_01.xml", "LASTSCHRIFT_RCUR_02.xml", "LASTSCHRIFT_OOFF.xml"}, {100, 50, 100},
       {"-0042-01", "-0042-02", "-0043-01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::zev::test::TempDir dir;
    auto request = duesRequest(dir / "lastschrift.xml");
    request.layout = c.layout;
    request.splitSize = 100;
    auto written = writeSlot(Platform::system(), request, c.slot);
    ASSERT_EQ(fileNames(written), c.files);
    for (size_t i = 0; i < c.files.size(); ++i) {
      PainFile f(written.files[i]);
      EXPECT_EQ(f.count("//p:DrctDbtTxInf"), c.transactions[i]) << c.files[i];
      std::string id = f.text("//p:GrpHdr/p:MsgId");
      EXPECT_EQ(id.substr(id.size() - 8), c.messageIdEnds[i]) << id;
    }
  }
}

TEST(DebitFiles, TheValuesOfOneDebitAsTheBankReadsThem) {
  for (PainVersion version : kVersions) {
    SCOPED_TRACE(painName(version));
    ::zev::test::TempDir dir;
    auto request = duesRequest(dir / "ls.xml");
    request.version = version;
    auto debit = member("4711", ST::Rcur, 123450);
    debit.mandateSignatureDate = Date();
    auto other = member("4712", ST::Rcur, 5);
    other.memberNumber = "4712   ";  // as the table field holds it
    other.mandateSequence = "002";
    auto written = writeSlot(Platform::system(), request, {debit, other});
    ASSERT_EQ(written.files.size(), 1u);
    PainFile f(written.files[0]);
    const std::string tx = "//p:DrctDbtTxInf[1]/";
    const std::string mandate = "p:DrctDbtTx/p:MndtRltdInf/";
    const std::string bic = version == PainVersion::Pain008_001_08 ? "p:BICFI" : "p:BIC";
    struct Field {
      std::string xpath;
      const char* value;
    } fields[] = {
        {tx + "p:InstdAmt", "1234.50"},
        {tx + "p:InstdAmt/@Ccy", "EUR"},
        {tx + mandate + "p:MndtId", "4711/001"},
        {tx + mandate + "p:DtOfSgntr", "2026-03-02"},  // none recorded: signed today
        {tx + "p:PmtId/p:EndToEndId", "DE98ZZZ09999999999-MNR.4711"},
        {tx + "p:DrctDbtTx/p:CdtrSchmeId/p:Id/p:PrvtId/p:Othr/p:Id", "DE98ZZZ09999999999"},
        {tx + "p:DbtrAcct/p:Id/p:IBAN", "DE33370400440000104711"},
        {tx + "p:RmtInf/p:Ustrd", "4711: Beitrag bis 31.03.2026"},
        {tx + "p:DbtrAgt/p:FinInstnId/" + bic, "COBADEFFXXX"},
        {"//p:DrctDbtTxInf[2]/p:InstdAmt", "0.05"},
        {"//p:DrctDbtTxInf[2]/" + mandate + "p:MndtId", "4712/002"},
        {"//p:DrctDbtTxInf[2]/" + mandate + "p:DtOfSgntr", "2020-05-04"},
        {"//p:GrpHdr/p:CtrlSum", "1234.55"},
        {"//p:GrpHdr/p:CreDtTm", "2026-03-02T08:15:00Z"},
        {"//p:GrpHdr/p:InitgPty/p:Nm", "Mieterverein Musterstadt e.V."},
        {"//p:PmtInf/p:ReqdColltnDt", "2026-03-05"},
        {"//p:PmtInf/p:CdtrAcct/p:Id/p:IBAN", "DE89370400440532013000"},
        {"//p:PmtInf/p:CdtrAgt/p:FinInstnId/" + bic, "COBADEFFXXX"},
    };
    for (const auto& field : fields) EXPECT_EQ(f.text(field.xpath), field.value) << field.xpath;
    // No address for a debtor in the EEA.
    EXPECT_EQ(f.count("//p:PstlAdr"), 0);
    std::string text = fileText(written.files[0]);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:", 0), 0u);
    EXPECT_NE(text.find("\n    <GrpHdr>\n      <MsgId>"), std::string::npos) << "one element per line, indented";
    EXPECT_EQ(text.substr(text.size() - 12), "</Document>\n");
  }
}

TEST(DebitFiles, ControlSumsAreTheExactSumsOfTheAmountsWritten) {
  struct Case {
    std::vector<int64_t> cents;
    const char* ctrlSum;
  } cases[] = {
      {{10, 20}, "0.30"},  // 0.1 + 0.2 in binary floating point is 0.30000000000000004
      {{123450}, "1234.50"},
      {{99999999999}, "999999999.99"},
      {{33333, 33333, 33334}, "1000.00"},
      {std::vector<int64_t>(1000, 1999), "19990.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ctrlSum);
    ::zev::test::TempDir dir;
    std::vector<DebitOrder> slot;
    for (size_t i = 0; i < c.cents.size(); ++i) slot.push_back(member(std::to_string(i + 1), ST::Rcur, c.cents[i]));
    auto written = writeSlot(Platform::system(), duesRequest(dir / "ls.xml"), slot);
    ASSERT_EQ(written.files.size(), 1u);
    PainFile f(written.files[0]);
    EXPECT_EQ(f.text("//p:GrpHdr/p:CtrlSum"), c.ctrlSum);
    EXPECT_EQ(f.text("//p:PmtInf/p:CtrlSum"), c.ctrlSum);
    EXPECT_EQ(f.text("//p:GrpHdr/p:NbOfTxs"), std::to_string(c.cents.size()));
  }
}

TEST(DebitFiles, OldBankDataBecomeTheMandateAmendment) {
  using I = MandateAmendment::Indicator;
  OldBankData open;
  open.memberNumber = "0815  ";
  open.mandateSequence = "003";
  auto with = [&](bool iban, bool bic, bool mandate, bool settled) {
    OldBankData o = open;
    o.ibanIsOld = iban;
    o.bicIsOld = bic;
    o.mandateIsOld = mandate;
    o.settled = settled;
    return std::optional<OldBankData>(o);
  };
  struct Case {
    const char* what;
    std::optional<OldBankData> old;
    I indicator;
    const char* amdmntInd;  // as written, "" for no element
    const char* originalMandate;
    bool smnda;
    bool altIban, altBic, altMandate;
  } cases[] = {
      {"no old record", std::nullopt, I::False, "false", "", false, false, false, false},
      {"settled record", with(true, false, false, true), I::False, "false", "", false, false, false, false},
      {"account at another bank (SMNDA)", with(true, false, false, false), I::True, "true", "", true, true, true, false},
      {"new BIC", with(false, true, false, false), I::True, "true", "", true, true, true, false},
      {"new mandate reference", with(false, false, true, false), I::True, "true", "0815/003", false, false, false, true},
      {"both", with(true, true, true, false), I::True, "true", "0815/003", true, true, true, true},
      {"open without a flag", with(false, false, false, false), I::NotWritten, "", "", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AmendmentDecision d = decideAmendment(c.old);
    EXPECT_EQ(d.amendment.indicator, c.indicator);
    EXPECT_EQ(d.oldIban, c.altIban);
    EXPECT_EQ(d.oldBic, c.altBic);
    EXPECT_EQ(d.oldMandate, c.altMandate);
    for (PainVersion version : kVersions) {
      ::zev::test::TempDir dir;
      auto request = duesRequest(dir / "ls.xml");
      request.version = version;
      auto debit = member("4711", ST::Rcur, 2500);
      debit.oldBankData = c.old;
      auto written = writeSlot(Platform::system(), request, {debit});
      ASSERT_EQ(written.files.size(), 1u);
      PainFile f(written.files[0]);
      const std::string m = "//p:MndtRltdInf/";
      EXPECT_EQ(f.count(m + "p:AmdmntInd"), *c.amdmntInd ? 1 : 0);
      EXPECT_EQ(f.text(m + "p:AmdmntInd"), c.amdmntInd);
      EXPECT_EQ(f.text(m + "p:AmdmntInfDtls/p:OrgnlMndtId"), c.originalMandate);
      EXPECT_EQ(f.count(m + "p:AmdmntInfDtls/p:OrgnlMndtId"), *c.originalMandate ? 1 : 0);
      EXPECT_EQ(f.text(m + "p:AmdmntInfDtls/p:OrgnlDbtrAcct/p:Id/p:Othr/p:Id"), c.smnda ? "SMNDA" : "");
    }
  }
}

TEST(DebitFiles, TextsAreWrittenInTheSepaCharacterSetAndWithinTheirLimits) {
  std::string longName = "Wohnungsbaugenossenschaft Müller-Lüdenscheidt & Söhne Grundstücksverwaltung GmbH";
  std::string longText =
      "4711: Beitrag+RSV bis 30.06.2026, Su. Gebuehren 12,50 EUR, Rueckst.+RSV bis 2025 123,45 EUR, "
      "Bitte beachten Sie die neue Satzung!, Mitgliederversammlung am 12.05.2026";
  ASSERT_GT(longText.size(), 140u);
  struct Case {
    const char* what;
    std::string holder;
    std::string remittance;
    const char* writtenName;
    const char* writtenText;
  } cases[] = {
      {"umlauts and accents", "Zoë Ødegård & Jörg Weiß", "4711: Beitrag für März – „Rate“",
       "Zoe Odegard u Joerg Weiss", "4711: Beitrag fuer Maerz - 'Rate'"},
      {"signs outside the set", "Anna_Berg; Kurt@Heim", "Fälligkeit 1€ #3 *neu*", "Anna-Berg, Kurt Heim",
       "Faelligkeit 1EUR  3  neu"},
      {"a name longer than 70 characters", longName, "4711",
       "Wohnungsbaugenossenschaft Mueller-Luedenscheidt u Soehne Grundstuecksv", "4711"},
      {"a remittance text longer than 140 characters", "Kurt Weber", longText, "Kurt Weber",
       // cut before the word that crosses the limit
       "4711: Beitrag+RSV bis 30.06.2026, Su. Gebuehren 12,50 EUR, Rueckst.+RSV bis 2025 123,45 EUR, Bitte "
       "beachten Sie die neue Satzung."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::zev::test::TempDir dir;
    auto debit = member("4711", ST::Rcur, 2500);
    debit.accountHolder = c.holder;
    debit.remittance = c.remittance;
    auto written = writeSlot(Platform::system(), duesRequest(dir / "ls.xml"), {debit});
    ASSERT_EQ(written.files.size(), 1u);
    PainFile f(written.files[0]);
    std::string name = f.text("//p:Dbtr/p:Nm");
    std::string text = f.text("//p:RmtInf/p:Ustrd");
    EXPECT_EQ(name, c.writtenName);
    EXPECT_EQ(text, c.writtenText);
    EXPECT_LE(name.size(), 70u);
    EXPECT_LE(text.size(), 140u);
  }
}

TEST(DebitFiles, AMemberWhoseDataBreakALimitIsNamedAndNoFileIsWritten) {
  struct Case {
    const char* what;
    void (*change)(DebitOrder&);
    const char* message;
  } cases[] = {
      {"mandate id with a character outside the set", [](DebitOrder& o) { o.mandateSequence = "0#1"; },
       "Mitgl.Nr. 4711: Unerlaubtes Zeichen >#< in Mandatsreferenz >4711/0#1<."},
      {"mandate id with a blank", [](DebitOrder& o) { o.memberNumber = "47 11"; },
       "Mitgl.Nr. 47 11: Mandatsreferenz >47 11/001< enthält ein Leerzeichen."},
      {"mandate id longer than 35 characters", [](DebitOrder& o) { o.mandateSequence = std::string(40, '1'); },
       "Mitgl.Nr. 4711: Mandatsreferenz >4711/1111111111"},
      {"no BIC", [](DebitOrder& o) { o.bic = ""; }, "Mitgl.Nr. 4711: BIC-Nr. fehlt!"},
      {"a wrong BIC", [](DebitOrder& o) { o.bic = "COBADE1"; },
       "Mitgl.Nr. 4711: Fehlerhafte BIC des Kontoinhabers >COBADE1<."},
      {"a German IBAN with a letter", [](DebitOrder& o) { o.iban = "DE89 3704 0044 0532 0130 0O"; },
       "Mitgl.Nr. 4711: Fehlerhaftes Zeichen in IBAN-Nr."},
      {"a wrong check digit", [](DebitOrder& o) { o.iban = "DE88370400440532013000"; },
       "Mitgl.Nr. 4711: IBAN des Kontoinhabers: "},
      {"no amount", [](DebitOrder& o) { o.amount = Money(); },
       "Mitgl.Nr. 4711: Betrag 0,00 EUR ist nicht größer als 0."},
      {"a credit", [](DebitOrder& o) { o.amount = Money::fromCents(-500); },
       "Mitgl.Nr. 4711: Betrag -5,00 EUR ist nicht größer als 0."},
      {"a thousand million", [](DebitOrder& o) { o.amount = Money::fromEuro(1'000'000'000); },
       "Mitgl.Nr. 4711: Betrag 1.000.000.000,00 EUR ist zu groß."},
      {"an account holder that is nothing but signs", [](DebitOrder& o) { o.accountHolder = "***"; },
       "Mitgl.Nr. 4711: Name des Kontoinhabers fehlt."},
      {"a Swiss account without an address", [](DebitOrder& o) { o.iban = "CH9300762011623852957"; },
       "Mitgl.Nr. 4711: Anschrift des Kontoinhabers fehlt (Konto außerhalb des EWR)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::zev::test::TempDir dir;
    auto slot = members(1, 2, ST::Rcur);
    auto bad = member("4711", ST::Rcur, 2500);
    c.change(bad);
    slot.push_back(bad);
    auto plan = planDebitFiles(duesRequest(dir / "ls.xml"), slot);
    ASSERT_TRUE(plan.isOk()) << plan.status().message();
    auto problems = checkDebitFilePlan(*plan);
    ASSERT_EQ(problems.size(), 1u) << problemText(problems);
    EXPECT_EQ(problems[0].memberNumber, std::string(trim(bad.memberNumber)));
    EXPECT_EQ(problems[0].message.substr(0, std::string(c.message).size()), c.message);
    auto written = writeDebitFiles(Platform::system(), *plan);
    ASSERT_FALSE(written.isOk());
    EXPECT_EQ(written.status().code(), StatusCode::InvalidArgument);
    EXPECT_NE(written.status().message().find(problems[0].message), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(DebitFiles, ADebtorOutsideTheEeaIsSentWithAStructuredOrHybridAddress) {
  PostalAddress structured{"Bahnhofstrasse", "12", "8001", "Zürich", "CH", {}};
  PostalAddress hybrid{"", "", "", "London", "GB", {"Flat 3, 10 Downing Street", "Westminster"}};
  struct Case {
    const char* what;
    const char* iban;
    std::optional<PostalAddress> address;
    int addresses;
    const char* town;
  } cases[] = {
      {"Swiss account, structured address", "CH9300762011623852957", structured, 1, "Zuerich"},
      {"British account, hybrid address", "GB29NWBK60161331926819", hybrid, 1, "London"},
      {"German account: no address sent", "DE89370400440532013000", structured, 0, ""},
  };
  for (const auto& c : cases) {
    for (PainVersion version : kVersions) {
      SCOPED_TRACE(std::string(c.what) + " " + std::string(painName(version)));
      ::zev::test::TempDir dir;
      auto request = duesRequest(dir / "ls.xml");
      request.version = version;
      auto debit = member("4711", ST::Rcur, 2500);
      debit.iban = c.iban;
      debit.address = c.address;
      auto written = writeSlot(Platform::system(), request, {debit});
      ASSERT_EQ(written.files.size(), 1u);
      PainFile f(written.files[0]);
      EXPECT_EQ(f.count("//p:Dbtr/p:PstlAdr"), c.addresses);
      EXPECT_EQ(f.text("//p:Dbtr/p:PstlAdr/p:TwnNm"), c.town);
    }
  }
}

TEST(DebitFiles, TheInvoiceWriterNeverSplitsAndUsesThePaymentInformationIdAsEndToEndId) {
  ::zev::test::TempDir dir;
  auto request = duesRequest(dir / "SEPA.xml");
  request.writer = DebitWriter::Invoice;
  request.splitSize = 2;
  auto slot = members(1, 3, ST::Ooff);
  slot[1].bic = "";  // an IBAN-only debtor
  auto written = writeSlot(Platform::system(), request, slot);
  ASSERT_EQ(fileNames(written), std::vector<std::string>{"sepa.xml"});
  PainFile f(written.files[0]);
  EXPECT_EQ(f.count("//p:DrctDbtTxInf"), 3);
  EXPECT_EQ(f.text("//p:DrctDbtTxInf[1]/p:PmtId/p:EndToEndId"), "DE98ZZZ09999999999.ab-A-0042-01-2");
  EXPECT_EQ(f.text("//p:DrctDbtTxInf[2]/p:DbtrAgt/p:FinInstnId/p:Othr/p:Id"), "NOTPROVIDED");
}

TEST(DebitFiles, IdsStayWithin35CharactersWhateverTheClerkCode) {
  struct Case {
    const char* creditorId;
    const char* clerk;
    const char* slot;
    int running;
    int file;
    const char* messageId;
  } cases[] = {
      {"DE98ZZZ09999999999", "ab", "A", 42, 1, "DE98ZZZ09999999999.ab-A-0042-01"},
      {"DE98ZZZ09999999999", "abc", "1", 9999, 12, "DE98ZZZ09999999999.abc-1-9999-12"},
      {"DE98ZZZ09999999999", "Müller_Hans", "A", 7, 3, "DE98ZZZ09999999999.Muel-A-0007-03"},
      {"DE98ZZZ09999999999", "ab", "A", 12345, 1, "DE98ZZZ09999999999.ab-A-12345-01"},
      {"IT66ZZZA1B2C3D4E5F6G7H8I9J0K", "ab", "B", 1, 2, "IT66ZZZA1B2C3D4E5F6G7H.-B-0001-02"},
  };
  for (const auto& c : cases) {
    std::string id = formMessageId(c.creditorId, c.clerk, c.slot, c.running, c.file);
    EXPECT_EQ(id, c.messageId);
    EXPECT_LE(id.size() + 2, 35u) << id;
    EXPECT_TRUE(isValidSepaId(id + "-1")) << id;
  }
}

TEST(DebitFiles, CaseChangesOfTheFileNameApplyToTheBaseNameOnly) {
  std::filesystem::path folder = "/daten/Verein/SEPA-Dateien";
  struct Case {
    const char* entered;
    std::optional<SequenceType> type;
    int part;
    const char* result;
  } cases[] = {
      {"Lastschrift.XML", std::nullopt, 0, "lastschrift.xml"},
      {"Lastschrift.xml", std::nullopt, 3, "LASTSCHRIFT_03.xml"},
      {"ls.Xml", ST::Rcur, 0, "LS_RCUR.xml"},
      {"ls.xml", ST::Fnal, 12, "LS_FNAL_12.xml"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(debitFileName(folder / c.entered, c.type, c.part), folder / c.result) << c.entered;
}

TEST(DebitFiles, AnEmptySlotOrANameWithoutXmlGivesNoFile) {
  ::zev::test::TempDir dir;
  auto empty = planDebitFiles(duesRequest(dir / "ls.xml"), {});
  EXPECT_EQ(empty.status().message(), "Keine Lastschriften für Fach A gefunden.");
  auto dtaus = planDebitFiles(duesRequest(dir / "DTAUS"), members(1, 1, ST::Rcur));
  EXPECT_EQ(dtaus.status().message(), "Wenn SEPA, muss die Dateiendung >.xml< heißen.");
}

// The sizes of the files a slot gives, written once in a folder of their own.
std::vector<int64_t> fileSizes(DebitFileRequest request, const std::vector<DebitOrder>& slot) {
  ::zev::test::TempDir scratch;
  request.fileName = scratch / request.fileName.filename().string();
  std::vector<int64_t> sizes;
  for (const auto& f : writeSlot(Platform::system(), request, slot).files)
    sizes.push_back(static_cast<int64_t>(std::filesystem::file_size(f)));
  return sizes;
}

TEST(DebitFiles, AFullDiskLeavesTheFilesOfTheLastRunAndNoHalfWrittenFile) {
  ::zev::test::TempDir dir;
  ::zev::test::TestPlatform platform;
  auto request = duesRequest(dir / "ls.xml");
  request.splitSize = 100;
  // The last run: one file.
  auto last = writeSlot(platform, request, members(1, 10, ST::Rcur));
  ASSERT_EQ(fileNames(last), std::vector<std::string>{"ls.xml"});
  std::string before = fileText(dir / "ls.xml");

  struct Case {
    const char* what;
    int count;
    size_t fullAtFile;  // the disk fills up in the middle of this file
  } cases[] = {
      {"the disk fills up while the only file is written", 50, 0},
      {"the disk fills up at the third of three files", 250, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto slot = members(1, c.count, ST::Rcur);
    auto sizes = fileSizes(request, slot);
    ASSERT_GT(sizes.size(), c.fullAtFile);
    int64_t bytesLeft = sizes[c.fullAtFile] / 2;
    for (size_t i = 0; i < c.fullAtFile; ++i) bytesLeft += sizes[i];
    auto plan = planDebitFiles(request, slot);
    ASSERT_TRUE(plan.isOk());
    platform.failWritesAfter(bytesLeft);
    auto written = writeDebitFiles(platform, *plan);
    platform.clearFaults();
    ASSERT_FALSE(written.isOk());
    EXPECT_EQ(written.status().code(), StatusCode::NoSpace);
    EXPECT_EQ(written.status().message().rfind("Der Datenträger ist voll: die SEPA-Datei >", 0), 0u)
        << written.status().message();
    EXPECT_NE(written.status().message().find("Datei für Lastschriften wurde nicht erstellt!"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"ls.xml"});
    EXPECT_EQ(fileText(dir / "ls.xml"), before);
  }
}

// A platform on which renaming onto one file name fails, as when another
// program holds that file open.
class RefusingRename : public ::zev::test::TestPlatform {
 public:
  explicit RefusingRename(std::string name) : name_(std::move(name)) {}
  Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (to.filename() == name_) return Status::locked("Umbenennen nicht möglich: " + to.string());
    return TestPlatform::rename(from, to);
  }

 private:
  std::string name_;
};

TEST(DebitFiles, ARenameRefusedHalfwayLeavesNoPartOfTheSet) {
  ::zev::test::TempDir dir;
  auto request = duesRequest(dir / "ls.xml");
  request.splitSize = 100;
  auto plan = planDebitFiles(request, members(1, 250, ST::Rcur));
  ASSERT_TRUE(plan.isOk());
  RefusingRename platform("LS_02.xml");
  auto written = writeDebitFiles(platform, *plan);
  ASSERT_FALSE(written.isOk());
  std::string file = (dir / "LS_02.xml").string();
  EXPECT_EQ(written.status().message(), "Die SEPA-Datei >" + file +
                                            "< konnte nicht geschrieben werden: Umbenennen nicht möglich: " + file +
                                            "\nDatei für Lastschriften wurde nicht erstellt!");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DebitFiles, FilesOfAnEarlierRunThatThisRunDidNotReplaceAreNamed) {
  ::zev::test::TempDir dir;
  auto request = duesRequest(dir / "ls.xml");
  request.splitSize = 100;
  auto first = writeSlot(Platform::system(), request, members(1, 250, ST::Rcur));
  ASSERT_EQ(first.files.size(), 3u);
  EXPECT_TRUE(first.olderFiles.empty());
  std::ofstream(dir / "ls_notes.xml") << "<x/>";  // not a name the writer gives
  auto second = writeSlot(Platform::system(), request, members(1, 150, ST::Rcur));
  ASSERT_EQ(fileNames(second), (std::vector<std::string>{"LS_01.xml", "LS_02.xml"}));
  EXPECT_EQ(second.olderFiles, std::vector<std::filesystem::path>{dir / "LS_03.xml"});
}

}  // namespace
}  // namespace zev::payments::sepa
