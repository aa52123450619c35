#include "payments/dunning/DunningRun.h"

#include <functional>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "payments/ExpectedPayments.h"
#include "payments/debit/DebitRecords.h"
#include "payments/dunning/PaymentReference.h"

namespace zev::payments::dunning {
namespace {

using debit::field;
using debit::seekMember;

constexpr const char* kFeeText = "MAHNGEBÜHR";

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n % 100); }

// Deletes the control rows of run code + mandant (CONTROL is held by the
// run's file lock).
Status deleteRunRows(xbase::WorkArea& c, const std::string& runCode, const std::string& mandant) {
  ZEV_RETURN_IF_ERROR(c.setOrder(0));
  for (Status s = c.goTop();; s = c.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (c.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string code, field(c, "LAUFNR"));
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(c, "MDT"));
    if (code != runCode || mdt != mandant) continue;
    ZEV_RETURN_IF_ERROR(c.lockCurrent(true));
    ZEV_RETURN_IF_ERROR(c.deleteRecord());
    ZEV_RETURN_IF_ERROR(c.flush());
  }
  return c.commit();
}

struct ControlRow {
  std::string runCode, mandant, memberNumber, reference, clerk, pcName;
  int number = 0;
  Date periodEnd, created;
  DunningAmounts amounts;
  Money runFee;
  bool remembered = false;
};

Status appendControlRow(xbase::WorkArea& c, xbase::WorkArea& m, const ControlRow& row) {
  if (!c.appendBlank(true).isOk())
    return Status::ioError("Netzfehler, konnte keinen Datensatz an CONTROL.DBF anhängen. (Mitgl. " +
                           row.memberNumber + ")");
  const DunningAmounts& a = row.amounts;
  ZEV_RETURN_IF_ERROR(c.putText("MITGNR", row.memberNumber));
  ZEV_RETURN_IF_ERROR(c.putText("LAUFNR", row.runCode));
  ZEV_RETURN_IF_ERROR(c.putText("MDT", row.mandant));
  using Copy = std::pair<const char*, const char*>;
  for (const auto& [to, from] : std::initializer_list<Copy>{{"NAME", "NAME"}, {"VORNAME", "VNAME"}, {"PLZ", "PLZ"},
                                                           {"ORT", "ORT"}, {"STRASSE", "STRASSE"},
                                                           {"ANREDEKZ", "ANREDKZ"}, {"ADRZUSATZ", "ZUADRESSE"},
                                                           {"NFKZ1", "NFKZ1"}, {"NFKZ2", "NFKZ2"}}) {
    ZEV_ASSIGN_OR_RETURN(std::string raw, m.getRaw(from));
    ZEV_RETURN_IF_ERROR(c.putRaw(to, raw));
  }
  ZEV_RETURN_IF_ERROR(c.putDecimal("SATZNR", Decimal::fromInt(row.number)));
  ZEV_RETURN_IF_ERROR(c.putDate("BISDAT", row.periodEnd));
  ZEV_RETURN_IF_ERROR(c.putMoney("SUBEITRG", a.dues));
  ZEV_RETURN_IF_ERROR(c.putMoney("VJ1", a.dues1));
  ZEV_RETURN_IF_ERROR(c.putMoney("VJ2", a.dues2));
  ZEV_RETURN_IF_ERROR(c.putMoney("VJ3", a.dues3));
  ZEV_RETURN_IF_ERROR(c.putMoney("ALLRS", a.premiums));
  ZEV_RETURN_IF_ERROR(c.putMoney("RSVJ1", a.premium1));
  ZEV_RETURN_IF_ERROR(c.putMoney("RSVJ2", a.premium2));
  ZEV_RETURN_IF_ERROR(c.putMoney("RSVJ3", a.premium3));
  ZEV_RETURN_IF_ERROR(c.putMoney("AUFNGEB", a.admission));
  ZEV_RETURN_IF_ERROR(c.putMoney("NACH1GEB", a.fee1));
  ZEV_RETURN_IF_ERROR(c.putMoney("NACH2GEB", a.fee2));
  ZEV_RETURN_IF_ERROR(c.putMoney("MAHNGEB", a.dunning + row.runFee));
  ZEV_RETURN_IF_ERROR(c.putMoney("ALLKOST", a.special));
  ZEV_RETURN_IF_ERROR(c.putMoney("ALLSUM", a.total() + row.runFee));
  ZEV_RETURN_IF_ERROR(c.putText("REFNR", row.reference));
  ZEV_RETURN_IF_ERROR(c.putLogical("BAZ", row.remembered));
  ZEV_RETURN_IF_ERROR(c.putText("SACHB", row.clerk));
  ZEV_RETURN_IF_ERROR(c.putDate("ERSTELLD", row.created));
  ZEV_RETURN_IF_ERROR(c.putText("PCNAME", row.pcName));
  // Written, not synced: the rows of a run are made afresh at every Start,
  // so the run commits CONTROL once at its end (a sync per row made a run
  // over 100,000 members wait minutes for the disk).
  return c.flush();
}

