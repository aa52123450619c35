// One invented member of the demo data set, before it is written: name,
// address, dates, dues class and, when the member pays by direct debit, the
// bank account.
#pragma once

#include <string>

#include "base/Date.h"

namespace zev::demo {

struct DemoAccount {
  std::string blz;    // bank code, 8 digits
  std::string konto;  // account number, 10 digits
  std::string bank;   // bank name
  std::string bic;
};

struct DemoPerson {
  std::string anredkz;  // "1" Herrn, "2" Frau, "4" Familie
  std::string titel;
  std::string vname;
  std::string name;
  Date gebdat;
  std::string strasse;  // street and house number
  std::string plz;
  std::string ort;
  std::string telef;
  std::string email;
  Date aufndat;         // admission
  Date endem;           // end of membership (empty while it runs)
  Date kuedat;          // notice received
  std::string beitart;  // dues class "A", "E", "F"; "" when exempt
  bool debit = false;   // pays by direct debit
  std::string rhythm;   // ZAHLRYMS: "1" yearly, "2" half-yearly, "4" quarterly
  DemoAccount account;
  bool secondPerson = false;
  std::string vname2;   // the second person's first name
  std::string note;     // free text for the member's notes ("" for none)
};

}  // namespace zev::demo
