// One row of the table `MT940`: a statement entry as imported, the member
// it was assigned to and its booking state.
//
// States (`GEBUCHT`): "N" not booked, "J" booked, "D" booked twice, "B" the
// expected payment was already booked. Kinds (`ART`): "G" a credit, "R" a
// returned direct debit, "S" another debit, "T" a reversal or a returned
// transfer; only "G" and "R" are ever booked.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

struct StatementRow {
  uint32_t recNo = 0;
  std::string state = "N";  // GEBUCHT
  bool expected = false;    // BAZ "J"
  std::string memberNumber = "???";
  std::string name, firstName;
  bool directDebit = false;  // LS
  std::string payer;         // AUFTRGEBER
  std::string payerKey;      // KEYNAME
  std::string bookingText;   // BUCHTEXT
  std::string purpose[4];    // VZWECK1 … VZWECK4
  std::string bankCode, accountNumber;  // BLZ, KTONR of the statement
  std::string statementNumber;          // AUSZUG
  Date valueDate, bookingDate;
  Money amount;  // always positive; the sign is in `credit`
  std::string transactionCode;  // GVC
  std::string route;            // ZAHLWEG
  std::string source;           // IMPORT
  bool credit = true;           // SH "H"; "S" a debit
  char kind = 'G';              // ART
  std::string iban, bic;        // the payer's account
  std::string endToEndId, mandateReference;  // EREF, MREF
  std::string returnReason;                  // RUECKGRUND
  char rule = ' ';                           // REGEL
  std::string entryKey;                      // EINTRAG
  std::string remittance;                    // ZWECK, the whole remittance

  bool assigned() const { return memberNumber != "???" && !memberNumber.empty(); }
  // "nicht gebucht", "gebucht", "doppelt gebucht", "war bereits gebucht".
  std::string stateText() const;

  static Result<StatementRow> read(const xbase::WorkArea& mt940);
  // Writes every field into the current record of the area.
  Status write(xbase::WorkArea& mt940) const;
};

}  // namespace zev::payments::booking
