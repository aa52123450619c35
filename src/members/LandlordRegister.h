// The landlord register of the tenants' variant (window DIALOG_17): the
// landlords (VERMIETR, shared by the members that rent from them), their
// rental objects (MOBJEKT, each at most one member's flat) and the member's
// landlord number VERMTRNR. The checks of a new landlord, the saving of a
// rental object with its member, and the deletions with what hangs on them.
// Each write locks its record without waiting; one held elsewhere is told
// as "<data>-Datensatz bereits gesperrt. " and the change is not made.
//
//   LandlordRegister reg(ui, facts, tables, today);
//   if (reg.open()) {
//     reg.saveObject({"V0001", "0001", ...}, "1000042");   // object and member linked
//     reg.removeLandlord("V0001");   // its objects gone, its members' VERMTRNR blanked
//   }
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Money.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "members/MemberNumberProposal.h"
#include "members/MemberTables.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class LandlordRegister {
 public:
  LandlordRegister(Ui& ui, common::AppFacts facts, MemberTables& tables, Date today)
      : ui_(ui), facts_(std::move(facts)), tables_(tables), today_(today) {}

  // Opens VERMIETR, VERWALTR and MOBJEKT; false when one is missing (told).
  bool open();
  xbase::WorkArea& landlords() { return *landlords_->area(); }
  xbase::WorkArea& administrators() { return *administrators_->area(); }
  xbase::WorkArea& objects() { return *objects_->area(); }

  // The checks of a new landlord before it is saved. The number must be
  // given and new ("Vermieter-Nr. >nr< leer oder bereits vorhanden."), the
  // name given ("Namensangabe fehlt."); a landlord of the same name is
  // asked about (OK/Cancel, Cancel refuses). True when it may be saved.
  bool checkNew(std::string_view nr, std::string_view name);
  // After the fields were written: GUELTIG, SACHB, ANREDE (the "ANRD"
  // text of ANREDKZ) and ALORT (of the postcode; empty when unknown) of the
  // landlord the table stands on.
  bool stamp();

  // The details of a rental object.
  struct RentalObject {
    std::string vermtrnr, objektnr, objekt, baujahr, hart;
    int anzraum = 0, anzfm = 0, kinder = 0;
    Decimal wohnqm;  // m², one decimal
    Money miete, gmiete, bkosten, hkosten;
    bool wcinnen = false, mietvtrg = false, wohngeld = false, invest = false;
  };
  // Saves the object (appended when new) and links it with the member:
  // MITGNR of the object, VERMTRNR of the member. The member number is
  // required ("Bezug zur Mitglieds-Nr. fehlt !"); a number that does not
  // exist leaves the object without member.
  bool saveObject(const RentalObject& o, std::string_view mitgnr);
  // Deletes a rental object; when it referred to a member, `unlinkMember`
  // decides whether that member's VERMTRNR is blanked too.
  bool removeObject(std::string_view vermtrnr, std::string_view objektnr, bool unlinkMember);
  // Deletes a landlord with its rental objects (objects held elsewhere stay)
  // and blanks VERMTRNR of every member that has it (members held elsewhere
  // are skipped); tells "<count> Einträge zur Vermieter-Nr.: <nr> im
  // Mitgliedsstamm gelöscht.". Returns the count of members, or nullopt
  // when the landlord could not be deleted. Without `deleteRecord` the
  // landlord record itself is left to the caller (the dialog's framework).
  std::optional<int> removeLandlord(std::string_view vermtrnr, bool deleteRecord = true);
  // Writes the landlord's number into the member's VERMTRNR.
  bool linkMember(std::string_view vermtrnr, std::string_view mitgnr);

  // The administrator checks: a new number must not exist ("Verwalter-Nr. >nr<
  // bereits vorhanden."), a changed one neither ("... gibt es schon.").
  bool checkAdministrator(std::string_view nr, bool isNew, std::string_view oldNr);
  // After the administrator's fields were written: GUELTIG, SACHB, ANREDE
  // and ALORT of the administrator the table stands on.
  bool stampAdministrator();

  // The number proposal of a new landlord from what was typed (the member
  // numbers' rule on VERMIETR: one prefix character and the running digits
  // of the member-number picture `sMitpic`, at most 10 places).
  Result<MemberNumberProposal::Outcome> proposeNumber(std::string_view typed, std::string_view sMitpic);

  static bool findLandlord(xbase::WorkArea& vermietr, std::string_view nr);
  static bool findObject(xbase::WorkArea& mobjekt, std::string_view vermtrnr, std::string_view objektnr);

 private:
  bool lockMember(std::string_view mitgnr, bool tellMissing);
  bool stampAddress(xbase::WorkArea& a, const char* dataName);

  Ui& ui_;
  common::AppFacts facts_;
  MemberTables& tables_;
  Date today_;
  data::SharedTable::Ptr landlords_, administrators_, objects_;
};

}  // namespace zev::members
