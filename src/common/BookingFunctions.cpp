#include "common/BookingFunctions.h"

#include <vector>

#include "base/StringUtil.h"
#include "common/DateFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/AppendedRow.h"
#include "data/JournalAppend.h"
#include "xbase/FieldCodec.h"

namespace zev::common {
namespace {

// Everything is checked before the row is appended, so that a refused
// booking leaves nothing behind.
Status checkBooking(const xbase::WorkArea& journal, std::string_view cMitgnr, std::string_view cBuchart,
                    Money nAmount, Date dDate, const BookingOptions& options) {
  const std::string table = journal.table().name();
  for (const char* name : {"MITGNR", "BUDAT", "BUCHART", "SOLL", "HABEN", "ZAHLWEG", "BUTEXT", "SACHB", "MDT", "IFELD"})
    if (!journal.field(name)) return Status::invalid("Der Tabelle " + table + " fehlt das Buchungsfeld " + name + ".");
  if (!options.cReNr.empty() && !journal.field("RENR"))
    return Status::invalid("Der Tabelle " + table + " fehlt das Feld RENR für die Rechnungsnummer.");
  if (trim(cMitgnr).empty()) return Status::invalid("Buchung ohne Mitgliedsnummer.");
  if (cBuchart.size() != 2 || cBuchart[0] < '0' || cBuchart[0] > '9' || cBuchart[1] < '0' || cBuchart[1] > '9')
    return Status::invalid("Buchungsart >" + std::string(cBuchart) + "< ist keine zweistellige Zahl.");
  if (dDate.isEmpty()) return Status::invalid("Buchungsdatum fehlt.");
  const xbase::FieldDef& f = *journal.field(nAmount > Money() && !options.lAsPayment ? "SOLL" : "HABEN");
  std::vector<uint8_t> scratch(journal.recordLength());
  Status fits = xbase::FieldCodec::encodeNumber((-nAmount).toDecimal(), f, scratch.data());
  if (!fits.isOk()) return Status::invalid("Betrag " + nAmount.toPlainString() + " passt nicht in das Feld " + f.name + ".");
  return Status::ok();
}

Status writeRow(const AppFacts& facts, xbase::WorkArea& j, std::string_view cMitgnr, std::string_view cBuchart,
                Money nAmount, Date dDate, std::string_view cText, const BookingOptions& options) {
  ZEV_RETURN_IF_ERROR(j.putText("MITGNR", trim(cMitgnr)));
  ZEV_RETURN_IF_ERROR(j.putDate("BUDAT", dDate));
  ZEV_RETURN_IF_ERROR(j.putText("BUCHART", cBuchart));
  if (nAmount > Money() && !options.lAsPayment) {
    ZEV_RETURN_IF_ERROR(j.putMoney("SOLL", -nAmount));
    if (options.lRouteOnDebit && !options.cZahlweg.empty()) ZEV_RETURN_IF_ERROR(j.putText("ZAHLWEG", options.cZahlweg));
  } else {
    ZEV_RETURN_IF_ERROR(j.putText("ZAHLWEG", options.cZahlweg.empty() ? "K" : options.cZahlweg));
    ZEV_RETURN_IF_ERROR(j.putMoney("HABEN", -nAmount));
  }
  ZEV_RETURN_IF_ERROR(j.putText("BUTEXT", cText));
  ZEV_RETURN_IF_ERROR(j.putText("SACHB", clerkText(facts)));
  ZEV_RETURN_IF_ERROR(j.putText("MDT", mandantOf(cMitgnr, facts.cMDT)));
  ZEV_RETURN_IF_ERROR(j.putText("IFELD", descendingDateKeyText(dDate)));
  if (!options.cReNr.empty()) ZEV_RETURN_IF_ERROR(j.putText("RENR", options.cReNr));
  return j.flush();
}

}  // namespace

Result<uint32_t> bookToJournal(Ui& ui, const AppFacts& facts, xbase::WorkArea& journal, std::string_view cMitgnr,
                        std::string_view cBuchart, Money nAmount, Date dDate, std::string_view cText,
                        const BookingOptions& options) {
  if (nAmount.isZero()) return uint32_t{0};
  ZEV_RETURN_IF_ERROR(checkBooking(journal, cMitgnr, cBuchart, nAmount, dDate, options));
  if (!data::appendJournalRow(ui, journal))
    return Status::cancelled("Kann Datensatz nicht an " + journal.table().name() + " anhängen.");
  const uint32_t recNo = journal.recNo();
  Status s = writeRow(facts, journal, cMitgnr, cBuchart, nAmount, dDate, cText, options);
  if (!s.isOk()) {
    // Take the half-written row out of every evaluation; a row that stays
    // is named, so that it can be checked.
    Status back = data::takeBackAppendedRow(journal);
    // The lock goes at the latest with the table; the booking has failed
    // either way and says so.
    (void)journal.unlockRecord(recNo);
    if (!back.isOk())
      return Status(s.code(), s.message() + "\r\n" + data::rowLeftBehindText(journal.table().name(), recNo, back));
    return s;
  }
  ZEV_RETURN_IF_ERROR(journal.unlockRecord(recNo));
  return recNo;
}

}  // namespace zev::common
