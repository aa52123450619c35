// The second person of a member's household (table MIPERSON, window
// DIALOG_12 "Zweite Person zum Mitglied"): what a new record is proposed
// from, and what saving and deleting do to the member record.
//
//   auto p = SecondPerson::propose(mitglied, zevplz, settings);   // member positioned
//   Status s = SecondPerson::afterSave(mitglied, miperson, tabelle, nr, clerk, today);
//   Status d = SecondPerson::beforeDelete(mitglied, nr);   // not ok: do not delete
//
// The member's PERS2 is true exactly when a MIPERSON record exists for it:
// saving sets it, deleting clears it first, and when the member cannot be
// locked the second person is not deleted.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "members/MemberSettings.h"
#include "xbase/WorkArea.h"

namespace zev::members {

struct SecondPersonProposal {
  std::string name2, strasse2, plz2, ort2, alort2;
  std::string notice;  // "PLZ >…< unbekannt." when the postcode is not in the directory
};

class SecondPerson {
 public:
  static constexpr const char* kLockedText = "2.Person-Datensatz bereits gesperrt. ";
  static std::string missingText(std::string_view cMitgnr);

  // The member's name, street and postcode; the town from the postcode
  // directory (ZEVPLZ order IPLZ). An unknown postcode leaves town and
  // place code empty; without the directory setting the member's town is
  // taken.
  static SecondPersonProposal propose(const xbase::WorkArea& mitglied, xbase::WorkArea& zevplz,
                                      const MemberSettings& settings);

  // After the record is written: the MIPERSON record of the member gets
  // ANREDE (the "ANRD" text of ANREDKZ), GUELTIG and SACHB, and the member
  // its PERS2. The member is locked first; nothing is written when it
  // cannot be.
  static Status afterSave(xbase::WorkArea& mitglied, xbase::WorkArea& miperson, xbase::WorkArea* tabelle,
                          std::string_view cMitgnr, std::string_view clerk, Date today);
  // Before the record is deleted: the member's PERS2 becomes false.
  static Status beforeDelete(xbase::WorkArea& mitglied, std::string_view cMitgnr);

  // With a court dunning application (member's MB) and UPD15 "J" the
  // clerk is asked whether the second person is the second respondent too.
  static constexpr const char* kRespondentQuestion = "Soll Änderung auch für den 2.Antragsgegner (MB) gelten ?";
  static constexpr const char* kRespondentLocked = "M11-Mahnb-Datensatz bereits gesperrt. ";
  // Copies salutation, names and address of the member's MIPERSON record
  // into the second respondent of its MAHNB record (ANREDEG2, NAMEG2,
  // VNAMEG2, STRG2, PLZG2, ORTG2, ALORT2). No MAHNB record: nothing to do.
  static Status copyToSecondRespondent(xbase::WorkArea& mahnb, xbase::WorkArea& miperson, std::string_view cMitgnr);
};

}  // namespace zev::members
