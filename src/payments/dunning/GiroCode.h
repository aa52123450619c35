// The text of the EPC QR code ("GiroCode") on reminders and dues invoices,
// which banking apps read to fill in a SEPA credit transfer: the format of
// the European Payments Council, version 002, UTF-8, lines separated by LF:
//
//   BCD / 002 / 1 / SCT / <BIC or empty> / <beneficiary> / <IBAN> /
//   EUR<amount> / <purpose: empty> / <creditor reference: empty> /
//   <remittance text>
//
// The reference number of the payment slip goes into the remittance text,
// where the association's booking looks for it.
//
//   auto text = giroCodePayload({.bic = "COBADEFFXXX", .name = "Mieterverein Musterstadt e.V.",
//                                .iban = "DE89 3704 0044 0532 0130 00", .amount = Money::fromCents(6250),
//                                .remittance = "1000000010013 Mitglied 1000001"});
#pragma once

#include <string>

#include "base/Money.h"
#include "base/Status.h"

namespace zev::payments::dunning {

struct GiroCodeTransfer {
  std::string bic;         // optional (8 or 11 characters)
  std::string name;        // the association, at most 70 characters
  std::string iban;        // blanks are removed
  Money amount;            // 0.01 .. 999999999.99
  std::string remittance;  // at most 140 characters
};

// The payload, or a message why the transfer cannot be written as a code
// (no IBAN, an amount that is not positive, ...). A name or remittance text
// too long is cut at a character boundary.
Result<std::string> giroCodePayload(const GiroCodeTransfer& transfer);

}  // namespace zev::payments::dunning
