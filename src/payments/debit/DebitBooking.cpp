#include "payments/debit/DebitBooking.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/JournalAppend.h"
#include "payments/OldBankData.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::debit {
namespace {

// The member's records, positioned and locked.
struct MemberLocks {
  bool insured = false;
  bool bank = false;
};

Result<MemberLocks> lockMember(DebitTables& t, const std::string& nr) {
  auto refused = [&](const char* table) {
    return Status::locked(std::string(table) + "-Datensatz bereits gesperrt.  Mitgl.Nr: " + nr);
  };
  MemberLocks l;
  ZEV_ASSIGN_OR_RETURN(bool member, seekMember(t.mitglied, "IMITGNR", nr));
  if (!member) return Status::notFound("Mitglied >" + nr + "< inzwischen gelöscht!");
  if (!t.mitglied.lockCurrent(true).isOk()) return refused("MITGLIED");
  ZEV_ASSIGN_OR_RETURN(l.insured, seekMember(t.rechtsch, "IMIRECHT", nr));
  if (l.insured && !t.rechtsch.lockCurrent(true).isOk()) return refused("RECHTSCH");
  ZEV_ASSIGN_OR_RETURN(l.bank, seekMember(t.mitgbank, "IMIMITGB", nr));
  if (l.bank && !t.mitgbank.lockCurrent(true).isOk()) return refused("MITGBANK");
  return l;
}

void releaseAll(DebitTables& t) {
  for (xbase::WorkArea* a : {&t.mitglied, &t.rechtsch, &t.mitgbank, &t.lscontrl, &t.nonzahl, &t.bankold})
    (void)a->unlockAll();
}

void revertAll(DebitTables& t) {
  for (xbase::WorkArea* a : {&t.mitglied, &t.rechtsch, &t.mitgbank, &t.lscontrl, &t.nonzahl, &t.bankold})
    (void)a->revert();
  releaseAll(t);
}

Status clearDunning(xbase::WorkArea& m) {
  ZEV_RETURN_IF_ERROR(m.putLogical("MAHNEN", false));
  ZEV_RETURN_IF_ERROR(m.putText("RMONAT", ""));
  ZEV_RETURN_IF_ERROR(m.putMoney("MAHNBTRG", Money()));
  ZEV_RETURN_IF_ERROR(m.putDate("MAHNDAT", Date()));
  ZEV_RETURN_IF_ERROR(m.putDecimal("MAHNZAHL", Decimal::fromInt(0)));
  return m.putDecimal("MAHNMON", Decimal::fromInt(0));
}

struct JournalLine {
  std::string kind;
  Money soll, haben;
  std::string text;
};

Status writeJournal(DebitTables& t, Ui& ui, const BookingRequest& r, const std::string& nr,
                    const std::vector<JournalLine>& lines) {
  for (const JournalLine& l : lines) {
    if (!data::appendJournalRow(ui, t.journal))
      return Status::ioError("Kann Datensatz nicht an JOURNAL.DBF anhängen. Mitgl.Nr: " + nr);
    ZEV_RETURN_IF_ERROR(t.journal.putText("MITGNR", nr));
    ZEV_RETURN_IF_ERROR(t.journal.putDate("BUDAT", r.bookingDate));
    ZEV_RETURN_IF_ERROR(t.journal.putText("BUCHART", l.kind));
    ZEV_RETURN_IF_ERROR(t.journal.putMoney("SOLL", l.soll));
    ZEV_RETURN_IF_ERROR(t.journal.putMoney("HABEN", l.haben));
    ZEV_RETURN_IF_ERROR(t.journal.putText("ZAHLWEG", "L"));
    ZEV_RETURN_IF_ERROR(t.journal.putText("BUTEXT", l.text.substr(0, 40)));
    ZEV_RETURN_IF_ERROR(t.journal.putText("SACHB", r.clerk));
    if (r.severalMandants) ZEV_RETURN_IF_ERROR(t.journal.putText("MDT", r.mandant));
    ZEV_RETURN_IF_ERROR(t.journal.flush());
  }
  ZEV_RETURN_IF_ERROR(t.journal.commit());
  return t.journal.unlockAll();
}

// Adds `sign` × the control row's amounts to the member's open amounts and
// premiums (-1 for a debit, +1 for a returned one) and gives the journal
// lines: HABEN = the amount for a debit, the amount negated for a return.
Result<std::vector<JournalLine>> applyRowAmounts(DebitTables& t, bool insured, int sign, const std::string& text,
                                                 Money* total) {
  std::vector<JournalLine> lines;
  for (const DebitAmountField& f : kDebitAmountFields) {
    ZEV_ASSIGN_OR_RETURN(Money amount, t.lscontrl.getMoney(f.control));
    if (amount.isZero()) continue;
    xbase::WorkArea& target = f.premium ? t.rechtsch : t.mitglied;
    if (!f.premium || insured) {
      ZEV_ASSIGN_OR_RETURN(Money open, target.getMoney(f.open));
      ZEV_RETURN_IF_ERROR(target.putMoney(f.open, open + amount * sign));
    }
    lines.push_back({f.kind, Money(), amount * -sign, text});
    *total += amount;
  }
  return lines;
}

Status commitMember(DebitTables& t, const MemberLocks& l) {
  ZEV_RETURN_IF_ERROR(t.mitglied.commit());
  if (l.insured) ZEV_RETURN_IF_ERROR(t.rechtsch.commit());
  if (l.bank) ZEV_RETURN_IF_ERROR(t.mitgbank.commit());
  return Status::ok();
}

bool stopNow(const BookingRequest& r) { return r.stopRequested && r.stopRequested(); }

// The end of one member's booking: the control row gets its mark ("B"
// booked, "R" returned), the journal its lines, and every table is written.
Status finishMember(DebitTables& t, Ui& ui, const BookingRequest& r, const std::string& nr,
                    const std::vector<JournalLine>& lines, const MemberLocks& locks, const char* mark) {
  ZEV_RETURN_IF_ERROR(t.lscontrl.putText("KZLS", mark));
  ZEV_RETURN_IF_ERROR(writeJournal(t, ui, r, nr, lines));
  ZEV_RETURN_IF_ERROR(commitMember(t, locks));
  return t.lscontrl.commit();
}

// After one member: a failure takes back what was written for the member
// and stops the run (false); otherwise the member counts as booked.
bool memberDone(DebitTables& t, const Status& s, BookingResult& result) {
  if (!s.isOk()) {
    revertAll(t);
    result.stopped = true;
    result.message = s.message();
    return false;
  }
  releaseAll(t);
  ++result.booked;
  return true;
}

}  // namespace

