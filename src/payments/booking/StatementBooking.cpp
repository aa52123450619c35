#include "payments/booking/StatementBooking.h"

#include <algorithm>
#include <optional>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "common/AmountFunctions.h"
#include "common/BookingFunctions.h"
#include "payments/booking/StatementRow.h"
#include "payments/debit/DebitBooking.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::booking {
namespace {

using debit::kDebitAmountFields;

std::string amountText(Money m) { return common::formatAmount(m); }

std::string who(const StatementRow& r) { return r.name + ", " + r.firstName; }

// The fee reason ("NFRG") of a bank's return reason: no cover, objection
// to the debit, account closed; "" for the others.
std::string feeReasonOf(const std::string& reason) {
  if (reason == "AM04" || reason == "MS03") return "01";
  if (reason == "MD06" || reason == "MD01" || reason == "MS02") return "02";
  if (reason == "AC04" || reason == "AC01" || reason == "AC06") return "03";
  return "";
}

Status setRowState(xbase::WorkArea& mt940, uint32_t rec, const std::string& state) {
  ZEV_RETURN_IF_ERROR(mt940.goTo(rec));
  ZEV_RETURN_IF_ERROR(mt940.lockCurrent(true));
  Status s = mt940.putText("GEBUCHT", state);
  if (s.isOk()) s = mt940.commit();
  if (!s.isOk()) (void)mt940.revert();
  (void)mt940.unlockRecord(rec);
  return s;
}

}  // namespace

Result<bool> markRowBooked(xbase::WorkArea& mt940, uint32_t rec, const std::string& entryKey) {
  if (rec == 0 || rec > mt940.recCount()) return false;
  ZEV_RETURN_IF_ERROR(mt940.goTo(rec));
  if (mt940.isDeleted()) return false;
  ZEV_ASSIGN_OR_RETURN(StatementRow row, StatementRow::read(mt940));
  if (row.entryKey != entryKey) return false;
  ZEV_RETURN_IF_ERROR(setRowState(mt940, rec, "J"));
  return true;
}

namespace {

struct LastDebit {
  std::string mandant, slot;
  Money amount;
};

// The member's last booked debit ("B") among the control rows.
Result<std::optional<LastDebit>> lastBookedDebit(xbase::WorkArea& lscontrl, const std::string& nr) {
  std::optional<LastDebit> last;
  ZEV_RETURN_IF_ERROR(lscontrl.setOrder(0));
  for (Status s = lscontrl.goTop();; s = lscontrl.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (lscontrl.eof()) break;
    if (lscontrl.isDeleted()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string m, debit::field(lscontrl, "MITGNR"));
    if (m != nr) continue;
    ZEV_ASSIGN_OR_RETURN(std::string stage, debit::field(lscontrl, "KZLS"));
    if (stage != "B") continue;
    LastDebit d;
    ZEV_ASSIGN_OR_RETURN(d.mandant, debit::field(lscontrl, "MDT"));
    ZEV_ASSIGN_OR_RETURN(d.slot, debit::field(lscontrl, "LSFACH"));
    for (const auto& f : kDebitAmountFields) {
      ZEV_ASSIGN_OR_RETURN(Money part, lscontrl.getMoney(f.control));
      d.amount += part;
    }
    last = d;
  }
  return last;
}

}  // namespace

std::string statementJournalText(Date bookingDate, size_t part, const StatementBookingRequest& r) {
  const std::string head = "MT940/" + bookingDate.toGerman();
  const int y = r.accountingYear;
  switch (part) {
    case 0: return head + "/ B." + std::to_string(y);
    case 1: return head + "/" + r.feeCaptions[0];
    case 2: return head + "/" + r.feeCaptions[1];
    case 3: return head + "/" + r.feeCaptions[2];
    case 4: return head + "/" + r.feeCaptions[3];
    case 5: case 6: case 7: return head + "/" + std::to_string(y - static_cast<int>(part - 4));
    case 8: return head + "/" + r.feeCaptions[4];
    default: return head + "/RSV " + std::to_string(y - static_cast<int>(part - 9));
  }
}

namespace {

class BookingRun {
 public:
  BookingRun(StatementTables& t, Ui& ui, const StatementBookingRequest& r) : t_(t), ui_(ui), r_(r) {}

