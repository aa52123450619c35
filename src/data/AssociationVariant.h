// The association variant: the association number (ZEVSTAM1 ZEVNR) and the
// landlords' variant (ZEVSTAM1 INFO "H&G") decide a number of rules that
// differ between associations. Every such rule is asked of this object by
// name; no other code compares association numbers.
//
//   AssociationVariant v = AssociationVariant::read(*zevstam1).valueOr({});
//   if (v.keepsLegalAidRegister()) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zev::xbase {
class WorkArea;
}

namespace zev::data {

// How a letter greets a community of heirs ("ERBENGEMEINSCHAFT").
enum class HeirsSalutation {
  Both,         // "Sehr geehrte Frau <name> sehr geehrter Herr <name>"
  AddressForm,  // "Sehr geehrte " + the member's ANREDE + " " + name
  Collective,   // "Sehr geehrte Damen und Herren,"
};

// The association's own status check boxes on the member dialog: the
// caption over them and the MITGLIED fields they show, in display order.
struct StatusFlags {
  std::string caption;
  std::vector<std::string> fields;
};

class AssociationVariant {
 public:
  AssociationVariant() = default;
  // `number` is the association number (blanks around it do not count).
  explicit AssociationVariant(std::string_view number, bool landlords = false);
  // Reads ZEVNR and INFO of the first record of the association master
  // ZEVSTAM1 (the area is left on that record).
  static Result<AssociationVariant> read(xbase::WorkArea& zevstam1);

  const std::string& number() const { return number_; }
  // The landlords' variant instead of the tenants' one.
  bool isLandlords() const { return landlords_; }

  // --- Application shell ---------------------------------------------------
  // Menu item 608 lists consultations per adviser (caption "Beratungen je
  // Berater") instead of missed appointments.
  bool listsConsultationsPerAdviser() const;
  // Menu item 608 may be enabled.
  bool offersMissedAppointments() const;
  // The Berlin district run (menu 515) exists and BERUF holds the district.
  bool keepsBerlinDistricts() const;
  // The partner address import (menu 518) exists.
  bool importsPartnerData() const;
  // After the member-number check, prospects who became members are checked.
  bool checksProspects() const;
  // RECHTE carries the right to write letters to prospects (KSBRIEF).
  bool grantsProspectLetterRight() const;
  // The report that stands for "MAHNA4.RRW" in RRWRUNIN; "" when it stays.
  std::string dunningReport() const;
  // The layout of the letters to members when the association has its own
  // ("BRFMKOPF.RRW" with its letterhead); "" for the standard letter.
  std::string letterReport() const;
  // Characters of the user name read for the clerk code, and the length of
  // the code kept.
  int clerkCodePositions() const;
  int clerkCodeLength() const;

  // --- Data layer ----------------------------------------------------------
  // The legal-aid register BEIHILFE ("Rechtsbeihilfe") takes the place of
  // the legal-advice register RBRAKTE.
  bool keepsLegalAidRegister() const;

  // --- Member record -------------------------------------------------------
  // Length of the range prefix of a member number.
  size_t memberNumberPrefixLength() const;
  // A proposed member number also sets STAAT to its first two characters.
  bool takesStateFromMemberNumber() const;
  // New members bring houses and flats; an empty class follows from them.
  bool countsHousesAndFlats() const;
  // A new member starts with one newspaper copy.
  bool startsWithNewspaper() const;
  // `memberNumber` is a prospect (no admission fee, class "KS", its own
  // dues start).
  bool isProspectNumber(std::string_view memberNumber) const;
  // The dues of a new member with this number are booked under the text of
  // the dues class instead of "Beitrag".
  bool booksDuesUnderClassText(std::string_view memberNumber) const;
  // SONDER1 is the wedding day (field HOCHZEIT) instead of the newspaper
  // district.
  bool keepsWeddingDay() const;
  // Saving a new member goes on to the legal-protection insurance.
  bool insuresNewMembers() const;
  // The insurance keeps a payment rhythm of its own (ZAHLRYMS of RECHTSCH),
  // and setting the open amounts by hand replaces the journal by default.
  bool keepsPremiumRhythm() const;
  // Deleting an insurance needs the treasurer's password each time.
  bool guardsInsuranceDeletion() const;
  // Before a changed member is saved, the record is checked to be still
  // the one shown.
  bool checksRecordBeforeSave() const;
  // The error-log caption for a deleted member; "" when deletions are not
  // logged.
  std::string deletionLogCaption() const;
  // The association's status check boxes (none for most associations).
  StatusFlags statusFlags() const;
  // The member browse shows "Bezahlt bis" (EXTRA1) instead of the adviser code.
  bool showsPaidUntil() const;

  // --- Lists and letters ---------------------------------------------------
  // The member lists offer the comfort list.
  bool offersComfortList() const;
  // An export file of the member lists needs the password "Datenexport".
  bool asksExportPassword() const;
  // The data exports name a property by the text of its object code
  // (TABELLE "ETUM") instead of the code.
  bool namesPropertiesByText() const;
  // The member statistic leaves out these member numbers ("48": those
  // beginning "000", "K" or "I"; "51": those beginning "8" or "9").
  bool leavesOutOfStatistic(std::string_view mitgnr) const;
  // The member statistic has no rows for the dues class "Z ".
  bool leavesClassZOutOfStatistic() const { return is("48"); }
  // The registration list takes the original member number from EXTRA2.
  bool listsOriginalMemberNumber() const;
  // How letters greet heirs.
  HeirsSalutation heirsSalutation() const;

  // --- Direct-debit run ----------------------------------------------------
  // The run offers "Vollständigen Jahresbeitrag einziehen." (a whole year's
  // dues from each member's dues start).
  bool offersFullYearDebit() const;
  // The run offers "nur Prämien zum KS-Brief einziehen." (prospects' premiums
  // to the account of SEPA row "03").
  bool offersComfortLetterDebit() const;
  // Half-yearly debits take the whole open premium when the insurance
  // itself is paid yearly.
  bool takesYearlyPremiumWhole() const;

  // --- Association data ----------------------------------------------------
  // The member count leaves this member number out (internal and prospect
  // ranges of some associations).
  bool leavesOutOfMemberCount(std::string_view memberNumber) const;
  // Changing the start of dues and premiums needs the manager's password.
  bool guardsDuesStart() const;

 private:
  bool is(std::string_view n) const { return number_ == n; }

  std::string number_;
  bool landlords_ = false;
};

}  // namespace zev::data