std::string debitBookingText(int quarter, int year) {
  return "LASTSCHR. " + std::to_string(quarter) + "/" + std::to_string(year);
}

Result<BookingResult> bookDebits(DebitTables& t, Ui& ui, const BookingRequest& r) {
  ZEV_ASSIGN_OR_RETURN(std::vector<SlotRow> rows, readSlotRows(t.lscontrl, r.mandant, r.slot));
  BookingResult result;
  int open = 0;
  for (const SlotRow& row : rows) {
    if (row.stage == "B" || row.stage == "R") continue;
    ++open;
    if (!row.written) {
      return Status::invalid("Die Lastschriften des Faches >" + r.slot +
                             "< wurden in keine SEPA-Datei geschrieben (Probelauf, Fehler in Kontodaten oder "
                             "abgebrochener Lauf) und können nicht gebucht werden. Bitte den LS-Lauf neu starten.");
    }
  }
  if (rows.empty() || open == 0) return Status::notFound("Keine Lastschriften im Fach >" + r.slot + "< zum Buchen.");

  int done = 0;
  for (const SlotRow& row : rows) {
    if (row.stage == "B" || row.stage == "R") continue;
    if (stopNow(r)) {
      result.stopped = true;
      break;
    }
    if (r.progress) r.progress(++done, open);
    const std::string& nr = row.memberNumber;
    auto locks = lockMember(t, nr);
    if (!locks) {
      releaseAll(t);
      if (locks.status().code() == StatusCode::NotFound) {
        result.skipped.push_back(locks.status().message());
        continue;
      }
      result.stopped = true;
      result.message = locks.status().message();
      break;
    }
    bool blocked = !locks->bank;
    if (locks->bank) {
      ZEV_ASSIGN_OR_RETURN(std::string rhythm, field(t.mitgbank, "ZAHLRYMS"));
      blocked = rhythm.empty() || rhythm == "0";
    }
    if (blocked) {
      const char answer = r.blockedAccount ? r.blockedAccount(nr) : 'N';
      if (answer == 'A') {
        releaseAll(t);
        result.stopped = true;
        break;
      }
      if (answer != 'J') {
        releaseAll(t);
        result.skipped.push_back("LS-Konto für Mitglied >" + nr + "< inzwischen gesperrt!");
        continue;
      }
    }
    ZEV_RETURN_IF_ERROR(t.lscontrl.goTo(row.recNo));
    if (!t.lscontrl.lockCurrent(true).isOk()) {
      releaseAll(t);
      result.stopped = true;
      result.message = "LSCONTRL-Datensatz bereits gesperrt.  Mitgl.Nr: " + nr;
      break;
    }
    Status s = [&]() -> Status {
      Money total;
      ZEV_ASSIGN_OR_RETURN(auto lines, applyRowAmounts(t, locks->insured, -1, r.text, &total));
      ZEV_RETURN_IF_ERROR(clearDunning(t.mitglied));
      if (locks->bank) {
        ZEV_RETURN_IF_ERROR(t.mitgbank.putText("KZLS", "B"));
        ZEV_ASSIGN_OR_RETURN(Decimal seq, t.mitgbank.getDecimal("SEQTYPE"));
        if (seq.rescaled(0).units() == 0) ZEV_RETURN_IF_ERROR(t.mitgbank.putDecimal("SEQTYPE", Decimal::fromInt(1)));
        if (row.oldIban || row.oldBic || row.oldMandate) {
          ZEV_ASSIGN_OR_RETURN(std::string key, t.mitgbank.getText("KEYBANKOLD"));
          ZEV_RETURN_IF_ERROR(OldBankData::markReported(t.bankold, key));
        }
      }
      ZEV_RETURN_IF_ERROR(finishMember(t, ui, r, nr, lines, *locks, "B"));
      result.total += total;
      return Status::ok();
    }();
    if (!memberDone(t, s, result)) break;
  }
  const std::string end = result.stopped ? "Buchungslauf abgebrochen!" : "Buchungslauf fertig!";
  result.message = result.message.empty() ? end : result.message + "\n" + end;
  return result;
}

