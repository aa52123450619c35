#include "members/InsuranceBooking.h"

#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "payments/InstalmentRule.h"

namespace zev::members {
namespace {

constexpr const char* kLocked = "-Datensatz bereits gesperrt. ";
const char* const kPrm[] = {"PRM1", "PRM2", "PRM3", "PRM4"};
const char* const kOprm[] = {"OPRM1", "OPRM2", "OPRM3", "OPRM4"};

std::string text(const xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

}  // namespace

bool InsuranceBooking::find(xbase::WorkArea& rechtsch, std::string_view mitgnr) {
  if (!rechtsch.setOrder("IMIRECHT").isOk()) return false;
  auto found = common::seekMemberNumber(rechtsch, mitgnr);
  return found.isOk() && *found;
}

Money InsuranceBooking::openSum(xbase::WorkArea& rechtsch, std::string_view mitgnr) {
  data::KeptPosition keep(rechtsch);
  if (!find(rechtsch, mitgnr)) return {};
  Money sum = rechtsch.getMoney("OPRMNEXT").valueOr(Money());
  for (const char* f : kOprm) sum = sum + rechtsch.getMoney(f).valueOr(Money());
  return sum;
}

bool InsuranceBooking::lockMember(std::string_view mitgnr, bool tellMissing) {
  xbase::WorkArea& m = tables_.mitglied();
  auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  if (!found.isOk() || !*found) {
    if (tellMissing) ui_.info("Hinweis", "Mitglied >" + std::string(mitgnr) + "< bereits gelöscht !!! ");
    return false;
  }
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    return false;
  }
  return true;
}

bool InsuranceBooking::lockInsurance(std::string_view mitgnr) {
  xbase::WorkArea& r = tables_.rechtsch();
  if (!find(r, mitgnr)) {
    ui_.info("Hinweis", "Kein RS-Satz für " + std::string(mitgnr) + " gespeichert ! ");
    return false;
  }
  if (!r.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Rechtsschutz") + kLocked);
    return false;
  }
  return true;
}

void InsuranceBooking::unlock() {
  for (xbase::WorkArea* a : {&tables_.mitglied(), &tables_.rechtsch()})
    if (!a->eof()) (void)a->unlockRecord(a->recNo());
}

void InsuranceBooking::updateMember(bool insured) {
  xbase::WorkArea& m = tables_.mitglied();
  (void)m.putLogical("RECHTS", insured);
  // The instalment with (or without) the premium; a free instalment stays.
  (void)payments::InstalmentRule::recompute(m, tables_.mitgBank(), tables_.rechtsch());
  (void)m.commit();
}

bool InsuranceBooking::book(std::string_view mitgnr, Money amount, const std::string& bookingText, bool asPayment,
                            bool routeK) {
  if (amount.isZero()) return true;
  common::AppFacts f = facts_;
  f.cMitgnr = std::string(mitgnr);
  common::BookingOptions o;
  o.lAsPayment = asPayment;
  // Corrections and class changes carry the route "K" either way.
  o.cZahlweg = "K";
  o.lRouteOnDebit = routeK;
  // A payment: HABEN = -amount; a debit: SOLL = -amount.
  Money signed_ = asPayment ? -amount : amount;
  auto rec = common::bookToJournal(ui_, f, journal_, mitgnr, common::buchart::kPraemie, signed_, today_, bookingText, o);
  return rec.isOk();
}

bool InsuranceBooking::save(std::string_view mitgnr, const std::optional<PremiumComputation::NewInsurance>& premiums,
                            const std::string& bookingText) {
  data::KeptPosition keepM(tables_.mitglied()), keepR(tables_.rechtsch());
  if (!lockMember(mitgnr)) return false;
  if (!lockInsurance(mitgnr)) {
    unlock();
    return false;
  }
  xbase::WorkArea& r = tables_.rechtsch();
  Money debit;
  if (premiums) {
    debit = premiums->total();
    for (size_t i = 0; i < 4; ++i) {
      if (!debit.isZero()) (void)r.putMoney(kOprm[i], premiums->aSollPraemie[i]);
      (void)r.putMoney(kPrm[i], premiums->aPraemie[i]);
    }
  }
  (void)r.putDate("GUELTIG", today_);
  (void)r.putText("SACHB", common::clerkText(facts_));
  // The place code of the insured address's postcode.
  std::string alort;
  if (std::string plz = text(r, "RSVPLZ"); !plz.empty()) {
    xbase::WorkArea& p = tables_.zevPlz();
    data::KeptPosition keepP(p);
    if (p.setOrder("IPLZ").isOk()) {
      auto found = p.seek(xbase::SeekKey::ofText(utf8ToCp850(plz)));
      if (found.isOk() && *found) alort = text(p, "ALORT");
    }
  }
  (void)r.putText("ALORT", alort);
  Date ender = r.getDate("ENDER").valueOr(Date());
  Status written = r.commit();
  (void)r.unlockRecord(r.recNo());
  if (!written.isOk()) {
    unlock();
    ui_.error("Fehler", "Rechtsschutz konnte nicht gespeichert werden: " + written.message());
    return false;
  }
  updateMember(ender.isEmpty() || ender > today_);
  unlock();
  if (!debit.isZero() && !book(mitgnr, debit, bookingText, false, false)) return false;
  return true;
}

bool InsuranceBooking::countNewInsurance(std::string_view mitgnr) {
  auto t = tables_.openExtra("ZEVSTAM2");
  if (!t) return false;
  xbase::WorkArea& s = *t->area();
  data::KeptPosition keep(s);
  std::string key = facts_.cVnr + common::mandantOf(mitgnr, facts_.cMDT);
  auto found = s.setOrder("IZEVNR").isOk() ? s.seek(xbase::SeekKey::ofText(utf8ToCp850(key))) : Result<bool>(false);
  if (!found.isOk() || !*found) return true;  // no client row: nothing to count
  if (!s.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Stamm-2") + kLocked);
    return false;
  }
  auto n = s.getDecimal("ANZRS");
  (void)s.putDecimal("ANZRS", Decimal::fromInt((n.isOk() ? n->rescaled(0).units() : 0) + 1));
  Status w = s.commit();
  (void)s.unlockRecord(s.recNo());
  return w.isOk();
}

bool InsuranceBooking::bookEndCredit(std::string_view mitgnr, Money credit) {
  if (credit.isZero()) return true;
  data::KeptPosition keepR(tables_.rechtsch());
  if (!lockInsurance(mitgnr)) return false;
  xbase::WorkArea& r = tables_.rechtsch();
  (void)r.putMoney("OPRM1", r.getMoney("OPRM1").valueOr(Money()) - credit);
  Status w = r.commit();
  (void)r.unlockRecord(r.recNo());
  if (!w.isOk()) return false;
  return book(mitgnr, credit, kCorrectionText, true, true);
}

bool InsuranceBooking::remove(std::string_view mitgnr, bool withJournal, bool deleteRecord) {
  data::KeptPosition keepM(tables_.mitglied()), keepR(tables_.rechtsch());
  xbase::WorkArea& m = tables_.mitglied();
  auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  if (!found.isOk() || !*found) {
    ui_.info("Abbruch Löschen", "Mitgliedsdaten zu " + std::string(mitgnr) + " nicht gefunden.");
    return false;
  }
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    return false;
  }
  if (!lockInsurance(mitgnr)) {
    unlock();
    return false;
  }
  xbase::WorkArea& r = tables_.rechtsch();
  uint32_t insuranceRec = r.recNo();
  // The journal's insurance rows, all locked before any goes.
  std::vector<uint32_t> rows;
  if (withJournal) {
    data::KeptPosition keepJ(journal_);
    bool ok = journal_.setOrder("IMIJOURN").isOk();
    auto at = ok ? common::seekMemberNumber(journal_, mitgnr) : Result<bool>(false);
    for (bool more = at.isOk() && *at; more && !journal_.eof(); more = journal_.skip(1).isOk()) {
      if (text(journal_, "MITGNR") != trim(mitgnr)) break;
      if (text(journal_, "BUCHART") < "10") continue;
      if (!journal_.lockRecord(journal_.recNo(), true).isOk()) {
        for (uint32_t rec : rows) (void)journal_.unlockRecord(rec);
        unlock();
        ui_.notice(std::string("Journal") + kLocked + ", Journaleinträge können nicht gelöscht werden.");
        return false;
      }
      rows.push_back(journal_.recNo());
    }
    for (uint32_t rec : rows) {
      if (journal_.goTo(rec).isOk()) (void)journal_.deleteRecord();
      (void)journal_.commit();
      (void)journal_.unlockRecord(rec);
    }
  }
  (void)r.goTo(insuranceRec);
  Status gone = deleteRecord ? r.deleteRecord() : Status::ok();
  if (gone.isOk() && deleteRecord) gone = r.commit();
  (void)r.unlockRecord(insuranceRec);
  if (!gone.isOk()) {
    unlock();
    ui_.error("Fehler", "Rechtsschutz konnte nicht gelöscht werden: " + gone.message());
    return false;
  }
  updateMember(false);
  unlock();
  return true;
}

