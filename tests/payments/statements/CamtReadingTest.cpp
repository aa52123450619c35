// camt statements: the sample files of other projects (cross-checked with
// aqbanking's listing where one exists and validated against the ISO
// schemas), and a German bank's day as camt.053, camt.052 and camt.054
// version .08, made here and validated before it is read: a transfer from
// a member, a batch credit of three members, a returned direct debit with
// its reason and a pending debit.
#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

#include <fstream>
#include <map>

#include "StatementTestSupport.h"
#include "base/StringUtil.h"

namespace zev::payments::statements::test {
namespace {

// "" when the XML is valid against the schema, else libxml2's first complaint.
std::string schemaProblems(const std::string& xml, const std::string& xsdFile) {
  std::string problems;
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(fixturePath("sepa/xsd/" + xsdFile).c_str());
  xmlSchemaPtr schema = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  if (!schema) return "Schema " + xsdFile + " nicht lesbar";
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(
      vc,
      [](void* ctx, xmlErrorPtr err) {
        auto* out = static_cast<std::string*>(ctx);
        if (out->empty()) *out = "Zeile " + std::to_string(err->line) + ": " + err->message;
      },
      &problems);
  int rc = doc ? xmlSchemaValidateDoc(vc, doc) : -1;
  if (rc != 0 && problems.empty()) problems = "ungültig";
  xmlSchemaFreeValidCtxt(vc);
  xmlFreeDoc(doc);
  xmlSchemaFree(schema);
  return problems;
}

// The schema file of a camt document by its namespace ("camt.053.001.04.xsd").
std::string schemaOf(const std::string& xml) {
  auto at = xml.find("urn:iso:std:iso:20022:tech:xsd:camt.");
  if (at == std::string::npos) return "";
  return xml.substr(at + 31, 15) + ".xsd";
}

struct FixtureCase {
  const char* file;
  size_t statements;
  size_t entries;  // after batches are split
  const char* schemaResult;  // "" valid; else a part of the first complaint
};

const FixtureCase kFixtures[] = {
    {"viafintech_053_valid_example_v4.xml", 1, 32, ""},
    // Not schema-valid (NtryRef after Amt), read all the same.
    {"viafintech_053_valid_example.xml", 1, 5, "NtryRef"},
    {"genkgo_camt053.v8.xml", 1, 1, ""},
    {"genkgo_camt053.v2.multi.statement.xml", 2, 2, ""},
    {"genkgo_camt053.v2.minimal.xml", 1, 1, ""},
};

TEST(CamtFixtures, EachSampleIsReadAndCheckedAgainstItsSchema) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.file);
    const std::string xml = fixtureBytes(std::string("camt/") + c.file);
    std::string problems = schemaProblems(xml, schemaOf(xml));
    if (std::string(c.schemaResult).empty()) {
      EXPECT_EQ(problems, "");
    } else {
      EXPECT_NE(problems.find(c.schemaResult), std::string::npos) << problems;
    }
    auto file = parseText(xml, c.file);
    ZEV_ASSERT_OK(file);
    EXPECT_EQ(file->statements.size(), c.statements);
    EXPECT_EQ(file->entryCount(), c.entries);
    for (const auto& s : file->statements) EXPECT_EQ(s.format, StatementFormat::Camt053);
  }
}

