// Invents the members of the demo data set: German names with umlauts and
// "ß", streets and postcodes of Cologne and its neighbours, birth and
// admission dates, dues classes, direct-debit accounts at real German bank
// codes (the IBAN is formed from them), second persons and a few notes.
// Everything comes from the random source, so a seed gives the same people.
//
//   DemoRandom random(4711);
//   DemoPeople people(random, today);
//   DemoPerson p = people.next();
#pragma once

#include "base/Date.h"
#include "demo/DemoPerson.h"
#include "demo/DemoRandom.h"

namespace zev::demo {

class DemoPeople {
 public:
  DemoPeople(DemoRandom& random, Date today) : random_(random), today_(today) {}

  DemoPerson next();

 private:
  Date dateBetween(Date from, Date to);

  DemoRandom& random_;
  Date today_;
};

}  // namespace zev::demo
