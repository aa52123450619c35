#include "payments/DuesClassChange.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/MemberTableFunctions.h"
#include "payments/FeeAmounts.h"
#include "payments/InstalmentRule.h"

namespace zev::payments {
namespace {

std::string classOf(std::string_view c) { return std::string(trimRight(c)); }

bool sameClass(std::string_view a, std::string_view b) {
  return !trim(a).empty() && classOf(a) == classOf(b);
}

}  // namespace

Result<ClassChangeMember> ClassChangeMember::read(const xbase::WorkArea& m) {
  ClassChangeMember out;
  auto nr = m.getText("MITGNR");
  auto cls = m.getText("BEITART");
  auto btrg = m.getMoney("BTRG");
  auto btgab = m.getDate("BTGAB");
  auto endem = m.getDate("ENDEM");
  auto frei = m.getLogical("KZBFREI");
  if (!nr) return nr.status();
  if (!cls) return cls.status();
  if (!btrg) return btrg.status();
  if (!btgab) return btgab.status();
  if (!endem) return endem.status();
  if (!frei) return frei.status();
  out.mitgnr = *nr;
  out.oldClass = *cls;
  out.oldYearly = *btrg;
  out.btgab = *btgab;
  out.endem = *endem;
  out.exempt = *frei;
  return out;
}

Money DuesClassChange::amount(const ClassChangeMember& member, std::string_view newClass, Date d, Money n,
                              const ClassChangeSettings& s) {
  if (sameClass(s.shortClass, newClass)) return n;
  if (sameClass(s.shortClass, member.oldClass)) return DuesRates::proRata(n, 13 - d.month());
  if (sameClass(s.debtorClass, newClass)) return Money();
  const int year = s.currentYear.isEmpty() ? d.year() : s.currentYear.year();
  const int endMonth = !member.endem.isEmpty() && member.endem.year() == year ? member.endem.month() : 12;
  // A membership that ends before the month of the change owes no months.
  const int months = std::max(0, endMonth - d.month() + 1);
  return DuesRates::proRata(n - member.oldYearly, months);
}

Result<ClassChangePlan> DuesClassChange::plan(const ClassChangeMember& member, std::string_view newClass, Date d,
                                              const DuesRates& rates, const ClassChangeSettings& s,
                                              bool liftExemption) {
  ClassChangePlan p;
  p.member = member;
  p.newClass = classOf(newClass);
  p.date = d;
  p.liftExemption = member.exempt && liftExemption;
  if (member.exempt && !liftExemption) return Status::cancelled(kExemptQuestion);
  if (p.newClass.empty()) return Status::invalid("Beitragsklasse fehlt");
  if (d.isEmpty()) return Status::invalid("Datumsangabe fehlt");
  const int year = s.currentYear.isEmpty() ? d.year() : s.currentYear.year();
  if (!sameClass(s.debtorClass, p.newClass) && !member.endem.isEmpty() && member.endem.year() < year)
    return Status::invalid("Mitgliedschaft bereits beendet!");
  if (p.newClass[0] == 'X') {
    p.kind = ClassChangeKind::FreeAmount;
    return p;
  }
  if (rates.empty()) return Status::invalid("Beitragsklasse >" + p.newClass + "< nicht bekannt!");
  if (!member.btgab.isEmpty() && d < member.btgab)
    return Status::invalid("Datum kleiner als >Beitrag gültig ab< " + member.btgab.toGerman());
  if (!s.currentYear.isEmpty() && d < s.currentYear)
    return Status::invalid("Rückdatieren nicht erlaubt, Datum kleiner " + s.currentYear.toGerman());
  auto n = rates.amountAt(d);
  if (!n) return Status::invalid("Kein Beitrag für Klasse >" + p.newClass + "< ab " + d.toGerman() + " gefunden!");
  p.newYearly = *n;
  if (d.year() > year) {
    p.kind = ClassChangeKind::Scheduled;
    return p;
  }
  p.kind = ClassChangeKind::Immediate;
  p.shortMembership = sameClass(s.shortClass, p.newClass) || sameClass(s.shortClass, member.oldClass);
  p.amount = amount(member, p.newClass, d, p.newYearly, s);
  return p;
}

std::string DuesClassChange::freeAmountQuestion(const ClassChangePlan& plan) {
  return "Beitragsklasse wird auf >" + plan.newClass + "< geändert!\r\nJahresbeitrag anschließend ändern.";
}

std::string DuesClassChange::bookingQuestion(const ClassChangePlan& plan) {
  if (plan.kind != ClassChangeKind::Immediate || plan.amount.isZero()) return {};
  const std::string what = !plan.shortMembership && plan.amount < Money() ? "eine Gutschrift" : "ein Beitragssoll";
  return "Mitglied: " + std::string(trimRight(plan.member.mitgnr)) + " erhält " + what + " von " +
         (-plan.amount).toPlainString();
}

Status DuesClassChange::apply(DuesTables& t, const ClassChangePlan& plan, BookingAnswer answer, Ui& ui,
                              const common::AppFacts& facts, Date today) {
  if (answer == BookingAnswer::Cancel) return Status::cancelled("Beitragsklasse nicht geändert.");
  xbase::WorkArea& m = t.mitglied;
  if (m.eof()) return Status::notFound("Mitglied " + plan.member.mitgnr + " nicht gefunden.");
  const uint32_t rec = m.recNo();
  Status lock = m.lockRecord(rec);
  if (!lock.isOk()) {
    if (lock.code() == StatusCode::Locked) return Status::locked("Mitglieds-Datensatz bereits gesperrt. ");
    return lock;
  }
  auto unlockWith = [&](Status s) {
    if (!s.isOk()) (void)m.revert();
    Status u = m.unlockRecord(rec);
    return s.isOk() ? u : s;
  };
  auto now = ClassChangeMember::read(m);
  if (!now) return unlockWith(now.status());
  if (trim(now->mitgnr) != trim(plan.member.mitgnr) || classOf(now->oldClass) != classOf(plan.member.oldClass) ||
      now->oldYearly != plan.member.oldYearly || now->exempt != plan.member.exempt)
    return unlockWith(Status::invalid("Mitgliedsdaten wurden inzwischen an einem anderen Arbeitsplatz geändert."
                                      "\r\nBitte die Beitragsklasse erneut ändern."));
  auto write = [&]() -> Status {
    switch (plan.kind) {
      case ClassChangeKind::Scheduled:
        if (!m.field("NEXTBTGAB"))
          return Status::invalid("Der Tabelle " + m.table().name() + " fehlt das Feld NEXTBTGAB.");
        ZEV_RETURN_IF_ERROR(m.putText("NEXTBKL", plan.newClass));
        return m.putDate("NEXTBTGAB", plan.date);
      case ClassChangeKind::FreeAmount:
        ZEV_RETURN_IF_ERROR(m.putText("BEITART", plan.newClass));
        ZEV_RETURN_IF_ERROR(m.putText("NEXTBKL", ""));
        break;
      case ClassChangeKind::Immediate: {
        if (answer == BookingAnswer::Yes && !plan.amount.isZero()) {
          common::BookingOptions o;
          o.cZahlweg = "K";
          o.lRouteOnDebit = true;
          auto row = common::bookToJournal(ui, facts, t.journal, plan.member.mitgnr, common::buchart::kBeitrag,
                                    plan.amount, today, kJournalText, o);
          if (!row) return row.status();
          auto open = m.getMoney("OBTRG");
          if (!open) return open.status();
          ZEV_RETURN_IF_ERROR(m.putMoney("OBTRG", *open + plan.amount));
        }
        ZEV_RETURN_IF_ERROR(m.putMoney("BTRG", plan.newYearly));
        ZEV_RETURN_IF_ERROR(m.putText("ALTBKL", plan.member.oldClass));
        ZEV_RETURN_IF_ERROR(m.putText("BEITART", plan.newClass));
        ZEV_RETURN_IF_ERROR(m.putDate("BTGAB", plan.date));
        break;
      }
    }
    if (plan.liftExemption) {  // (a scheduled change returned above: the year change lifts it)
      ZEV_RETURN_IF_ERROR(m.putText("ALTBKL", ""));
      ZEV_RETURN_IF_ERROR(m.putLogical("KZBFREI", false));
      if (plan.kind == ClassChangeKind::Immediate) ZEV_RETURN_IF_ERROR(m.putMoney("BTRG", plan.newYearly));
      auto fees = FeeAmounts::load(t.beitrag, today);
      if (!fees) return fees.status();
      ZEV_RETURN_IF_ERROR(fees->writeTo(m));
    }
    if (plan.kind == ClassChangeKind::Immediate)
      ZEV_RETURN_IF_ERROR(InstalmentRule::recompute(m, t.mitgbank, t.rechtsch));
    ZEV_RETURN_IF_ERROR(m.putDate("GUELTIG", today));
    return m.putText("SACHB", common::clerkText(facts));
  };
  return unlockWith(write());
}

}  // namespace zev::payments