  Result<StatementBookingResult> run() {
    log("Buchungsprotokoll MT940-Verfahren, durchgeführt am " + r_.today.toGerman());
    int done = 0;
    for (uint32_t rec : r_.rows) {
      if (r_.stopRequested && r_.stopRequested()) {
        out_.stopped = true;
        break;
      }
      if (r_.progress) r_.progress(++done, static_cast<int>(r_.rows.size()));
      ZEV_RETURN_IF_ERROR(t_.mt940.goTo(rec));
      if (t_.mt940.eof() || t_.mt940.isDeleted()) continue;
      ZEV_ASSIGN_OR_RETURN(StatementRow row, StatementRow::read(t_.mt940));
      if (row.kind == 'G') {
        ZEV_RETURN_IF_ERROR(bookCredit(row));
      } else if (row.kind == 'R') {
        ZEV_RETURN_IF_ERROR(bookReturnedDebit(row));
      } else {
        log(row.payer + " " + amountText(row.amount) + ": Belastung, wird nicht gebucht.");
      }
      if (out_.stopped) break;
    }
    log("Betragssumme, " + amountText(out_.total));
    log("Anzahl der gebuchten Datensätze " + std::to_string(out_.booked));
    out_.message = out_.stopped ? "Buchungslauf abgebrochen!" : std::to_string(out_.booked) + " Datensätze gebucht.";
    return out_;
  }

 private:
  void log(std::string line) { out_.protocol.push_back(std::move(line)); }

  bool alreadyDone(const StatementRow& row) const {
    return row.state == "J" || row.state == "B" || row.state == "D";
  }