bool InsuranceBooking::setClassOnly(std::string_view mitgnr, const std::string& klasse, bool scheduled) {
  data::KeptPosition keepR(tables_.rechtsch());
  if (!lockInsurance(mitgnr)) return false;
  xbase::WorkArea& r = tables_.rechtsch();
  if (scheduled) {
    (void)r.putText("NEXTPKL", klasse);
  } else {
    (void)r.putText("PKL", klasse);
    (void)r.putText("NEXTPKL", "");
  }
  (void)r.putDate("GUELTIG", today_);
  (void)r.putText("SACHB", common::clerkText(facts_));
  Status w = r.commit();
  (void)r.unlockRecord(r.recNo());
  return w.isOk();
}

bool InsuranceBooking::setFreeAmount(std::string_view mitgnr, Money yearly, xbase::WorkArea* held) {
  data::KeptPosition keepM(tables_.mitglied()), keepR(tables_.rechtsch());
  if (!held && !lockInsurance(mitgnr)) return false;
  xbase::WorkArea& rec = held ? *held : tables_.rechtsch();
  (void)rec.putMoney("PRM1", yearly);
  (void)rec.putText("PKL", "X");
  (void)rec.putDate("GUELTIG", today_);
  (void)rec.putText("SACHB", common::clerkText(facts_));
  Status w = rec.commit();
  if (!held) (void)rec.unlockRecord(rec.recNo());
  xbase::WorkArea& r = tables_.rechtsch();
  if (held) (void)find(r, mitgnr);
  if (!w.isOk()) {
    ui_.error("Fehler", "Rechtsschutz konnte nicht gespeichert werden: " + w.message());
    return false;
  }
  if (lockMember(mitgnr, false)) {
    xbase::WorkArea& m = tables_.mitglied();
    (void)payments::InstalmentRule::recompute(m, tables_.mitgBank(), r);
    (void)m.commit();
    (void)m.unlockRecord(m.recNo());
  }
  return true;
}