Result<bool> recordReturnedDebit(DebitTables& t, const ReturnedDebit& d) {
  if (d.feeKind != '1' && d.feeKind != '2') return Status::invalid("Es sind nur die Ziffern 1,2 erlaubt");
  ZEV_ASSIGN_OR_RETURN(std::vector<SlotRow> rows, readSlotRows(t.lscontrl, d.mandant, d.slot));
  const SlotRow* row = nullptr;
  for (const SlotRow& r : rows)
    if (r.memberNumber == d.memberNumber) row = &r;
  if (!row) {
    return Status::notFound("Keine Lastschrift für Mitgl.Nr. " + d.memberNumber + " im Fach >" + d.slot +
                            "< vorhanden.");
  }
  if (row->stage != "B" && row->stage != "R")
    return Status::invalid("Für Mitgl.Nr. >" + d.memberNumber + "< liegt keine Buchung einer Lastschrift vor.");

  xbase::WorkArea& n = t.nonzahl;
  ZEV_RETURN_IF_ERROR(n.setOrder("IMINONZA"));
  const std::string key = (d.mandant.empty() ? " " : d.mandant) + d.slot + d.memberNumber;
  ZEV_ASSIGN_OR_RETURN(bool found, n.seek(xbase::SeekKey::ofText(utf8ToCp850(key))));
  if (found && !n.eof()) {
    ZEV_ASSIGN_OR_RETURN(std::string nr, field(n, "MITGNR"));
    found = nr == d.memberNumber;
  }
  if (found) {
    if (!n.lockCurrent(true).isOk())
      return Status::locked("NONZAHL-Datensatz gesperrt, Mitgl.Nr, " + d.memberNumber);
  } else {
    ZEV_RETURN_IF_ERROR(n.appendBlank(true));
  }
  ZEV_RETURN_IF_ERROR(n.putText("MDT", d.mandant));
  ZEV_RETURN_IF_ERROR(n.putText("LSFACH", d.slot));
  ZEV_RETURN_IF_ERROR(n.putText("KEYVEREIN", d.association + d.mandant));
  ZEV_RETURN_IF_ERROR(n.putText("MITGNR", d.memberNumber));
  ZEV_RETURN_IF_ERROR(n.putText("RGEB", std::string(1, d.feeKind)));
  ZEV_RETURN_IF_ERROR(n.putMoney("RBETRAG", d.fee));
  ZEV_RETURN_IF_ERROR(n.putText("NFKZ", d.fee.isZero() ? std::string() : d.reason));
  ZEV_RETURN_IF_ERROR(n.putText("LSDEL", std::string(1, d.accountAction == 'S' || d.accountAction == 'L' ? d.accountAction : ' ')));
  ZEV_RETURN_IF_ERROR(n.putText("AUSZUGNR", d.statementNumber));
  ZEV_RETURN_IF_ERROR(n.commit());
  ZEV_RETURN_IF_ERROR(n.unlockAll());
  return !found;
}

