#include "members/OpenAmountsTakeover.h"

#include <vector>

#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/InsuranceBooking.h"

namespace zev::members {
namespace {

constexpr const char* kLocked = "-Datensatz bereits gesperrt. ";
constexpr const char* kFailed = "Fehler beim Buchen";

std::string text(const xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

}  // namespace

const std::array<const char*, OpenAmountsTakeover::kAmounts>& OpenAmountsTakeover::fields() {
  static const std::array<const char*, kAmounts> f = {
      "OBTRGNEXT", "OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OPRMNEXT", "OPRM1", "OPRM2",
      "OPRM3",     "OPRM4", "OAUFNG", "OMAHNG", "ONACHG1", "ONACHG2", "OALLG"};
  return f;
}

std::array<Money, 3> OpenAmountsTakeover::groupSums(const Entry& e) {
  std::array<Money, 3> sums{};
  for (int i = 0; i < kAmounts; ++i) sums[static_cast<size_t>(i / 5)] += e.amounts[static_cast<size_t>(i)];
  return sums;
}

void OpenAmountsTakeover::takeOut(const std::vector<uint32_t>& rows) {
  for (uint32_t rec : rows) {
    if (!journal_.lockRecord(rec, true).isOk()) continue;
    if (journal_.goTo(rec).isOk() && journal_.deleteRecord().isOk()) (void)journal_.commit();
    (void)journal_.unlockRecord(rec);
  }
}

bool OpenAmountsTakeover::replaceJournal(std::string_view mitgnr, const Entry& e) {
  data::KeptPosition keep(journal_);
  // The rows there are now.
  std::vector<uint32_t> old;
  if (!journal_.setOrder("IMIJOURN").isOk()) return false;
  auto at = common::seekMemberNumber(journal_, mitgnr);
  if (!at.isOk()) return false;
  for (bool more = *at; more && !journal_.eof(); more = journal_.skip(1).isOk()) {
    if (text(journal_, "MITGNR") != trim(mitgnr)) break;
    old.push_back(journal_.recNo());
  }
  // The new rows first: a failed append takes out those written and stops.
  static const char* const kTexts[] = {"ALTSYSTEM", "ALTSYSTEM PRÄMIE", "ALTSYSTEM GEBÜHREN"};
  common::AppFacts f = facts_;
  f.cMitgnr = std::string(mitgnr);
  std::vector<uint32_t> added;
  auto sums = groupSums(e);
  for (size_t g = 0; g < 3; ++g) {
    if (sums[g].isZero()) continue;
    auto rec = common::bookToJournal(ui_, f, journal_, mitgnr, "00", sums[g], today_, kTexts[g]);
    if (!rec.isOk() || *rec == 0) {
      takeOut(added);
      return false;
    }
    added.push_back(*rec);
  }
  // Every old row is locked before the first goes; one held elsewhere
  // gives back the locks and takes the new rows out.
  std::vector<uint32_t> locked;
  for (uint32_t rec : old) {
    if (!journal_.lockRecord(rec, true).isOk()) {
      for (uint32_t l : locked) (void)journal_.unlockRecord(l);
      takeOut(added);
      ui_.notice(std::string("Journal") + kLocked);
      return false;
    }
    locked.push_back(rec);
  }
  for (uint32_t rec : old)
    if (journal_.goTo(rec).isOk()) (void)journal_.deleteRecord();
  Status w = journal_.commit();
  for (uint32_t rec : old) (void)journal_.unlockRecord(rec);
  return w.isOk();
}

bool OpenAmountsTakeover::save(std::string_view mitgnr, const Entry& e) {
  xbase::WorkArea& m = tables_.mitglied();
  xbase::WorkArea& r = tables_.rechtsch();
  data::KeptPosition keepM(m), keepR(r);
  auto found = m.setOrder("IMITGNR").isOk() ? common::seekMemberNumber(m, mitgnr) : Result<bool>(false);
  if (!found.isOk() || !*found) {
    ui_.info("Hinweis", "Mitglied >" + std::string(mitgnr) + "< bereits gelöscht !!! ");
    ui_.error("Fehler", kFailed);
    return false;
  }
  uint32_t memberRec = m.recNo();
  if (!m.lockCurrent(true).isOk()) {
    ui_.notice(std::string("Mitglieds") + kLocked);
    ui_.error("Fehler", kFailed);
    return false;
  }
  uint32_t insuranceRec = 0;
  auto unlockBoth = [&] {
    (void)m.unlockRecord(memberRec);
    if (insuranceRec) (void)r.unlockRecord(insuranceRec);
  };
  if (e.insured) {
    if (!InsuranceBooking::find(r, mitgnr) || !r.lockCurrent(true).isOk()) {
      (void)m.unlockRecord(memberRec);
      ui_.notice(std::string("Rechtsschutz") + kLocked);
      ui_.error("Fehler", kFailed);
      return false;
    }
    insuranceRec = r.recNo();
  }
  if (e.replaceJournal && !replaceJournal(mitgnr, e)) {
    unlockBoth();
    ui_.error("Fehler", kFailed);
    return false;
  }
  (void)m.goTo(memberRec);
  for (int i = 0; i < kAmounts; ++i)
    if (!isPremium(i)) (void)m.putMoney(fields()[static_cast<size_t>(i)], e.amounts[static_cast<size_t>(i)]);
  (void)m.putDate("GUELTIG", today_);
  (void)m.putText("SACHB", common::clerkText(facts_));
  (void)m.putText("BEITART", e.beitart);
  (void)m.putMoney("BTRG", e.btrg);
  Status w = m.commit();
  if (w.isOk() && insuranceRec) {
    (void)r.goTo(insuranceRec);
    for (int i = 5; i < 10; ++i) (void)r.putMoney(fields()[static_cast<size_t>(i)], e.amounts[static_cast<size_t>(i)]);
    (void)r.putText("PKL", e.pkl);
    (void)r.putMoney("PRM1", e.prm1);
    w = r.commit();
  }
  unlockBoth();
  if (!w.isOk()) {
    ui_.error("Fehler", kFailed);
    return false;
  }
  return true;
}

}  // namespace zev::members