// aqbanking lists one line per Ntry (batches not split): our entries of
// each Ntry must give its dates, amount and sign, and text. The ISO code
// is compared for the first bookings only: where a transaction carries its
// own code (the batches 7 and 8, the refund 12) we keep the transaction's,
// the listing shows the booking's.
TEST(CamtFixtures, TheSwissSampleAgreesWithTheReferenceListingPerBooking) {
  auto file = parseText(fixtureBytes("camt/viafintech_053_valid_example_v4.xml"));
  ZEV_ASSERT_OK(file);
  const Statement& s = file->statements.at(0);
  EXPECT_EQ(s.version, "053.001.04");
  EXPECT_EQ(s.account.iban, "CH0309000000250090342");
  EXPECT_EQ(s.statementNumber, "85");
  EXPECT_TRUE(s.notes.empty());  // the 32 entries add up to the closing balance

  std::map<int, std::vector<const StatementEntry*>> byBooking;
  for (const auto& e : s.entries) byBooking[e.entryNumber].push_back(&e);
  std::ifstream in(fixturePath("camt/viafintech_053_valid_example_v4.xml.aqbanking.txt"));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    SCOPED_TRACE("Buchung " + std::to_string(number) + ": " + line);
    auto f = zev::split(line, '|');
    ASSERT_EQ(f.size(), 11u);
    const auto& parts = byBooking[number];
    ASSERT_FALSE(parts.empty());
    Money sum;
    for (const auto* e : parts) {
      sum += e->signedAmount();
      EXPECT_EQ(german(e->bookingDate), f[0]);
      EXPECT_EQ(german(e->valueDate), f[1]);
      EXPECT_EQ(e->bookingText, f[9]);
    }
    EXPECT_EQ(sum.toPlainString(), f[2]);
    if (number <= 6) {
      EXPECT_EQ(parts.front()->isoTransactionCode, f[8]);
    }
    EXPECT_EQ(parts.front()->endToEndId, f[6]);
  }
  EXPECT_EQ(number, 13);

  // Batch 7 of ten credits, a return with its reason, and a refund (a
  // reversed debit) whose counterparty is the debtor.
  EXPECT_EQ(byBooking[7].size(), 10u);
  EXPECT_EQ(byBooking[7][0]->batchPart, 1);
  EXPECT_EQ(byBooking[7][0]->batchSize, 10);
  const StatementEntry& returned = *byBooking[9][0];
  EXPECT_TRUE(returned.returned);
  EXPECT_EQ(returned.returnReason, "NARR");
  EXPECT_EQ(returned.returnText, "RETOUR VAL 23.03.2016 BEGUENSTIGTER UNBEKANNT");
  EXPECT_EQ(returned.counterpartyName, "Max Mustermann");
  const StatementEntry& refund = *byBooking[12][0];
  EXPECT_TRUE(refund.reversal);
  EXPECT_EQ(refund.direction, Direction::Debit);
  EXPECT_EQ(refund.returnReason, "MD06");
  EXPECT_TRUE(refund.isReturnedDebit());
  EXPECT_EQ(refund.counterpartyName, "Bernasconi Maria");
  EXPECT_EQ(refund.counterpartyAccount.iban, "CH3709000000250094580");
  EXPECT_EQ(refund.counterpartyAccount.bic, "POFICHBEXXX");
  EXPECT_EQ(refund.isoTransactionCode, "PMNT-RDDT-PMDD");  // the transaction's own; the booking says PMNT-IDDT-PRDD
}

TEST(CamtFixtures, TheGermanCooperativeBankSample) {
  auto file = parseText(fixtureBytes("camt/viafintech_053_valid_example.xml"));
  ZEV_ASSERT_OK(file);
  const Statement& s = file->statements.at(0);
  EXPECT_EQ(s.account.bankCode, "74061813");
  EXPECT_EQ(s.account.accountNumber, "33626");
  EXPECT_TRUE(s.notes.empty());
  const auto& e = s.entries;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].transactionCode, "020");  // NTRF+020, issuer ZKA
  EXPECT_EQ(e[0].swiftCode, "NTRF");
  EXPECT_EQ(e[0].endToEndId, "EndToEndReference");
  EXPECT_EQ(e[0].mandateReference, "MandateReference");
  EXPECT_EQ(e[0].creditorId, "CreditorIdentifier");
  EXPECT_EQ(e[0].bookingText, "Überweisungs-Gutschrift; GVC: SEPA Credit Transfer (Einzelbuchung-Haben)");
  EXPECT_EQ(e[1].endToEndId, "");  // NOTPROVIDED
  EXPECT_EQ(e[2].counterpartyAccount.accountNumber, "740618130100033626");  // BBAN, no IBAN
  // The batch of two transfers (3.50 + 2.50 = 6.00) is split.
  EXPECT_EQ(e[3].signedAmount(), Money::fromCents(-350));
  EXPECT_EQ(e[4].signedAmount(), Money::fromCents(-250));
  EXPECT_EQ(e[4].purpose, "Sammelueberweisung 1. Zahlung TAN:283044");
  EXPECT_EQ(e[4].endToEndId, "STZV-EtE27122013-11:02-2");
  EXPECT_NE(e[3].key, e[4].key);
}

