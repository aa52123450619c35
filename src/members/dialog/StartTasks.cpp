#include "members/dialog/StartTasks.h"

#include "members/DueAddressChanges.h"
#include "members/MemberSettings.h"
#include "members/MemberTables.h"

namespace zev::members {

void runMemberStartTasks(app::MainWindow& app) {
  data::AppData& d = app.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return;
  MemberTables tables(d.session(), d);
  if (!tables.open()) return;
  // Quietly: a data set without the tables of scheduled changes has none.
  auto adrneu = tables.openExtra("ADRNEU", false);
  auto adrold = tables.openExtra("ADROLD", false);
  if (!adrneu || !adrold || !adrneu->area() || !adrold->area()) return;
  bool rbrFromPostcode = false;
  if (d.oZev && d.oZev->area() && d.oZevstam2 && d.oZevstam2->area())
    if (auto s = MemberSettings::read(*d.oZev->area(), *d.oZevstam2->area(), d.cVnr); s.isOk())
      rbrFromPostcode = s->lRbrAusPlz;
  DueAddressChanges run(app.ui(), tables, *adrneu->area(), *adrold->area(), rbrFromPostcode);
  (void)run.apply(app.platform().today());
}

}  // namespace zev::members
