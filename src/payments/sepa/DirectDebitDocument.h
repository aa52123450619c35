// The content of one SEPA core direct-debit initiation file (ISO 20022
// pain.008) as plain values: the creditor, the collection date, and one
// payment block per sequence type with its debits. The texts are written as
// they stand here; DebitFilePlanner fills them from a debit slot in the SEPA
// character set and within the lengths the banks take, and
// DirectDebitCheck tells which debit breaks a limit before anything is
// written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"

namespace zev::payments::sepa {

// The message versions the program writes. pain.008.001.08 is what German
// banks take since November 2025; pain.008.001.02 is kept for the banks
// that still accept it.
enum class PainVersion { Pain008_001_08, Pain008_001_02 };

// "pain.008.001.08"
std::string_view painName(PainVersion version);
// "urn:iso:std:iso:20022:tech:xsd:pain.008.001.08"
std::string_view painNamespace(PainVersion version);

// The sequence type of a debit; the number is the group digit of the control
// row (`STATUSLS`) and of the payment-information id, and orders the blocks.
// German CORE debits send a mandate's first debit as RCUR; FRST is there
// for callers that want it.
enum class SequenceType { Rcur = 1, Ooff = 2, Fnal = 3, Frst = 4 };

// "RCUR", "OOFF", "FNAL", "FRST"
std::string_view sequenceCode(SequenceType type);
inline int groupDigit(SequenceType type) { return static_cast<int>(type); }

// A postal address of the debtor, needed only for an account in a SEPA
// country outside the EEA (Switzerland, the United Kingdom, ...).
// Structured: street, building number, postcode, town and country; hybrid:
// town and country with at most two address lines.
struct PostalAddress {
  std::string street;
  std::string buildingNumber;
  std::string postCode;
  std::string town;
  std::string country;             // ISO 3166 code, "CH"
  std::vector<std::string> lines;  // hybrid form only
};

// What the debit tells the debtor's bank about a changed mandate.
struct MandateAmendment {
  enum class Indicator {
    NotWritten,  // no `AmdmntInd` element
    False,       // `AmdmntInd` false
    True,        // `AmdmntInd` true with `AmdmntInfDtls`
  };
  Indicator indicator = Indicator::False;
  // With True: the former mandate reference when the reference changed.
  std::string originalMandateId;
  // With True: the debtor now pays from an account at another bank
  // (`OrgnlDbtrAcct` with the code "SMNDA").
  bool debtorAccountAtOtherBank = false;
};

struct DirectDebit {
  std::string memberNumber;  // names the member in messages; not written
  std::string endToEndId;
  Money amount;
  std::string mandateId;
  Date signatureDate;
  MandateAmendment amendment;
  std::string debtorName;
  std::string debtorIban;  // without blanks
  std::string debtorBic;   // empty: written as "NOTPROVIDED" (IBAN only)
  // Written only when the debtor's account lies outside the EEA.
  std::optional<PostalAddress> debtorAddress;
  std::string remittance;  // unstructured remittance text
};

struct PaymentBlock {
  std::string paymentInfoId;
  SequenceType sequenceType = SequenceType::Rcur;
  std::vector<DirectDebit> debits;

  // The sum of the debits' amounts: the block's `CtrlSum`.
  Money total() const;
};

struct Creditor {
  std::string name;
  std::string iban;  // without blanks
  std::string bic;   // empty: "NOTPROVIDED"
  std::string creditorId;  // "DE98ZZZ09999999999"
};

struct DirectDebitDocument {
  PainVersion version = PainVersion::Pain008_001_08;
  std::string messageId;
  DateTime createdUtc;  // written with "Z"
  Creditor creditor;
  Date collectionDate;
  std::vector<PaymentBlock> blocks;

  // `NbOfTxs` and `CtrlSum` of the group header: what the blocks hold.
  int transactionCount() const;
  Money total() const;
};

// Whether a debtor with an IBAN of this country must be sent with a postal
// address: every SEPA country outside the EEA.
bool addressRequired(std::string_view iban);

}  // namespace zev::payments::sepa
