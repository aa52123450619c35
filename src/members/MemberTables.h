// The tables the member record's rules read, opened through the table
// object (a table this workstation has open already is shared, not opened
// again) and released when this object goes.
//
//   MemberTables t(session, appData);          // names from the "c" members
//   if (!t.Open()) return;                     // the person was told
//   xbase::WorkArea& m = t.Mitglied();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataSession.h"
#include "data/QD_NETTABLE.h"
#include "data/TableNameMembers.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class MemberTables {
 public:
  // names: the table-name members of the application (association "24":
  // cRBRAKTE names BEIHILFE, the legal-aid register).
  MemberTables(data::DataSession& session, const data::TableNameMembers& names)
      : session_(session), names_(names) {}
  ~MemberTables();
  MemberTables(const MemberTables&) = delete;
  MemberTables& operator=(const MemberTables&) = delete;

  // Opens MITGLIED, MIPERSON, MITGBANK, RECHTSCH, MAHNB, RBRAKTE, MITGVERW,
  // TABELLE and ZEVPLZ shared. False when one of them cannot be opened (the
  // table object told the person); the ones opened stay open.
  bool Open();
  // Releases every opening made here.
  void Close();

  xbase::WorkArea& Mitglied() { return *area(mitglied_); }
  xbase::WorkArea& MiPerson() { return *area(miperson_); }
  xbase::WorkArea& MitgBank() { return *area(mitgbank_); }
  xbase::WorkArea& Rechtsch() { return *area(rechtsch_); }
  xbase::WorkArea& MahnB() { return *area(mahnb_); }
  xbase::WorkArea& RbrAkte() { return *area(rbrakte_); }
  xbase::WorkArea& MitgVerw() { return *area(mitgverw_); }
  xbase::WorkArea& Tabelle() { return *area(tabelle_); }
  xbase::WorkArea& ZevPlz() { return *area(zevplz_); }
  data::QD_NETTABLE& MitgliedTable() { return *mitglied_; }

  // Opens another table of the data set by its name ("JOURNAL"); the
  // opening is released with the others. nullptr when it cannot be opened.
  data::QD_NETTABLE::Ptr OpenExtra(std::string_view table, bool lShowErrorBox = true);

  data::DataSession& session() { return session_; }
  const data::TableNameMembers& names() const { return names_; }

 private:
  static xbase::WorkArea* area(const data::QD_NETTABLE::Ptr& t) { return t ? t->area() : nullptr; }
  data::QD_NETTABLE::Ptr open(std::string_view table, bool lShowErrorBox);

  data::DataSession& session_;
  const data::TableNameMembers& names_;
  data::QD_NETTABLE::Ptr mitglied_, miperson_, mitgbank_, rechtsch_, mahnb_, rbrakte_, mitgverw_, tabelle_, zevplz_;
  std::vector<data::QD_NETTABLE::Ptr> opened_;
};

}  // namespace zev::members