TEST(CamtFixtures, BookedOnNewYearsEveWithValueDateInJanuary) {
  auto file = parseText(fixtureBytes("camt/genkgo_camt053.v8.xml"));
  ZEV_ASSERT_OK(file);
  const StatementEntry& e = file->statements.at(0).entries.at(0);
  EXPECT_EQ(german(e.bookingDate), "31.12.2014");  // BookgDt/DtTm 2014-12-31T13:15:00+01:00
  EXPECT_EQ(german(e.valueDate), "02.01.2015");
  EXPECT_EQ(e.signedAmount(), Money::fromCents(885));  // the entry's amount, not the detail's "0 SEK"
  EXPECT_EQ(e.creditorReference, "4654654654654654");
  EXPECT_EQ(e.isoTransactionCode, "PMNT-RCDT-BOOK");
  // The sample's closing balance is in another currency: noted, not hidden.
  ASSERT_EQ(file->statements[0].notes.size(), 1u);
  EXPECT_NE(file->statements[0].notes[0].find("verschiedene Währungen"), std::string::npos);
}

// A German bank's day in camt version .08.
std::string germanDay(const std::string& kind) {
  const std::string message = kind == "053" ? "BkToCstmrStmt" : kind == "052" ? "BkToCstmrAcctRpt" : "BkToCstmrDbtCdtNtfctn";
  const std::string container = kind == "053" ? "Stmt" : kind == "052" ? "Rpt" : "Ntfctn";
  const std::string balances =
      kind == "054" ? ""
                    : R"(<Bal><Tp><CdOrPrtry><Cd>PRCD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">1000.00</Amt>
        <CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2025-12-30</Dt></Dt></Bal>
      <Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy="EUR">1146.50</Amt>
        <CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-01-02</Dt></Dt></Bal>)";
  auto credit = [](const std::string& amount, const std::string& name, const std::string& iban,
                   const std::string& text) {
    return R"(<TxDtls><Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs><Amt Ccy="EUR">)" + amount +
           R"(</Amt><CdtDbtInd>CRDT</CdtDbtInd><RltdPties><Dbtr><Pty><Nm>)" + name +
           R"(</Nm></Pty></Dbtr><DbtrAcct><Id><IBAN>)" + iban +
           R"(</IBAN></Id></DbtrAcct></RltdPties><RmtInf><Ustrd>)" + text + "</Ustrd></RmtInf></TxDtls>";
  };
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.)" + kind + R"(.001.08">
  <)" + message + R"(>
    <GrpHdr><MsgId>MSG-2026-01-02</MsgId><CreDtTm>2026-01-02T06:00:00+01:00</CreDtTm></GrpHdr>
    <)" + container + R"(>
      <Id>2026-01-02-0001</Id>
      <ElctrncSeqNb>2</ElctrncSeqNb>
      <LglSeqNb>1234567</LglSeqNb>
      <CreDtTm>2026-01-02T06:00:00+01:00</CreDtTm>
      <Acct><Id><IBAN>DE02370501980001234567</IBAN></Id><Ccy>EUR</Ccy>
        <Svcr><FinInstnId><BICFI>COLSDE33XXX</BICFI></FinInstnId></Svcr></Acct>
      )" + balances + R"(
      <Ntry>
        <Amt Ccy="EUR">60.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2025-12-31</Dt></BookgDt><ValDt><Dt>2026-01-02</Dt></ValDt>
        <AcctSvcrRef>2025123100001</AcctSvcrRef>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn>
          <Prtry><Cd>NTRF+166+000</Cd><Issr>DK</Issr></Prtry></BkTxCd>
        <NtryDtls>)" + credit("60.00", "Müller, Erika", "DE89370400440532013000", "Mitgliedsbeitrag 2026 Mitglied 0004711") +
         R"(</NtryDtls>
        <AddtlNtryInf>GUTSCHR. UEBERWEISUNG</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">150.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-01-02</Dt></BookgDt><ValDt><Dt>2026-01-02</Dt></ValDt>
        <AcctSvcrRef>2026010200002</AcctSvcrRef>
        <BkTxCd><Prtry><Cd>NTRF+166+000</Cd><Issr>DK</Issr></Prtry></BkTxCd>
        <NtryDtls><Btch><NbOfTxs>3</NbOfTxs></Btch>)" +
         credit("50.00", "Jürgen Weiß", "DE75512108001245126199", "Beitrag 0004712") +
         credit("50.00", "Özlem Çelik", "DE12500105170648489890", "Beitrag 0004713") +
         credit("50.00", "Sören Groß", "DE02120300000000202051", "Beitrag 0004714") + R"(</NtryDtls>
        <AddtlNtryInf>SAMMEL-GUTSCHRIFT</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">63.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><RvslInd>true</RvslInd><Sts><Cd>BOOK</Cd></Sts>
        <BookgDt><Dt>2026-01-02</Dt></BookgDt><ValDt><Dt>2026-01-02</Dt></ValDt>
        <AcctSvcrRef>2026010200003</AcctSvcrRef>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RDDT</Cd><SubFmlyCd>UPDD</SubFmlyCd></Fmly></Domn>
          <Prtry><Cd>NDDT+109+901</Cd><Issr>DK</Issr></Prtry></BkTxCd>
        <NtryDtls><TxDtls>
          <Refs><EndToEndId>BEITRAG-2026-Q1-0042</EndToEndId><MndtId>M-0042</MndtId></Refs>
          <Amt Ccy="EUR">63.50</Amt><CdtDbtInd>DBIT</CdtDbtInd>
          <RltdPties>
            <Dbtr><Pty><Nm>Schmidt, Jürgen</Nm></Pty></Dbtr>
            <DbtrAcct><Id><IBAN>DE44500105175407324931</IBAN></Id></DbtrAcct>
            <Cdtr><Pty><Nm>Mieterverein am Rhein e.V.</Nm><Id><PrvtId><Othr><Id>DE98ZZZ09999999999</Id>
              <SchmeNm><Prtry>SEPA</Prtry></SchmeNm></Othr></PrvtId></Id></Pty></Cdtr>
            <CdtrAcct><Id><IBAN>DE02370501980001234567</IBAN></Id></CdtrAcct>
          </RltdPties>
          <RltdAgts><DbtrAgt><FinInstnId><BICFI>INGDDEFFXXX</BICFI></FinInstnId></DbtrAgt></RltdAgts>
          <RmtInf><Ustrd>Beitrag 1. Quartal 2026</Ustrd></RmtInf>
          <RtrInf><Rsn><Cd>AC04</Cd></Rsn><AddtlInf>Konto erloschen</AddtlInf></RtrInf>
        </TxDtls></NtryDtls>
        <AddtlNtryInf>RUECKLASTSCHRIFT</AddtlNtryInf>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">12.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts><Cd>PDNG</Cd></Sts>
        <ValDt><Dt>2026-01-05</Dt></ValDt>
        <BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>ICDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn></BkTxCd>
        <NtryDtls><TxDtls><RltdPties><Cdtr><Pty><Nm>Druckerei Köhler GmbH</Nm></Pty></Cdtr>
          <CdtrAcct><Id><IBAN>DE68210501700012345678</IBAN></Id></CdtrAcct></RltdPties>
          <RmtInf><Ustrd>Rechnung 2026-17</Ustrd></RmtInf></TxDtls></NtryDtls>
      </Ntry>
    </)" + container + R"(>
  </)" + message + R"(>
</Document>
)";
}

