// The money a save of the member dialog books: the dues and fees of a new
// member (the record's yearly and open amounts, the journal debits), the
// dues charged again when an end of membership is taken back or moved
// later, and the credit of an ended membership as payments. The member
// record is positioned and locked by the caller; each booking commits it.
// The result says whether every journal row was written (the clerk is told
// "Journal fehlt" otherwise).
//
//   MemberDuesBooking booking(ui, facts, *members, journal, today, years);
//   bool complete = booking.reactivate({Money::fromCents(7200), false, false});
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "data/AssociationVariant.h"
#include "members/CounterBooking.h"
#include "members/MemberDues.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class MemberDuesBooking {
 public:
  MemberDuesBooking(Ui& ui, common::AppFacts facts, xbase::WorkArea& member, xbase::WorkArea* journal, Date today,
                    const MemberDues::Years& years)
      : ui_(ui), facts_(std::move(facts)), member_(member), journal_(journal), today_(today), years_(years) {}

  struct Reactivation {
    Money amount;             // the dues debited again
    bool exempt = false;      // exempted instead: KZBFREI set, no class
    bool correction = false;  // the end's credit taken back (BTRG and JAHRW stay)
  };
  // The end of membership is cleared or moved later: the amount is added to
  // the open dues (and becomes the yearly amount and the year counts as
  // debited, unless a correction) and debited in the journal; SACHB and
  // GUELTIG are stamped.
  bool reactivate(const Reactivation& r);

  struct NewMember {
    MemberDues::NewMember dues;
    bool admissionFee = true;    // "Aufnahmegebühr berechnen"
    bool creditFromStart = false;  // admitted for next year: CRDATUM = the dues start
    std::optional<std::string> pin;  // a PIN to give the member
    std::string duesText;        // journal text of the current year's dues
    std::string admissionText;   // journal text of the admission fee
  };
  // Writes the yearly and open amounts of a new member and debits the
  // current year, the earlier years and the admission fee.
  bool bookNewMember(const NewMember& n);

  // The journal text of a new member's dues: "Beitrag <year>", or
  // the class text of the dues table where the association books dues under it.
  static std::string newMemberDuesText(const data::AssociationVariant& variant, const std::string& mitgnr, const std::string& klasse,
                                       xbase::WorkArea* duesTable, const Date& currentYear);
  // The credit of an ended membership as counter payments of route "K"
  // (booked with CounterBooking).
  static CounterBooking::Input creditPayments(const std::vector<MemberDues::CreditRow>& credit, Date today);
  // A PIN of six digits in [from, to].
  static std::string randomPin(int from, int to);

 private:
  bool debit(const char* kind, Money amount, const std::string& text);

  Ui& ui_;
  common::AppFacts facts_;
  xbase::WorkArea& member_;
  xbase::WorkArea* journal_;
  Date today_;
  MemberDues::Years years_;
};

}  // namespace zev::members