// Visits the member's journal rows (order IMIJOURN) until `visit` answers
// true; true when it did.
Result<bool> findJournalRow(xbase::WorkArea& j, const std::string& nr,
                            const std::function<Result<bool>(xbase::WorkArea&)>& visit) {
  ZEV_ASSIGN_OR_RETURN(bool found, seekMember(j, "IMIJOURN", nr));
  for (Status s = Status::ok(); found; s = j.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (j.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string rowNr, field(j, "MITGNR"));
    if (rowNr != nr) break;
    ZEV_ASSIGN_OR_RETURN(bool done, visit(j));
    if (done) return true;
  }
  return false;
}

// True when the journal holds the fee row of a member's reminder.
Result<bool> feeBooked(xbase::WorkArea& j, const std::string& nr, Date date, Money fee) {
  return findJournalRow(j, nr, [&](xbase::WorkArea& row) -> Result<bool> {
    ZEV_ASSIGN_OR_RETURN(std::string kind, field(row, "BUCHART"));
    ZEV_ASSIGN_OR_RETURN(Date budat, row.getDate("BUDAT"));
    ZEV_ASSIGN_OR_RETURN(Money soll, row.getMoney("SOLL"));
    return kind == common::buchart::kMahngebuehr && budat == date && soll == -fee;
  });
}

// The member's journal rows booked on or after `since`.
Result<std::vector<JournalEntry>> journalSince(xbase::WorkArea& j, const std::string& nr, Date since) {
  std::vector<JournalEntry> rows;
  auto collect = [&](xbase::WorkArea& row) -> Result<bool> {
    ZEV_ASSIGN_OR_RETURN(Date budat, row.getDate("BUDAT"));
    if (budat.isEmpty() || budat < since) return false;
    JournalEntry e;
    e.date = budat;
    ZEV_ASSIGN_OR_RETURN(e.kind, field(row, "BUCHART"));
    ZEV_ASSIGN_OR_RETURN(e.soll, row.getMoney("SOLL"));
    ZEV_ASSIGN_OR_RETURN(e.haben, row.getMoney("HABEN"));
    ZEV_ASSIGN_OR_RETURN(e.text, field(row, "BUTEXT"));
    rows.push_back(std::move(e));
    return false;
  };
  Result<bool> walked = findJournalRow(j, nr, collect);
  if (!walked) return walked.status();
  return rows;
}

// What the member owes for this run: from the open amounts, or from the
// journal since the date of "Beträge nur mahnen ab".
Result<DunningAmounts> amountsOf(const DunningMember& member, xbase::WorkArea& journal, const DunningRequest& r) {
  if (r.settings.since.isEmpty()) return dunningAmounts(member, r.settings);
  ZEV_ASSIGN_OR_RETURN(std::vector<JournalEntry> rows, journalSince(journal, member.memberNumber, r.settings.since));
  return amountsSince(member, rows, r.settings);
}

// What the member record says about this run code.
struct RunMarks {
  bool selected = false;  // RMONAT is this run's mark
  bool charged = false;   // reminded (invoiced) by this run code at its level
};

