// The tables the member record's rules read, opened through the table
// object (a table this workstation has open already is shared, not opened
// again) and released when this object goes.
//
//   MemberTables t(session, appData);          // names from the "c" members
//   if (!t.open()) return;                     // the person was told
//   xbase::WorkArea& m = t.mitglied();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "data/TableNameMembers.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class MemberTables {
 public:
  // names: the table-name members of the application (with a legal-aid
  // register, cRBRAKTE names BEIHILFE).
  MemberTables(data::DataSession& session, const data::TableNameMembers& names)
      : session_(session), names_(names) {}
  ~MemberTables();
  MemberTables(const MemberTables&) = delete;
  MemberTables& operator=(const MemberTables&) = delete;

  // Opens MITGLIED, MIPERSON, MITGBANK, RECHTSCH, MAHNB, RBRAKTE, MITGVERW,
  // TABELLE and ZEVPLZ shared. False when one of them cannot be opened (the
  // table object told the person); the ones opened stay open.
  bool open();
  // Releases every opening made here.
  void close();

  xbase::WorkArea& mitglied() { return *area(mitglied_); }
  xbase::WorkArea& miPerson() { return *area(miperson_); }
  xbase::WorkArea& mitgBank() { return *area(mitgbank_); }
  xbase::WorkArea& rechtsch() { return *area(rechtsch_); }
  xbase::WorkArea& mahnB() { return *area(mahnb_); }
  xbase::WorkArea& rbrAkte() { return *area(rbrakte_); }
  xbase::WorkArea& mitgVerw() { return *area(mitgverw_); }
  xbase::WorkArea& tabelle() { return *area(tabelle_); }
  xbase::WorkArea& zevPlz() { return *area(zevplz_); }
  data::SharedTable& mitgliedTable() { return *mitglied_; }

  // Opens another table of the data set by its name ("JOURNAL"); the
  // opening is released with the others. nullptr when it cannot be opened.
  data::SharedTable::Ptr openExtra(std::string_view table, bool lShowErrorBox = true);

  data::DataSession& session() { return session_; }
  const data::TableNameMembers& names() const { return names_; }

 private:
  static xbase::WorkArea* area(const data::SharedTable::Ptr& t) { return t ? t->area() : nullptr; }
  data::SharedTable::Ptr open(std::string_view table, bool lShowErrorBox);

  data::DataSession& session_;
  const data::TableNameMembers& names_;
  data::SharedTable::Ptr mitglied_, miperson_, mitgbank_, rechtsch_, mahnb_, rbrakte_, mitgverw_, tabelle_, zevplz_;
  std::vector<data::SharedTable::Ptr> opened_;
};

}  // namespace zev::members