bool InsuranceBooking::changeClass(std::string_view mitgnr, const ClassChange& c) {
  if (c.scheduled) return setClassOnly(mitgnr, c.klasse, true);
  data::KeptPosition keepM(tables_.mitglied()), keepR(tables_.rechtsch());
  if (!lockInsurance(mitgnr)) return false;
  xbase::WorkArea& r = tables_.rechtsch();
  if (c.book) (void)r.putMoney("OPRM1", r.getMoney("OPRM1").valueOr(Money()) + c.amount);
  (void)r.putText("PKL", c.klasse);
  (void)r.putDate("PRMGAB", c.from);
  (void)r.putMoney("PRM1", c.newYearly);
  (void)r.putDate("GUELTIG", today_);
  (void)r.putText("SACHB", common::clerkText(facts_));
  Status w = r.commit();
  (void)r.unlockRecord(r.recNo());
  if (!w.isOk()) return false;
  // The member's instalment; a member held elsewhere keeps it.
  if (lockMember(mitgnr, false)) {
    xbase::WorkArea& m = tables_.mitglied();
    (void)payments::InstalmentRule::recompute(m, tables_.mitgBank(), r);
    (void)m.commit();
    (void)m.unlockRecord(m.recNo());
  }
  if (c.book && !c.amount.isZero()) return book(mitgnr, c.amount, kNewPremiumText, false, true);
  return true;
}

}  // namespace zev::members