Result<RunMarks> runMarks(const xbase::WorkArea& m, const DunningRequest& r) {
  RunMarks marks;
  ZEV_ASSIGN_OR_RETURN(std::string rmonat, field(m, "RMONAT"));
  marks.selected = rmonat == r.runMark();
  if (!marks.selected) return marks;
  if (r.invoice()) {
    ZEV_ASSIGN_OR_RETURN(marks.charged, m.getLogical("RECHNUNG"));
  } else {
    ZEV_ASSIGN_OR_RETURN(bool reminded, m.getLogical("MAHNEN"));
    ZEV_ASSIGN_OR_RETURN(Decimal level, m.getDecimal("MAHNZAHL"));
    marks.charged = reminded && level.rescaled(0).units() == r.level();
  }
  return marks;
}

// True for a member the run looks at, from the unlocked record.
Result<bool> takesMember(const xbase::WorkArea& m, const DunningRequest& r, const std::set<std::string>& collected) {
  ZEV_ASSIGN_OR_RETURN(std::string nr, field(m, "MITGNR"));
  if (nr.empty()) return false;
  if (r.choice == MemberChoice::Collected && !collected.count(nr)) return false;
  if (!r.mandant.empty() && nr.substr(0, 1) != r.mandant) return false;
  ZEV_ASSIGN_OR_RETURN(bool instalments, m.getLogical("KZRATE"));
  if (instalments && !r.remindInstalments) return false;
  ZEV_ASSIGN_OR_RETURN(bool undeliverable, m.getLogical("UV"));
  if (undeliverable && r.skipUndeliverable) return false;
  return true;
}

// The direct-debit flag: a member with LASTS is left out unless 1021; a
// member without it whose bank record debits is asked about.
Result<bool> leftOutAsDebitMember(xbase::WorkArea& m, xbase::WorkArea& bank, const DunningRequest& r,
                                  const std::string& nr) {
  ZEV_ASSIGN_OR_RETURN(bool debits, m.getLogical("LASTS"));
  if (!debits) {
    ZEV_ASSIGN_OR_RETURN(bool hasBank, seekMember(bank, "IMIMITGB", nr));
    if (hasBank) {
      ZEV_ASSIGN_OR_RETURN(std::string rhythm, field(bank, "ZAHLRYMS"));
      ZEV_ASSIGN_OR_RETURN(bool blocked, bank.getLogical("MNDTSPERRE"));
      ZEV_ASSIGN_OR_RETURN(Date from, bank.getDate("LSDATUM"));
      if (!rhythm.empty() && rhythm > "0" && !blocked && !from.isEmpty() && from < r.today &&
          r.correctDebitFlag && r.correctDebitFlag(nr)) {
        ZEV_RETURN_IF_ERROR(m.putLogical("LASTS", true));
        debits = true;
      }
    }
  }
  return debits && !r.remindDebitMembers;
}

}  // namespace

std::string DunningRequest::runMark() const { return twoDigits(settings.accountingYear) + runCode; }

Date DunningRequest::periodEnd() const {
  if (settings.month < 1 || settings.month > 12 || settings.year < 1) return {};
  return Date::fromYmd(settings.year, settings.month, 1).endOfMonth();
}

Status checkDunningRequest(const DunningRequest& r) {
  if (r.runCode.size() != 2 || r.runCode[0] < '1' || r.runCode[0] > '9' ||
      (r.runCode[1] != 'M' && r.runCode[1] != 'R'))
    return Status::invalid("Kennung des Laufs falsch: eine Ziffer und M oder R, z.B. 1M oder 1R.");
  if (r.choice == MemberChoice::Collected && r.members.empty()) return Status::invalid("Keine Mitglieds-Nr. erfasst!");
  if (r.invoice() && r.fee > Money()) return Status::invalid("Bei Rechnungsläufen ist keine Mahngebühr möglich!");
  if (r.fee < Money()) return Status::invalid("Die Mahngebühr darf nicht negativ sein.");
  if (r.settings.month < 1 || r.settings.month > 12)
    return Status::invalid("Angabe für den Mahn-/Rechnungsmonat falsch!");
  const int back = r.settings.accountingYear - r.settings.year;
  if (r.invoice() && back > 3) return Status::invalid("Rechnung liegt mehr als 4 Jahre zurück!");
  if (back < 0 || (!r.invoice() && back > 1)) return Status::invalid("Mahn-/Rechnungsjahr ist das lfd. oder das Vorjahr!");
  return Status::ok();
}