struct Expected {
  const char* booking;
  const char* value;
  int64_t cents;
  const char* name;
  const char* iban;
  const char* purpose;
  const char* code;
  bool booked;
  bool returnedDebit;
};

const Expected kGermanDay[] = {
    {"31.12.2025", "02.01.2026", 6000, "Müller, Erika", "DE89370400440532013000", "Mitgliedsbeitrag 2026 Mitglied 0004711",
     "166", true, false},
    {"02.01.2026", "02.01.2026", 5000, "Jürgen Weiß", "DE75512108001245126199", "Beitrag 0004712", "166", true, false},
    {"02.01.2026", "02.01.2026", 5000, "Özlem Çelik", "DE12500105170648489890", "Beitrag 0004713", "166", true, false},
    {"02.01.2026", "02.01.2026", 5000, "Sören Groß", "DE02120300000000202051", "Beitrag 0004714", "166", true, false},
    {"02.01.2026", "02.01.2026", -6350, "Schmidt, Jürgen", "DE44500105175407324931", "Beitrag 1. Quartal 2026", "109",
     true, true},
    {"05.01.2026", "05.01.2026", -1200, "Druckerei Köhler GmbH", "DE68210501700012345678", "Rechnung 2026-17", "",
     false, false},
};

TEST(CamtGermanDay, EndOfDayIntradayAndNotificationAllValidateAndRead) {
  struct Kind {
    const char* kind;
    StatementFormat format;
    bool balances;
  };
  for (const Kind& k : {Kind{"053", StatementFormat::Camt053, true}, Kind{"052", StatementFormat::Camt052, true},
                        Kind{"054", StatementFormat::Camt054, false}}) {
    SCOPED_TRACE(std::string("camt.") + k.kind);
    const std::string xml = germanDay(k.kind);
    EXPECT_EQ(schemaProblems(xml, std::string("camt.") + k.kind + ".001.08.xsd"), "");
    auto file = parseText(xml, "tag.xml");
    ZEV_ASSERT_OK(file);
    ASSERT_EQ(file->statements.size(), 1u);
    const Statement& s = file->statements[0];
    EXPECT_EQ(s.format, k.format);
    EXPECT_EQ(s.version, std::string(k.kind) + ".001.08");
    EXPECT_EQ(s.statementNumber, "1234567");  // the legal sequence number, seven digits
    EXPECT_EQ(s.account.iban, "DE02370501980001234567");
    EXPECT_EQ(s.account.bic, "COLSDE33XXX");
    EXPECT_EQ(s.opening.present, k.balances);
    EXPECT_TRUE(s.notes.empty()) << s.notes.front();  // booked entries add up; the pending one is left out
    ASSERT_EQ(s.entries.size(), std::size(kGermanDay));
    for (size_t i = 0; i < s.entries.size(); ++i) {
      const StatementEntry& e = s.entries[i];
      const Expected& x = kGermanDay[i];
      SCOPED_TRACE("Eintrag " + std::to_string(i + 1));
      EXPECT_EQ(german(e.bookingDate), x.booking);
      EXPECT_EQ(german(e.valueDate), x.value);
      EXPECT_EQ(e.signedAmount(), Money::fromCents(x.cents));
      EXPECT_EQ(e.counterpartyName, x.name);
      EXPECT_EQ(e.counterpartyAccount.iban, x.iban);
      EXPECT_EQ(e.purpose, x.purpose);
      EXPECT_EQ(e.transactionCode, x.code);
      EXPECT_EQ(e.booked, x.booked);
      EXPECT_EQ(e.isReturnedDebit(), x.returnedDebit);
    }
    const StatementEntry& ret = s.entries[4];
    EXPECT_EQ(ret.returnReason, "AC04");
    EXPECT_EQ(ret.returnText, "Konto erloschen");
    EXPECT_EQ(ret.mandateReference, "M-0042");
    EXPECT_EQ(ret.creditorId, "DE98ZZZ09999999999");
    EXPECT_EQ(ret.endToEndId, "BEITRAG-2026-Q1-0042");
    EXPECT_EQ(ret.counterpartyAccount.bic, "INGDDEFFXXX");
    EXPECT_EQ(s.entries[1].batchPart, 1);
    EXPECT_EQ(s.entries[3].batchPart, 3);
    EXPECT_EQ(s.entries[3].batchSize, 3);
    EXPECT_EQ(s.entries[1].bookingText, "SAMMEL-GUTSCHRIFT");
  }
}

TEST(CamtGermanDay, ABatchWhoseDetailsDoNotAddUpStaysOneBooking) {
  std::string xml = germanDay("053");
  xml.replace(xml.find("<Amt Ccy=\"EUR\">150.00</Amt>"), 27, "<Amt Ccy=\"EUR\">151.00</Amt>");
  auto file = parseText(xml, "tag.xml");
  ZEV_ASSERT_OK(file);
  const Statement& s = file->statements[0];
  ASSERT_EQ(s.entries.size(), 4u);
  EXPECT_EQ(s.entries[1].signedAmount(), Money::fromCents(15100));
  EXPECT_EQ(s.entries[1].batchSize, 3);
  EXPECT_EQ(s.entries[1].batchPart, 0);
  ASSERT_EQ(s.notes.size(), 2u);  // the batch, and the balance that no longer adds up
  EXPECT_NE(s.notes[0].find("Eintrag 2 (Zeile "), std::string::npos) << s.notes[0];
  EXPECT_NE(s.notes[0].find("Sammelbuchung"), std::string::npos) << s.notes[0];
}

}  // namespace
}  // namespace zev::payments::statements::test
