// The owned properties of the landlords' variant (window DIALOG_EIGENTUM):
// the properties of a member (EIGENTUM, order IMIEIGEN on MITGNR), the
// member's VERMTRNR that holds the object kind of the property saved last,
// and the comparison run that copies the properties meeting a condition
// into the work table WOHNUNG for the comparison reports.
//
//   PropertyRegister reg(ui, facts, tables, today);
//   if (reg.open() && reg.checkSave(objekt)) { ...framework writes...; reg.afterSave("1000042"); }
//   auto n = reg.compare("WFLAECHE > 80");   // properties copied, or nullopt
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "members/MemberTables.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class PropertyRegister {
 public:
  PropertyRegister(Ui& ui, common::AppFacts facts, MemberTables& tables, Date today)
      : ui_(ui), facts_(std::move(facts)), tables_(tables), today_(today) {}

  // Opens EIGENTUM and the field list EIGENMDF; false when one is missing.
  bool open();
  xbase::WorkArea& properties() { return *properties_->area(); }
  xbase::WorkArea& fieldList() { return *fieldList_->area(); }

  // A property needs its object kind: "Kennung Objekt fehlt !".
  bool checkSave(std::string_view objekt);
  // After the framework wrote the fields of the property the table stands
  // on: MITGNR, GUELTIG, SACHB and ALORT (of the postcode) of the property,
  // and the member's VERMTRNR = its OBJEKT. A member gone or held elsewhere
  // is told and keeps its VERMTRNR.
  bool afterSave(std::string_view mitgnr);
  // After a property of the member was deleted: VERMTRNR = OBJEKT of the
  // member's last remaining property (blank when none is left).
  bool afterDelete(std::string_view mitgnr);
  // The number of the member's properties.
  int count(std::string_view mitgnr);
  // Places the table on the member's first property; false when it has none.
  bool findFirst(std::string_view mitgnr);

  // The comparison run: empties WOHNUNG and copies into it every property
  // of all members that meets the condition (all when it is empty). An
  // invalid condition is told ("Fehlerhafte Selektion, bitte Schreibweise
  // überprüfen !") and gives nullopt, as does a work table that cannot be
  // opened. None found: "Keine Vergleichswohnungen gefunden !" and 0.
  std::optional<int> compare(std::string_view condition);
  // Tests a condition (line breaks read as blanks); an empty one is valid.
  // With `show` a valid one is shown as "Aktive Bedingung: ..." and an
  // invalid one is told.
  bool testCondition(std::string_view condition, bool show);

 private:
  bool writeMemberObject(std::string_view mitgnr, const std::string& objekt);

  Ui& ui_;
  common::AppFacts facts_;
  MemberTables& tables_;
  Date today_;
  data::SharedTable::Ptr properties_, fieldList_;
};

}  // namespace zev::members