Result<DunningMember> readDunningMember(const xbase::WorkArea& m, xbase::WorkArea& rs) {
  DunningMember d;
  ZEV_ASSIGN_OR_RETURN(d.memberNumber, field(m, "MITGNR"));
  const char* yearly[] = {"BTRG", "BTRG1", "BTRG2", "BTRG3"};
  for (int i = 0; i < 4; ++i) {
    ZEV_ASSIGN_OR_RETURN(d.yearlyDues[i], m.getMoney(yearly[i]));
  }
  debit::OpenAmounts& o = d.open;
  ZEV_ASSIGN_OR_RETURN(o.dues, m.getMoney("OBTRG"));
  ZEV_ASSIGN_OR_RETURN(o.dues1, m.getMoney("OBTRG1"));
  ZEV_ASSIGN_OR_RETURN(o.dues2, m.getMoney("OBTRG2"));
  ZEV_ASSIGN_OR_RETURN(o.dues3, m.getMoney("OBTRG3"));
  ZEV_ASSIGN_OR_RETURN(o.admission, m.getMoney("OAUFNG"));
  ZEV_ASSIGN_OR_RETURN(o.dunning, m.getMoney("OMAHNG"));
  ZEV_ASSIGN_OR_RETURN(o.fee1, m.getMoney("ONACHG1"));
  ZEV_ASSIGN_OR_RETURN(o.fee2, m.getMoney("ONACHG2"));
  ZEV_ASSIGN_OR_RETURN(o.special, m.getMoney("OALLG"));
  ZEV_ASSIGN_OR_RETURN(o.duesNext, m.getMoney("OBTRGNEXT"));
  ZEV_ASSIGN_OR_RETURN(d.duesStart, m.getDate("BTGAB"));
  ZEV_ASSIGN_OR_RETURN(d.membershipEnd, m.getDate("ENDEM"));
  ZEV_ASSIGN_OR_RETURN(d.insured, seekMember(rs, "IMIRECHT", d.memberNumber));
  if (d.insured) {
    const char* prm[] = {"PRM1", "PRM2", "PRM3", "PRM4"};
    for (int i = 0; i < 4; ++i) {
      ZEV_ASSIGN_OR_RETURN(d.yearlyPremium[i], rs.getMoney(prm[i]));
    }
    ZEV_ASSIGN_OR_RETURN(o.premium, rs.getMoney("OPRM1"));
    ZEV_ASSIGN_OR_RETURN(o.premium1, rs.getMoney("OPRM2"));
    ZEV_ASSIGN_OR_RETURN(o.premium2, rs.getMoney("OPRM3"));
    ZEV_ASSIGN_OR_RETURN(o.premium3, rs.getMoney("OPRM4"));
    ZEV_ASSIGN_OR_RETURN(o.premiumNext, rs.getMoney("OPRMNEXT"));
    ZEV_ASSIGN_OR_RETURN(d.premiumStart, rs.getDate("PRMGAB"));
    ZEV_ASSIGN_OR_RETURN(d.insuranceEnd, rs.getDate("ENDER"));
  }
  return d;
}