  Status bookCredit(const StatementRow& row) {
    if (!row.assigned()) {
      log("Keinem Mitglied zugeordnet: " + row.payer + " " + amountText(row.amount));
      return Status::ok();
    }
    const std::string& nr = row.memberNumber;
    if (!r_.alsoWithoutOpenAmounts && alreadyDone(row)) {
      if (row.state == "B") log(nr + ": überlesen, da bereits gebucht: " + amountText(row.amount));
      return Status::ok();
    }
    std::optional<ExpectedPayment> expected;
    if (row.expected && r_.expected.byMember) {
      ZEV_ASSIGN_OR_RETURN(expected, r_.expected.byMember(nr));
      if (!expected) {
        log("Mitgl.Nr. nicht in BAZ.dbf: Mitgl.Nr.= " + nr + " / " + row.payer);
        return Status::ok();
      }
    }
    ZEV_ASSIGN_OR_RETURN(bool found, debit::seekMember(t_.debit.mitglied, "IMITGNR", nr));
    if (!found) {
      log("Mitglied nicht mehr gespeichert: " + nr);
      return Status::ok();
    }
    ZEV_ASSIGN_OR_RETURN(bool insured, debit::seekMember(t_.debit.rechtsch, "IMIRECHT", nr));

    std::array<Money, 13> open{};
    Money openSum;
    for (size_t i = 0; i < kDebitAmountFields.size(); ++i) {
      const auto& f = kDebitAmountFields[i];
      if (f.premium && !insured) continue;
      ZEV_ASSIGN_OR_RETURN(open[i], (f.premium ? t_.debit.rechtsch : t_.debit.mitglied).getMoney(f.open));
      openSum += open[i];
    }
    if (!r_.alsoWithoutOpenAmounts && !(openSum > Money())) {
      log(nr + ": keine offenen Beträge, nicht gebucht / " + who(row));
      return Status::ok();
    }

    std::array<Money, 13> parts{};
    if (expected) {
      parts = expected->journalParts();
      if (expected->total().toPlainString() != row.amount.toPlainString()) {
        log(nr + ": Überweisungsbetrag (" + amountText(expected->total()) + ") geändert in: " +
            amountText(row.amount) + " / " + who(row));
        return Status::ok();
      }
    } else {
      Money positive;
      for (size_t i = 0; i < open.size(); ++i)
        if (open[i] > Money()) {
          parts[i] = open[i];
          positive += open[i];
        }
      if (positive != row.amount) {
        if (!r_.alsoWithoutOpenAmounts) {
          log(nr + ": Überweisungsbetrag " + amountText(row.amount) + " ungleich offene Beträge (" +
              amountText(positive) + "), bitte einzeln buchen / " + who(row));
          return Status::ok();
        }
        // The member dialog's proposal: the current premium first, the rest onto the dues.
        parts = {};
        Money premium = insured && open[9] > Money() ? std::min(open[9], row.amount) : Money();
        parts[9] = premium;
        parts[0] = row.amount - premium;
      }
    }

    // Under the member's (and insurance record's) lock.
    const bool premiumPart = parts[9] != Money() || parts[10] != Money() || parts[11] != Money() ||
                             parts[12] != Money();
    if (premiumPart && !insured) {
      log("RS-Mitglied nicht mehr vorhanden: " + nr);
      return Status::ok();
    }
    if (!t_.debit.mitglied.lockCurrent(true).isOk()) {
      log("Keine Buchung wg. Mitglied-Satzsperre: " + nr);
      return Status::ok();
    }
    if (premiumPart && !t_.debit.rechtsch.lockCurrent(true).isOk()) {
      (void)t_.debit.mitglied.unlockAll();
      log("Keine Buchung wg. RS-Satzsperre: " + nr);
      return Status::ok();
    }
    Status s = [&]() -> Status {
      for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].isZero()) continue;
        const auto& f = kDebitAmountFields[i];
        xbase::WorkArea& target = f.premium ? t_.debit.rechtsch : t_.debit.mitglied;
        ZEV_ASSIGN_OR_RETURN(Money o, target.getMoney(f.open));
        ZEV_RETURN_IF_ERROR(target.putMoney(f.open, o - parts[i]));
      }
      xbase::WorkArea& m = t_.debit.mitglied;
      ZEV_RETURN_IF_ERROR(m.putDate("GUELTIG", r_.today));
      if (r_.clearDunning && row.amount > Money()) {
        ZEV_RETURN_IF_ERROR(m.putText("RMONAT", ""));
        ZEV_RETURN_IF_ERROR(m.putMoney("MAHNBTRG", Money()));
        ZEV_RETURN_IF_ERROR(m.putLogical("MAHNEN", false));
        ZEV_RETURN_IF_ERROR(m.putDate("MAHNDAT", Date()));
        ZEV_RETURN_IF_ERROR(m.putDecimal("MAHNZAHL", Decimal::fromInt(0)));
      }
      common::BookingOptions o;
      o.cZahlweg = row.route.empty() ? "G" : row.route;
      o.lAsPayment = true;
      for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].isZero()) continue;
        auto booked = common::bookToJournal(ui_, r_.facts, t_.debit.journal, nr, kDebitAmountFields[i].kind, -parts[i],
                                            row.bookingDate, statementJournalText(row.bookingDate, i, r_), o);
        ZEV_RETURN_IF_ERROR(booked.status());
      }
      ZEV_RETURN_IF_ERROR(m.commit());
      if (premiumPart) ZEV_RETURN_IF_ERROR(t_.debit.rechtsch.commit());
      return Status::ok();
    }();
    if (!s.isOk()) {
      (void)t_.debit.mitglied.revert();
      (void)t_.debit.rechtsch.revert();
    }
    (void)t_.debit.mitglied.unlockAll();
    (void)t_.debit.rechtsch.unlockAll();
    if (!s.isOk()) {
      log(nr + ": nicht gebucht: " + s.message());
      out_.stopped = s.code() == StatusCode::Cancelled;
      return Status::ok();
    }
    if (expected && r_.expected.markBooked) ZEV_RETURN_IF_ERROR(r_.expected.markBooked(nr, r_.today));
    ZEV_RETURN_IF_ERROR(setRowState(t_.mt940, row.recNo, row.state == "J" ? "D" : "J"));
    ++out_.booked;
    out_.total += row.amount;
    log(nr + ": " + amountText(row.amount) + " gebucht / " + who(row));
    return Status::ok();
  }

  Status bookReturnedDebit(const StatementRow& row) {
    if (alreadyDone(row)) return Status::ok();
    if (!row.assigned()) {
      log("Rücklastschrift ohne Mitglied: " + row.payer + " " + amountText(row.amount) + ", bitte von Hand erfassen.");
      return Status::ok();
    }
    const std::string& nr = row.memberNumber;
    ZEV_ASSIGN_OR_RETURN(auto last, lastBookedDebit(t_.debit.lscontrl, nr));
    if (!last) {
      log(nr + ": keine gebuchte Lastschrift gefunden, Rücklastschrift " + amountText(row.amount) +
          " nicht gebucht / " + who(row));
      return Status::ok();
    }
    debit::ReturnedDebit d;
    d.mandant = last->mandant;
    d.slot = last->slot;
    d.association = r_.facts.cVnr;
    d.memberNumber = nr;
    d.feeKind = '1';
    d.fee = row.amount > last->amount ? row.amount - last->amount : Money();
    d.reason = feeReasonOf(row.returnReason);
    d.statementNumber = row.statementNumber.substr(0, 8);
    auto recorded = debit::recordReturnedDebit(t_.debit, d);
    if (!recorded) {
      log(nr + ": Rücklastschrift nicht erfasst: " + recorded.status().message());
      return Status::ok();
    }
    debit::BookingRequest b;
    b.mandant = last->mandant;
    b.slot = last->slot;
    b.bookingDate = row.bookingDate;
    b.clerk = common::clerkText(r_.facts);
    b.text = "RÜCK-LS" + (row.returnReason.empty() ? std::string() : " " + row.returnReason);
    b.statementNumber = row.statementNumber;
    b.severalMandants = r_.facts.cMDT.size() > 1;
    ZEV_ASSIGN_OR_RETURN(debit::BookingResult booked, debit::bookReturnedDebits(t_.debit, ui_, b));
    for (const auto& line : booked.skipped) log(line);
    // Booked when the member's control row is now marked returned.
    ZEV_ASSIGN_OR_RETURN(auto still, lastBookedDebit(t_.debit.lscontrl, nr));
    const bool done = !still || still->slot != last->slot || still->mandant != last->mandant;
    if (!done) {
      log(nr + ": Rücklastschrift nicht gebucht: " + booked.message);
      if (booked.stopped) out_.stopped = true;
      return Status::ok();
    }
    ZEV_RETURN_IF_ERROR(setRowState(t_.mt940, row.recNo, "J"));
    ++out_.booked;
    ++out_.returnedDebits;
    log(nr + ": Rücklastschrift " + amountText(row.amount) +
        (row.returnReason.empty() ? std::string() : " (Grund " + row.returnReason + ")") + " gebucht / " + who(row));
    return Status::ok();
  }

  StatementTables& t_;
  Ui& ui_;
  const StatementBookingRequest& r_;
  StatementBookingResult out_;
};

}  // namespace

