#include "payments/dunning/TransferBooking.h"

#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/BookingFunctions.h"
#include "payments/ExpectedPayments.h"
#include "payments/debit/DebitRecords.h"
#include "payments/dunning/TransferAllocation.h"

namespace zev::payments::dunning {
namespace {

using common::formatAmount;
using debit::field;
using debit::seekMember;

std::string withoutLeadingZeros(std::string s) {
  const size_t p = s.find_first_not_of('0');
  return p == std::string::npos ? std::string() : s.substr(p);
}

// The journal text of a part: "BZÜ/<date>" and what the part pays.
std::string bookingText(const BookedPart& p, const DtausFile& f, const TransferBookingRequest& r) {
  std::string t = "BZÜ/" + (f.date.isEmpty() ? f.dateText : f.date.toGerman().substr(0, 6) +
                                                                  f.date.toGerman().substr(8, 2));
  const std::string kind = p.kind;
  const int jh1 = r.accountingYear;
  if (kind == "01") return t + "/ B." + std::to_string(jh1);
  if (kind == "02") return t + "/Aufnahmegebühr";
  if (kind == "03") return t + "/" + r.feeCaption1;
  if (kind == "04") return t + "/" + r.feeCaption2;
  if (kind == "05") return t + "/Mahngebühr";
  if (kind == "09") return t + "/Sonderkosten";
  if (kind == "06" || kind == "07" || kind == "08") return t + "/" + std::to_string(jh1 - (kind[1] - '5'));
  return t + "/RSV " + std::to_string(jh1 - (kind[1] - '0'));  // "10".."13"
}


}  // namespace

Status checkTransferBooking(const TransferBookingRequest& r) {
  if (r.bookingDate.isEmpty() || r.bookingDate > r.today)
    return Status::invalid("Buchungsdatum leer oder größer Tagesdatum.");
  if (trim(r.route).empty()) return Status::invalid("Angabe Zahlweg, Konto fehlt.");
  return Status::ok();
}

Result<TransferBookingResult> bookTransferFile(Ui& ui, const common::AppFacts& facts, DunningTables& t,
                                               const DtausFile& f, const std::string& fileName,
                                               const TransferBookingRequest& r) {
  ZEV_RETURN_IF_ERROR(checkTransferBooking(r));
  const ReceivingAccount* receiving = nullptr;
  for (const ReceivingAccount& a : r.accounts)
    if (a.bankCode == f.bankCode) receiving = &a;
  const std::string mandant = r.accounts.empty() ? std::string() : r.accounts.front().mandant;
  if (!receiving) return Status::invalid("BLZ " + f.bankCode + " für BZÜ nicht im Vereinsstamm " + mandant);
  bool accountKnown = false;
  for (const ReceivingAccount& a : r.accounts)
    if (a.bankCode == f.bankCode && withoutLeadingZeros(a.account) == withoutLeadingZeros(f.account))
      accountKnown = true;
  if (!accountKnown)
    return Status::invalid("Konto-Nr. " + f.account + " für BZÜ nicht im Vereinsstamm " + receiving->mandant);

  TransferBookingResult result;
  auto& log = result.protocol;
  log.push_back("Buchungsprotokoll BZÜ-Verfahren, durchgeführt am " + r.today.toGerman());
  log.push_back("Buchungsdatum: " + r.bookingDate.toGerman() + ", Datei: " + fileName);
  ExpectedPayments baz(t.baz);
  int doubles = 0;
  for (const DtausTransfer& tr : f.transfers) {
    ++result.transfers;
    if (r.onlyKey67 && tr.textKey != "67") continue;
    std::optional<ExpectedPayment> e;
    for (const std::string& cand : referenceCandidates(tr)) {
      ZEV_ASSIGN_OR_RETURN(e, baz.findByReference(cand));
      if (e) break;
    }
    const std::string amount = formatAmount(tr.amount);
    if (!e) {
      log.push_back("Referenz-Nr. nicht in BAZ.dbf gefunden. " + amount);
      log.push_back("Auftraggeber: " + tr.payerName);
      for (const std::string& line : tr.remittance) log.push_back(line);
      continue;
    }
    if (e->kind.empty()) continue;
    const std::string& nr = e->memberNumber;
    ZEV_ASSIGN_OR_RETURN(bool member, seekMember(t.mitglied, "IMITGNR", nr));
    if (!member) {
      log.push_back("Mitglied nicht mehr gespeichert: " + nr);
      continue;
    }
    if (e->isBooked()) {
      if (!r.allowDoubles) {
        log.push_back(nr + ": überlesen, da bereits gebucht: " + amount);
        continue;
      }
      log.push_back(nr + ", Doppelte Buchung: " + amount);
      if (++doubles == 10 && r.stopAtTenthDouble && r.stopAtTenthDouble()) break;
    }
    if (tr.amount != e->total()) {
      ZEV_ASSIGN_OR_RETURN(std::string name, field(t.mitglied, "NAME"));
      ZEV_ASSIGN_OR_RETURN(std::string first, field(t.mitglied, "VNAME"));
      log.push_back(nr + ": Betrag Zahlschein (" + formatAmount(e->total()) + ") geändert in: " + amount + " / " +
                    name + ", " + first);
      if (!r.bookChangedAmounts) continue;
    }
    if (!(tr.amount > Money())) {
      log.push_back(nr + ": kein positiver Betrag, nicht gebucht: " + amount);
      continue;
    }
    const TransferAllocation alloc = allocateTransfer(*e, tr.amount);
    bool premiums = false;
    for (const BookedPart& p : alloc.parts) premiums |= p.premium;

    // The record locks first, without waiting: nothing is changed when one
    // of them is held elsewhere.
    if (!t.mitglied.lockCurrent(true).isOk()) {
      log.push_back("Keine Buchung wg. Mitglied-Satzsperre: " + nr);
      continue;
    }
    if (premiums) {
      ZEV_ASSIGN_OR_RETURN(bool insured, seekMember(t.rechtsch, "IMIRECHT", nr));
      if (!insured) {
        (void)t.mitglied.unlockAll();
        log.push_back("RS-Mitglied nicht mehr vorhanden: " + nr);
        continue;
      }
      if (!t.rechtsch.lockCurrent(true).isOk()) {
        (void)t.mitglied.unlockAll();
        log.push_back("Keine Buchung wg. RS-Satzsperre: " + nr);
        continue;
      }
    }
    // Marked booked before anything is paid: a run cut short never books the
    // same transfer again.
    if (Status s = baz.markBooked(*e, r.bookingDate); !s.isOk()) {
      (void)t.mitglied.unlockAll();
      if (premiums) (void)t.rechtsch.unlockAll();
      return s;
    }
    for (const BookedPart& p : alloc.parts) {
      xbase::WorkArea& a = p.premium ? t.rechtsch : t.mitglied;
      ZEV_ASSIGN_OR_RETURN(Money open, a.getMoney(p.openField));
      ZEV_RETURN_IF_ERROR(a.putMoney(p.openField, open - p.amount));
    }
    if (r.clearDunningState) {
      ZEV_RETURN_IF_ERROR(t.mitglied.putLogical("MAHNEN", false));
      ZEV_RETURN_IF_ERROR(t.mitglied.putDecimal("MAHNZAHL", Decimal::fromInt(0)));
      ZEV_RETURN_IF_ERROR(t.mitglied.putDate("MAHNDAT", Date()));
      ZEV_RETURN_IF_ERROR(t.mitglied.putMoney("MAHNBTRG", Money()));
    }
    Status written = t.mitglied.commit();
    if (written.isOk() && premiums) written = t.rechtsch.commit();
    (void)t.mitglied.unlockAll();
    if (premiums) (void)t.rechtsch.unlockAll();
    ZEV_RETURN_IF_ERROR(written);
    common::BookingOptions options;
    options.cZahlweg = r.route;
    options.lAsPayment = true;
    for (const BookedPart& p : alloc.parts) {
      auto rec = common::bookToJournal(ui, facts, t.journal, nr, p.kind, -p.amount, r.bookingDate,
                                       bookingText(p, f, r), options);
      if (!rec.isOk()) return rec.status();
    }
    if (!alloc.credit.isZero()) log.push_back(nr + ": Guthaben " + formatAmount(alloc.credit));
    if (!alloc.arrears.isZero()) log.push_back(nr + ": offen bleiben " + formatAmount(alloc.arrears));
    ++result.booked;
    result.bookedSum += tr.amount;
  }
  log.push_back("Bank: " + f.bankName + ", BLZ " + f.bankCode + ", Konto " + f.account);
  log.push_back("Erstellungsdatum: " + (f.date.isEmpty() ? f.dateText : f.date.toGerman()));
  log.push_back("Anzahl C-Datensätze der Datei: " + std::to_string(f.transfers.size()));
  log.push_back("Betragssumme lt. Datei: " + formatAmount(f.amountSum()));
  log.push_back("Kontrollsumme Kontonummern: " + std::to_string(f.accountSum()));
  log.push_back("Kontrollsumme Bankleitzahlen: " + std::to_string(f.bankCodeSum()));
  log.push_back("Anzahl der gebuchten Datensätze: " + std::to_string(result.booked));
  return result;
}

}  // namespace zev::payments::dunning
