// What business code may read of the running program: the association and
// its variant, the clerk and the rights of the login, the accounting years
// and fee captions, the member-number picture, the mandants and the current
// member. The main window implements it and keeps it current; business
// libraries and their dialogs take this instead of the main window.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/Date.h"
#include "common/AppFacts.h"
#include "data/AssociationVariant.h"

namespace zev::common {

// The rights of the login (RECHTE row of the user).
struct Rights {
  bool changeMembers = false;   // MIDATEN: may change member data (lUpd)
  bool changeInvoices = false;  // REDATEN: may change invoice data (lReUpd)
  bool mailing = false;         // MAILING: may send mailings (lMailing)
  bool prospectLetters = false; // KSBRIEF: letters to prospects (lKSBrief)
};

class ProgramContext {
 public:
  virtual ~ProgramContext() = default;

  // Association, clerk, mandant codes, current member and number picture
  // as the table-bound shared functions read them.
  virtual AppFacts tableFacts() const = 0;
  virtual data::AssociationVariant variant() const = 0;
  // The five accounting years (aZevJahre: 1 January of JH0 .. JH4).
  virtual const std::array<Date, 5>& accountingYears() const = 0;
  // The five fee captions (aGebBez).
  virtual const std::array<std::string, 5>& feeCaptions() const = 0;
  // The member-number picture (sMitpic).
  virtual const std::string& memberNumberPicture() const = 0;
  virtual Rights rights() const = 0;
  // Mandant codes of the association's ZEVSTAM2 rows (cMDT).
  virtual const std::vector<std::string>& mandants() const = 0;
  // The current member number (cMitgnr).
  virtual const std::string& currentMember() const = 0;
  // The user's running number in RECHTE (cTabNr; "01" for the test user,
  // "" without a row).
  virtual const std::string& userNumber() const = 0;
  // The member pool (aPoolMitgl): member numbers that output dialogs and
  // runs collected while the program runs; the letters dialog offers them
  // as "bereits erfasste Mitgl.".
  virtual std::vector<std::string>& memberPool() = 0;
  // Adds numbers to the pool, each once, in the order given.
  void addToMemberPool(const std::vector<std::string>& numbers) {
    std::vector<std::string>& pool = memberPool();
    for (const std::string& n : numbers)
      if (!n.empty() && std::find(pool.begin(), pool.end(), n) == pool.end()) pool.push_back(n);
  }
};

}  // namespace zev::common