Result<StatementBookingResult> bookStatementRows(StatementTables& tables, Ui& ui,
                                                 const StatementBookingRequest& request) {
  BookingRun run(tables, ui, request);
  return run.run();
}

Status writeProtocol(xbase::WorkArea& a, const std::vector<std::string>& lines) {
  if (a.isExclusive()) {
    ZEV_RETURN_IF_ERROR(a.zap());
  } else {
    ZEV_RETURN_IF_ERROR(a.setOrder(0));
    for (Status s = a.goTop();; s = a.skip(1)) {
      ZEV_RETURN_IF_ERROR(s);
      if (a.eof()) break;
      if (a.isDeleted()) continue;
      const uint32_t rec = a.recNo();
      ZEV_RETURN_IF_ERROR(a.lockCurrent(true));
      ZEV_RETURN_IF_ERROR(a.deleteRecord());
      ZEV_RETURN_IF_ERROR(a.commit());
      ZEV_RETURN_IF_ERROR(a.unlockRecord(rec));
    }
  }
  for (const auto& line : lines) {
    ZEV_RETURN_IF_ERROR(a.appendBlank(true));
    const uint32_t rec = a.recNo();
    ZEV_RETURN_IF_ERROR(a.putText("ZEILE01", line.substr(0, 100)));
    ZEV_RETURN_IF_ERROR(a.putText("ZEILE02", line.empty() ? "þ" : ""));
    ZEV_RETURN_IF_ERROR(a.commit());
    ZEV_RETURN_IF_ERROR(a.unlockRecord(rec));
  }
  return Status::ok();
}

}  // namespace zev::payments::booking
