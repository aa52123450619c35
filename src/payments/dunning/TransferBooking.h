// The booking of payment-slip transfers of window MAHNUNG, page "BZÜ
// Buchen" ("B&uchungslauf"): each transfer of a DTAUS file that quotes the
// reference number of an expected payment (`BAZ`) pays the member's open
// items.
//
// For each transfer of the file (with "nur Textschlüssel 67" only those):
//   - the remittance texts are searched for a reference in `BAZ`; none:
//     protocol "Referenz-Nr. nicht in BAZ.dbf gefunden. <amount>" with the
//     payer and the text; a row marked to be ignored is passed over;
//   - a row already booked ("B") is passed over ("<nr>: überlesen, da
//     bereits gebucht: <amount>") unless doubles are allowed;
//   - an amount other than the expected total is logged ("<nr>: Betrag
//     Zahlschein (<expected>) geändert in: <amount> / <name>, <first name>")
//     and passed over unless "Trotz Änderung des Überweisungsbetrages
//     buchen." is set; then the amount RECEIVED is booked, spread over the
//     open items as TransferAllocation says (the rest a credit, what it does
//     not reach stays open), so journal, open amounts and money agree;
//   - booking: the `BAZ` row is marked "B" first, then the member record
//     (and insurance record) lose the paid parts under their record locks,
//     then one journal row per part is written (`HABEN`, the payment route,
//     "BZÜ/<file date>/..."). A crash can therefore never book a transfer
//     twice; a transfer the crash cut short shows as already booked in the
//     protocol of a repeated run and is booked by hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "payments/dunning/DtausFile.h"
#include "payments/dunning/DunningTables.h"

namespace zev::payments::dunning {

struct ReceivingAccount {
  std::string mandant;
  std::string bankCode;
  std::string account;  // without leading zeros
};

struct TransferBookingRequest {
  std::string route;        // 4038 "Buchungskonto" (payment route)
  Date bookingDate;         // 4039 "Buchungsdatum"
  Date today;
  bool allowDoubles = false;       // 4040 "Doppelte Buchungen zulassen."
  bool onlyKey67 = false;          // 4043 "Bei BZÜ-Buchen nur Textschlüssel 67 auswerten."
  bool bookChangedAmounts = false; // 4045 "Trotz Änderung des Überweisungsbetrages buchen."
  bool clearDunningState = false;  // association setting UPD21 "J"
  int accountingYear = 0;          // JH1
  std::vector<ReceivingAccount> accounts;  // the association's accounts of type "BZ"
  std::string feeCaption1 = "Gebühr 1", feeCaption2 = "Gebühr 2";  // captions of fee 1 and fee 2
  // Asked at the tenth double: true to stop.
  std::function<bool()> stopAtTenthDouble;
};

struct TransferBookingResult {
  int transfers = 0;  // C records of the file
  int booked = 0;
  Money bookedSum;
  std::vector<std::string> protocol;  // the lines of the booking protocol
};

// The entries: booking date and route.
Status checkTransferBooking(const TransferBookingRequest& request);

// Books one file. Fails (nothing booked) when the file's receiving account is
// not the association's; a transfer that cannot be booked is named in the
// protocol and the run goes on.
Result<TransferBookingResult> bookTransferFile(Ui& ui, const common::AppFacts& facts, DunningTables& tables,
                                               const DtausFile& file, const std::string& fileName,
                                               const TransferBookingRequest& request);

}  // namespace zev::payments::dunning
