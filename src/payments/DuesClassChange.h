// Window BEITRAGSKLASSE ("Beitragsklasse"): the change of one member's dues
// class during the year, as a rule the dialog asks and then applies.
//
//   auto member = ClassChangeMember::read(mitglied);
//   auto rates = DuesRates::load(beitrag, 'B', "B");
//   auto plan = DuesClassChange::plan(*member, "B", Date::fromYmd(2026, 4, 1), *rates, settings, false);
//   if (!plan) ui.info("Hinweis", plan.status().message());
//   // plan->kind: FreeAmount (ask FreeAmountQuestion), Scheduled (next year),
//   // Immediate (amount to book plan->amount; ask BookingQuestion when not 0)
//   Status s = DuesClassChange::apply(tables, *plan, BookingAnswer::Yes, ui, facts, today);
//
// The four cases of the amount to book a (positive = debit), for a change
// on date d from the old yearly amount o (BTRG) to the new n:
//   - the new class is the short-membership class: a = n;
//   - the old class is the short-membership class: a = n / 12 x (13 - month(d));
//   - otherwise, unless the new class is the debtors' class: a = (n - o) / 12 x k,
//     k = the months from d to the end month (the month of ENDEM when the
//     membership ends in the current year, else December), at least 0;
//   - the new class is the debtors' class: a = 0.
// A change dated after the current accounting year is only scheduled
// (NEXTBKL, NEXTBTGAB) for the year change.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "payments/DuesRates.h"
#include "payments/DuesTables.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct ClassChangeSettings {
  std::string shortClass;   // BKLKURZM of ZEVSTAM1 (blank: none)
  std::string debtorClass;  // BKLSCHULDN of ZEVSTAM1 (blank: none)
  Date currentYear;         // 1 January of JH1
};

// What the rule reads of the member record.
struct ClassChangeMember {
  std::string mitgnr;
  std::string oldClass;  // BEITART
  Money oldYearly;       // BTRG
  Date btgab, endem;
  bool exempt = false;   // KZBFREI

  static Result<ClassChangeMember> read(const xbase::WorkArea& mitglied);
};

enum class ClassChangeKind {
  FreeAmount,  // class "X...": the class changes, the clerk types the yearly amount afterwards
  Scheduled,   // dated after the current year: NEXTBKL / NEXTBTGAB for the year change
  Immediate,   // the class changes now, with the amount to book
};

struct ClassChangePlan {
  ClassChangeKind kind = ClassChangeKind::Immediate;
  ClassChangeMember member;
  std::string newClass;
  Date date;
  Money newYearly;               // n
  Money amount;                  // a (Immediate only)
  bool shortMembership = false;  // a from one of the two short-membership cases
  bool liftExemption = false;
};

enum class BookingAnswer { Yes, No, Cancel };

class DuesClassChange {
 public:
  static constexpr const char* kTitleBuchung = "Buchungshinweis";
  static constexpr const char* kTitleNeueKlasse = "Neue Beitragsklasse";
  static constexpr const char* kExemptQuestion = "Mitglied ist beitragsfrei, aufheben?";
  static constexpr const char* kConfirmQuestion = "Eingaben so korrekt?";
  static constexpr const char* kJournalText = "NEUER BEITRAG";

  // The checks in the dialog's order; a refusal carries the German message:
  //   exempt member without liftExemption: kExemptQuestion (ask it first);
  //   "Mitgliedschaft bereits beendet!";
  //   "Beitragsklasse ><class>< nicht bekannt!";
  //   "Datum kleiner als >Beitrag gültig ab< <date>";
  //   "Rückdatieren nicht erlaubt, Datum kleiner <date>";
  //   "Kein Beitrag für Klasse ><class>< ab <date> gefunden!".
  // `rates` are the rows of the new class (ignored for a class "X...").
  static Result<ClassChangePlan> plan(const ClassChangeMember& member, std::string_view newClass, Date d,
                                      const DuesRates& rates, const ClassChangeSettings& settings,
                                      bool liftExemption);

  // The amount to book (the four cases above), in cents rounded half away
  // from zero.
  static Money amount(const ClassChangeMember& member, std::string_view newClass, Date d, Money newYearly,
                      const ClassChangeSettings& settings);

  // "Beitragsklasse wird auf ><class>< geändert!" CR LF "Jahresbeitrag
  // anschließend ändern." (Yes/No, title kTitleNeueKlasse).
  static std::string freeAmountQuestion(const ClassChangePlan& plan);
  // "Mitglied: <number> erhält ein Beitragssoll von -45.00" (or "eine
  // Gutschrift" for a credit; the short-membership cases always "ein
  // Beitragssoll"); Yes/No/Cancel, title kTitleBuchung. Empty when the
  // amount is 0 (no question).
  static std::string bookingQuestion(const ClassChangePlan& plan);

  // Applies the plan to the member record the mitglied area stands on:
  // locks it ("Mitglieds-Datensatz bereits gesperrt. " when another
  // workstation holds it), refuses when the class or yearly amount changed
  // since the plan was made, then
  //   Scheduled: NEXTBKL, NEXTBTGAB (an exemption stays until the year change);
  //   FreeAmount: BEITART, NEXTBKL blank;
  //   Immediate: with Yes and a != 0 the journal row (BUCHART "01", ZAHLWEG
  //     "K", BUTEXT "NEUER BEITRAG", today) and OBTRG += a; then BTRG = n,
  //     ALTBKL = old class, BEITART, BTGAB = d, the instalment;
  //   a lifted exemption: ALTBKL blank, KZBFREI false, BTRG = n, the four
  //     fees valid today;
  //   GUELTIG today, SACHB the clerk. Cancel changes nothing.
  // A failed journal row leaves the member unchanged.
  static Status apply(DuesTables& t, const ClassChangePlan& plan, BookingAnswer answer, Ui& ui,
                      const common::AppFacts& facts, Date today);
};

}  // namespace zev::payments