Result<BookingResult> bookReturnedDebits(DebitTables& t, Ui& ui, const BookingRequest& r) {
  struct Returned {
    uint32_t recNo;
    std::string nr, feeKind, reason, action;
    Money fee;
  };
  std::vector<Returned> returned;
  ZEV_RETURN_IF_ERROR(t.nonzahl.setOrder(0));
  for (Status s = t.nonzahl.goTop();; s = t.nonzahl.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (t.nonzahl.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(t.nonzahl, "MDT"));
    ZEV_ASSIGN_OR_RETURN(std::string slot, field(t.nonzahl, "LSFACH"));
    if (mdt != r.mandant || slot != r.slot) continue;
    Returned x{t.nonzahl.recNo(), {}, {}, {}, {}, {}};
    ZEV_ASSIGN_OR_RETURN(x.nr, field(t.nonzahl, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(x.feeKind, field(t.nonzahl, "RGEB"));
    ZEV_ASSIGN_OR_RETURN(x.reason, field(t.nonzahl, "NFKZ"));
    ZEV_ASSIGN_OR_RETURN(x.action, field(t.nonzahl, "LSDEL"));
    ZEV_ASSIGN_OR_RETURN(x.fee, t.nonzahl.getMoney("RBETRAG"));
    returned.push_back(std::move(x));
  }
  if (returned.empty()) return Status::notFound("Keine Rücklastschriften im Fach " + r.slot);
  ZEV_ASSIGN_OR_RETURN(std::vector<SlotRow> rows, readSlotRows(t.lscontrl, r.mandant, r.slot));
  std::string text = r.text;
  if (!trim(r.statementNumber).empty()) text += " - " + std::string(trim(r.statementNumber));

  BookingResult result;
  int done = 0;
  for (const Returned& x : returned) {
    if (stopNow(r)) {
      result.stopped = true;
      break;
    }
    if (r.progress) r.progress(++done, static_cast<int>(returned.size()));
    const SlotRow* row = nullptr;
    for (const SlotRow& c : rows)
      if (c.memberNumber == x.nr && c.stage == "B") row = &c;
    if (!row) continue;  // not booked, or returned already
    auto locks = lockMember(t, x.nr);
    if (!locks) {
      releaseAll(t);
      if (locks.status().code() == StatusCode::NotFound) {
        result.skipped.push_back(locks.status().message());
        continue;
      }
      result.stopped = true;
      result.message = locks.status().message();
      break;
    }
    ZEV_RETURN_IF_ERROR(t.lscontrl.goTo(row->recNo));
    if (!t.lscontrl.lockCurrent(true).isOk()) {
      releaseAll(t);
      result.stopped = true;
      result.message = "LSCONTRL-Datensatz bereits gesperrt.  Mitgl.Nr: " + x.nr;
      break;
    }
    Status s = [&]() -> Status {
      Money total;
      ZEV_ASSIGN_OR_RETURN(auto lines, applyRowAmounts(t, locks->insured, +1, text, &total));
      xbase::WorkArea& m = t.mitglied;
      if (!x.fee.isZero()) {
        const bool second = x.feeKind == "2";
        const char* feeField = second ? "ONACHG2" : "ONACHG1";
        ZEV_ASSIGN_OR_RETURN(Money open, m.getMoney(feeField));
        ZEV_RETURN_IF_ERROR(m.putMoney(feeField, open + x.fee));
        ZEV_RETURN_IF_ERROR(m.putText(second ? "NFKZ2" : "NFKZ1", x.reason));
        // The fee is charged to the member: a debit (SOLL) of the fee.
        lines.push_back({second ? "04" : "03", x.fee, Money(), "RÜCKLASTGEBÜHR"});
      }
      ZEV_RETURN_IF_ERROR(clearDunning(m));
      if (r.markInstalments) ZEV_RETURN_IF_ERROR(m.putLogical("KZRATE", true));
      if (r.setYearly) {
        ZEV_ASSIGN_OR_RETURN(Decimal mode, m.getDecimal("ZAHLMODUS"));
        if (mode.rescaled(0).units() > 0) {
          ZEV_ASSIGN_OR_RETURN(Money btrg, m.getMoney("BTRG"));
          Money prm1;
          if (locks->insured) {
            ZEV_ASSIGN_OR_RETURN(prm1, t.rechtsch.getMoney("PRM1"));
          }
          ZEV_RETURN_IF_ERROR(m.putLogical("KZRATE", false));
          ZEV_RETURN_IF_ERROR(m.putMoney("ZAHLRATE", btrg + prm1));
          ZEV_RETURN_IF_ERROR(m.putDecimal("ZAHLMODUS", Decimal::fromInt(0)));
        }
      }
      if (locks->bank) {
        if (x.action == "L") {
          ZEV_RETURN_IF_ERROR(m.putLogical("LASTS", false));
          ZEV_RETURN_IF_ERROR(t.mitgbank.deleteRecord());
        } else if (x.action == "S") {
          ZEV_RETURN_IF_ERROR(t.mitgbank.putText("ZAHLRYMS", "0"));
          ZEV_RETURN_IF_ERROR(t.mitgbank.putDate("GUELTIG", r.bookingDate));
          ZEV_RETURN_IF_ERROR(t.mitgbank.putText("SACHB", r.clerk));
          ZEV_RETURN_IF_ERROR(t.mitgbank.putText("KZLS", "R"));
          ZEV_RETURN_IF_ERROR(m.putLogical("LASTS", false));
        } else {
          ZEV_RETURN_IF_ERROR(t.mitgbank.putText("KZLS", "R"));
        }
      }
      ZEV_RETURN_IF_ERROR(finishMember(t, ui, r, x.nr, lines, *locks, "R"));
      result.total += total;
      return Status::ok();
    }();
    if (!memberDone(t, s, result)) break;
  }
  const std::string end =
      result.stopped ? "Buchungslauf Rücklastschriften abgebrochen !" : "Buchungslauf Rücklastschriften fertig !";
  result.message = result.message.empty() ? end : result.message + "\n" + end;
  return result;
}

}  // namespace zev::payments::debit