Result<DunningRunResult> createDunningRun(Ui& ui, const common::AppFacts& facts, DunningTables& t,
                                          const DunningRequest& r, const common::BulkRun& bulk) {
  ZEV_RETURN_IF_ERROR(checkDunningRequest(r));
  if (!t.control.lockFile().isOk())
    return Status::locked("Ein anderer Anwender benutzt bereits CONTROL.DBF\nBitte später noch einmal versuchen.");
  struct Release {
    xbase::WorkArea& a;
    ~Release() { (void)a.unlockAll(); }
  } release{t.control};
  ZEV_RETURN_IF_ERROR(deleteRunRows(t.control, r.runCode, r.mandant));

  ExpectedPayments baz(t.baz);
  const bool remember = r.rememberTransfers && !r.dryRun;
  if (remember) ZEV_RETURN_IF_ERROR(baz.clean(r.today).status());

  DunningRunResult result;
  const std::set<std::string> collected(r.members.begin(), r.members.end());
  const Date monthEnd = r.periodEnd();
  ZEV_RETURN_IF_ERROR(t.mitglied.setOrder("IMITGNR"));

  auto wanted = [&](const xbase::WorkArea& m) { return takesMember(m, r, collected); };
  auto step = [&](xbase::WorkArea& m) -> Result<common::RecordOutcome> {
    ZEV_ASSIGN_OR_RETURN(std::string nr, field(m, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(bool leftOut, leftOutAsDebitMember(m, t.mitgbank, r, nr));
    if (leftOut) return common::RecordOutcome::Skipped;
    if (r.selection) {
      ZEV_ASSIGN_OR_RETURN(bool selected, r.selection(m));
      if (!selected) return common::RecordOutcome::Skipped;
    }
    ZEV_ASSIGN_OR_RETURN(RunMarks marks, runMarks(m, r));
    ZEV_ASSIGN_OR_RETURN(DunningMember member, readDunningMember(m, t.rechtsch));
    // The fee this run code charged before is in OMAHNG already: the
    // amounts are those of the first run, and the fee is not charged again.
    const Money runFee = r.invoice() ? Money() : r.fee;
    if (marks.charged) member.open.dunning -= runFee;
    ZEV_ASSIGN_OR_RETURN(DunningAmounts a, amountsOf(member, t.journal, r));
    // From the journal, the fee of the first run is among the rows already.
    if (marks.charged && !r.settings.since.isEmpty() && !a.dunning.isZero()) a.dunning -= runFee;

    if (!(a.total() > r.minimum)) {
      if (r.dryRun || !marks.selected) return common::RecordOutcome::Skipped;
      // Released: the member no longer owes enough for this run.
      if (r.invoice()) {
        ZEV_RETURN_IF_ERROR(m.putLogical("RECHNUNG", false));
        ZEV_RETURN_IF_ERROR(m.putMoney("RBETRAG", Money()));
      } else {
        ZEV_RETURN_IF_ERROR(m.putLogical("MAHNEN", false));
        ZEV_RETURN_IF_ERROR(m.putDate("MAHNDAT", Date()));
        ZEV_RETURN_IF_ERROR(m.putMoney("MAHNBTRG", Money()));
      }
      ZEV_RETURN_IF_ERROR(m.putText("RMONAT", ""));
      ++result.released;
      return common::RecordOutcome::Done;
    }

    ControlRow row;
    row.runCode = r.runCode;
    row.mandant = r.mandant;
    row.memberNumber = nr;
    row.clerk = r.clerk;
    row.pcName = r.pcName;
    row.created = r.today;
    row.amounts = a;
    row.runFee = runFee;
    row.periodEnd = (!member.membershipEnd.isEmpty() && member.membershipEnd < monthEnd) ? member.membershipEnd
                                                                                          : monthEnd;
    row.reference = nr;
    if (r.rememberTransfers) {
      Result<std::string> ref = paymentReference(nr);
      if (!ref.isOk()) {
        // Without a reference the payment could never be matched: the
        // member is left out of the run and named.
        result.problems.push_back(ref.status().message());
        return common::RecordOutcome::Skipped;
      }
      row.reference = *ref;
      row.remembered = true;
    }
    const Money total = a.total() + runFee;
    if (remember) {
      ExpectedPayment p;
      p.memberNumber = nr;
      p.reference = row.reference;
      p.kind = r.invoice() ? "R" : "M";
      p.periodMonth = r.settings.month;
      p.created = r.today;
      p.clerk = r.clerk;
      p.dues = a.dues;
      p.dues1 = a.dues1;
      p.dues2 = a.dues2;
      p.dues3 = a.dues3;
      p.premium = a.currentPremium();
      p.premium1 = a.premium1;
      p.premium2 = a.premium2;
      p.premium3 = a.premium3;
      p.admission = a.admission;
      p.dunning = a.dunning + runFee;
      p.fee1 = a.fee1;
      p.fee2 = a.fee2;
      p.special = a.special;
      ZEV_RETURN_IF_ERROR(baz.write(p));
    }

    if (!r.dryRun) {
      // The member record first, then the journal: a run that dies in
      // between finds the member charged and books the missing row.
      Date feeDate = r.today;
      if (r.invoice()) {
        ZEV_RETURN_IF_ERROR(m.putLogical("RECHNUNG", true));
        ZEV_RETURN_IF_ERROR(m.putMoney("RBETRAG", total));
      } else if (marks.charged) {
        ZEV_ASSIGN_OR_RETURN(feeDate, m.getDate("MAHNDAT"));
        if (feeDate.isEmpty()) feeDate = r.today;
      } else {
        ZEV_RETURN_IF_ERROR(m.putDate("MAHNDAT", r.today));
        ZEV_RETURN_IF_ERROR(m.putMoney("OMAHNG", member.open.dunning + runFee));
        ZEV_RETURN_IF_ERROR(m.putLogical("MAHNEN", true));
        ZEV_RETURN_IF_ERROR(m.putDecimal("MAHNZAHL", Decimal::fromInt(r.level())));
        ZEV_RETURN_IF_ERROR(m.putMoney("MAHNBTRG", total));
      }
      ZEV_RETURN_IF_ERROR(m.putText("RMONAT", r.runMark()));
      ZEV_RETURN_IF_ERROR(m.commit());
      if (marks.charged) ++result.alreadyCharged;
      else ++result.charged;
      if (runFee > Money()) {
        bool booked = false;
        if (marks.charged) {
          ZEV_ASSIGN_OR_RETURN(booked, feeBooked(t.journal, nr, feeDate, runFee));
        }
        if (!booked) {
          auto rec = common::bookToJournal(ui, facts, t.journal, nr, common::buchart::kMahngebuehr, runFee, feeDate,
                                           kFeeText);
          if (!rec.isOk()) return rec.status();
          result.fees += runFee;
        }
      }
    }
    row.number = result.rows + 1;
    ZEV_RETURN_IF_ERROR(appendControlRow(t.control, m, row));
    ++result.rows;
    result.total += total;
    return common::RecordOutcome::Done;
  };

  common::BulkRunReport report = bulk.run(t.mitglied, wanted, step);
  const Status committed = t.control.commit();  // the rows written so far, also when the run broke off
  if (!report.error.isOk()) return report.error;
  ZEV_RETURN_IF_ERROR(committed);
  result.locked = report.locked;
  for (const std::string& nr : report.locked) result.problems.push_back("Mitglieds-Nr. " + nr + " gesperrt.");
  result.stopped = report.stopped;
  if (result.stopped)
    result.message = "Mahnungs-/Rechnungslauf abgebrochen.\nKontrollliste ist unvollständig.";
  else if (result.rows == 0)
    result.message = "Keine Mahnungen/Rechnungen erzeugt !!!";
  else
    result.message = r.dryRun ? "Probelauf fertig." : "Mahnungs-/Rechnungslauf fertig.";
  return result;
}

Result<DunningSummary> createDunningSummary(DunningTables& t, const DunningRequest& r, const common::BulkRun& bulk) {
  ZEV_RETURN_IF_ERROR(checkDunningRequest(r));
  if (!t.control.lockFile().isOk())
    return Status::locked("Ein anderer Anwender benutzt bereits CONTROL.DBF\nBitte später noch einmal versuchen.");
  struct Release {
    xbase::WorkArea& a;
    ~Release() { (void)a.unlockAll(); }
  } release{t.control};
  ZEV_RETURN_IF_ERROR(deleteRunRows(t.control, "SM", r.mandant));

  DunningSummary sum;
  const std::set<std::string> collected(r.members.begin(), r.members.end());
  ZEV_RETURN_IF_ERROR(t.mitglied.setOrder("IMITGNR"));
  // The summary reads only: every member is looked at unlocked, through a
  // wanted test that never takes it.
  auto wanted = [&](const xbase::WorkArea& area) -> Result<bool> {
    auto& m = const_cast<xbase::WorkArea&>(area);
    ZEV_ASSIGN_OR_RETURN(bool takes, takesMember(m, r, collected));
    if (!takes) return false;
    ZEV_ASSIGN_OR_RETURN(bool debits, m.getLogical("LASTS"));
    if (debits && !r.remindDebitMembers) return false;
    if (r.selection) {
      ZEV_ASSIGN_OR_RETURN(bool selected, r.selection(m));
      if (!selected) return false;
    }
    ZEV_ASSIGN_OR_RETURN(DunningMember member, readDunningMember(m, t.rechtsch));
    ZEV_ASSIGN_OR_RETURN(DunningAmounts a, amountsOf(member, t.journal, r));
    const Money total = a.total();
    if (total < Money()) {
      ++sum.credits;
      sum.creditSum += total;
    }
    if (!(total > r.minimum)) return false;
    DunningAmounts& s = sum.sums;
    s.dues += a.dues;
    s.dues1 += a.dues1;
    s.dues2 += a.dues2;
    s.dues3 += a.dues3;
    s.premiums += a.premiums;
    s.premium1 += a.premium1;
    s.premium2 += a.premium2;
    s.premium3 += a.premium3;
    s.admission += a.admission;
    s.fee1 += a.fee1;
    s.fee2 += a.fee2;
    s.dunning += a.dunning;
    s.special += a.special;
    const Money fee = r.invoice() ? Money() : r.fee;
    s.dunning += fee;
    sum.total += total + fee;
    ++sum.members;
    return false;
  };
  auto never = [](xbase::WorkArea&) -> Result<common::RecordOutcome> { return common::RecordOutcome::Skipped; };
  common::BulkRunReport report = bulk.run(t.mitglied, wanted, never);
  if (!report.error.isOk()) return report.error;
  if (report.stopped) return Status::cancelled("Summe Mahnungen/Rechnungen abgebrochen.");

  // The summary row carries no member: its address fields stay empty.
  xbase::WorkArea& c = t.control;
  if (!c.appendBlank(true).isOk()) return Status::ioError("Netzfehler, konnte keinen Datensatz an CONTROL.DBF anhängen.");
  ZEV_RETURN_IF_ERROR(c.putText("LAUFNR", "SM"));
  ZEV_RETURN_IF_ERROR(c.putText("MDT", r.mandant));
  ZEV_RETURN_IF_ERROR(c.putDecimal("SATZNR", Decimal::fromInt(sum.members)));
  ZEV_RETURN_IF_ERROR(c.putDate("BISDAT", r.periodEnd()));
  const DunningAmounts& a = sum.sums;
  using Sum = std::pair<const char*, Money>;
  for (const auto& [name, value] : std::initializer_list<Sum>{{"SUBEITRG", a.dues}, {"VJ1", a.dues1}, {"VJ2", a.dues2}, {"VJ3", a.dues3},
                             {"ALLRS", a.premiums}, {"RSVJ1", a.premium1}, {"RSVJ2", a.premium2},
                             {"RSVJ3", a.premium3}, {"AUFNGEB", a.admission}, {"NACH1GEB", a.fee1},
                             {"NACH2GEB", a.fee2}, {"MAHNGEB", a.dunning}, {"ALLKOST", a.special},
                             {"ALLSUM", sum.total}, {"GUTHABEN", sum.creditSum}}) {
    ZEV_RETURN_IF_ERROR(c.putMoney(name, value));
  }
  ZEV_RETURN_IF_ERROR(c.putDecimal("ANZGUTH", Decimal::fromInt(sum.credits)));
  ZEV_RETURN_IF_ERROR(c.putText("SACHB", r.clerk));
  ZEV_RETURN_IF_ERROR(c.putDate("ERSTELLD", r.today));
  ZEV_RETURN_IF_ERROR(c.putText("PCNAME", r.pcName));
  ZEV_RETURN_IF_ERROR(c.commit());
  return sum;
}

}  // namespace zev::payments::dunning
