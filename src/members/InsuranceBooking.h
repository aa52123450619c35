// The writes of the legal-protection insurance (window DIALOG_14 and the
// class change BEITRAGSKLASSE in mode "P"): a saved insurance record with
// its premiums and debit, the credit of an end date, the deletion with or
// without the insurance rows of the journal, and the premium-class change.
// Every booking is one JOURNAL row of kind "10" (booked through the shared
// journal booking); each write locks the member and insurance records
// without waiting and says so when another workstation holds one:
// "<data>-Datensatz bereits gesperrt. ".
//
//   InsuranceBooking b(ui, facts, tables, journal, today);
//   b.save("1000042", premiums, "RS-Prämie");    // after the dialog wrote the fields
//   b.bookEndCredit("1000042", Money::fromEuro(30));
//
// The member's RECHTS follows the record (ENDER empty or after today) and
// its instalment ZAHLRATE is recomputed with the premium (payment modes
// below 4).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "members/MemberTables.h"
#include "members/PremiumComputation.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class InsuranceBooking {
 public:
  InsuranceBooking(Ui& ui, common::AppFacts facts, MemberTables& tables, xbase::WorkArea& journal, Date today)
      : ui_(ui), facts_(std::move(facts)), tables_(tables), journal_(journal), today_(today) {}

  // The texts of the journal rows.
  static constexpr const char* kPremiumText = "RS-Prämie";
  static constexpr const char* kCorrectionText = "KORREKTUR RSV-PRAEMIE";
  static constexpr const char* kNewPremiumText = "NEUE PRAEMIE";

  // After the dialog wrote the bound fields of the member's insurance
  // record: with `premiums` (a new insurance) PRM1..PRM4 and, when anything
  // is debited, OPRM1..OPRM4 are set and the sum is debited with
  // `bookingText`; always GUELTIG, SACHB, ALORT (of RSVPLZ), the member's
  // RECHTS and instalment. False when nothing could be written (told).
  bool save(std::string_view mitgnr, const std::optional<PremiumComputation::NewInsurance>& premiums,
            const std::string& bookingText = kPremiumText);

  // Counts a new insurance in the client row of ZEVSTAM2 (ANZRS + 1).
  // False when the row is held elsewhere ("Stamm-2-Datensatz bereits
  // gesperrt. ", told).
  bool countNewInsurance(std::string_view mitgnr);

  // The credit of a set or moved end: a payment row of route "K" ("KORREKTUR
  // RSV-PRAEMIE"), OPRM1 reduced by it. A negative credit is a debit.
  bool bookEndCredit(std::string_view mitgnr, Money credit);

  // Deletes the member's insurance record: the member's RECHTS is cleared
  // and the instalment recomputed without premium; with `withJournal` every
  // journal row of the member of kind "10" or above is deleted first (all
  // of them locked first: one held elsewhere stops everything, told as
  // "Journal-Datensatz bereits gesperrt. , Journaleinträge können nicht
  // gelöscht werden."). False when nothing was deleted. Without
  // `deleteRecord` the insurance record itself is left to the caller (the
  // dialog's framework deletes it).
  bool remove(std::string_view mitgnr, bool withJournal, bool deleteRecord = true);

  // The premium-class change of the current year or scheduled for the next.
  struct ClassChange {
    std::string klasse;     // the new class (two places)
    Date from;              // valid from
    Money newYearly;        // the yearly premium of the class at `from`
    bool scheduled = false; // `from` lies after the current year: NEXTPKL only
    bool book = false;      // the clerk said Yes to the amount
    Money amount;           // the difference (positive: a debit)
  };
  // Writes the change to the member's insurance record (and the member's
  // instalment, skipped when the member is held elsewhere) and books the
  // amount when asked ("NEUE PRAEMIE", route "K").
  bool changeClass(std::string_view mitgnr, const ClassChange& change);
  // The class "*" or "X": PKL (or, scheduled, NEXTPKL) only, nothing booked.
  bool setClassOnly(std::string_view mitgnr, const std::string& klasse, bool scheduled);
  // The yearly amount of class "X" changed on an existing insurance: PRM1 =
  // `yearly` and PKL "X" written at once, nothing booked; the member's
  // instalment follows (skipped when the member is held elsewhere). `held`
  // is the record as a caller holds it locked (the dialog changing it);
  // without it the record is found and locked here.
  bool setFreeAmount(std::string_view mitgnr, Money yearly, xbase::WorkArea* held = nullptr);

  // The sum of the open premiums of the member's record (OPRM1..OPRM4,
  // OPRMNEXT); 0 without a record.
  static Money openSum(xbase::WorkArea& rechtsch, std::string_view mitgnr);
  // Positions the insurance table (order IMIRECHT) on the member's record.
  static bool find(xbase::WorkArea& rechtsch, std::string_view mitgnr);

 private:
  bool lockMember(std::string_view mitgnr, bool tellMissing = true);
  bool lockInsurance(std::string_view mitgnr);
  void updateMember(bool insured);
  bool book(std::string_view mitgnr, Money amount, const std::string& text, bool asPayment, bool routeK);
  void unlock();

  Ui& ui_;
  common::AppFacts facts_;
  MemberTables& tables_;
  xbase::WorkArea& journal_;
  Date today_;
};

}  // namespace zev::members
