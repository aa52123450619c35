// A new address or name of a member carried over to the records that keep
// a copy of it, each after a question: the legal-protection insurance
// (RECHTSCH), the second person (MIPERSON), the account holder of the
// direct debit (MITGBANK) and the first respondent of a court dunning
// application (MAHNB, the address without a question; with the setting
// UPD15 "J" also to its second respondent, when the application has one).
// A record held by
// another workstation is reported ("<TABLE>-Datensatz bereits gesperrt. :
// kann Adresse nicht ändern !") and left as it is.
#pragma once

#include <functional>
#include <string>

#include "base/Date.h"
#include "base/Ui.h"
#include "members/MemberTables.h"

namespace zev::members {

class AddressPropagation {
 public:
  struct Member {
    std::string mitgnr, name, vname, anredkz, strasse, plz, ort, alort;
    bool mb = false;
  };

  AddressPropagation(MemberTables& tables, Ui& ui, Date today, std::string cVnr)
      : tables_(tables), ui_(ui), today_(today), vnr_(std::move(cVnr)) {}

  void propagate(const Member& m, bool newAddress, bool newName);

  // UPD15 "J": the second person is the second respondent of a court
  // dunning application and moves with the member.
  bool lZweiterAntragsgegner = false;

 private:
  bool ask(const std::string& text);
  // Locks the current record of `area`, writes, commits, unlocks; a held
  // lock is reported with `what`.
  bool change(xbase::WorkArea& area, const std::string& table, const std::string& what,
              const std::function<void(xbase::WorkArea&)>& write);

  MemberTables& tables_;
  Ui& ui_;
  Date today_;
  std::string vnr_;
};

}  // namespace zev::members
