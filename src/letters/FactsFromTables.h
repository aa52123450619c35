// The run facts of a merge read from the association's tables and the
// clerk's row of RECHTE. Tables are the caller's open work areas; their
// orders are left as they were, their record pointers move.
#pragma once

#include <string_view>

#include "base/Status.h"
#include "letters/MergeFacts.h"
#include "xbase/WorkArea.h"

namespace zev::letters {

// The association's facts: ZEVSTAM1 (its one row: JH0 .. JH4, UPD24),
// ZEVSTAM2 (the row of association number and mandant: ZEVNAM, ZEVGST,
// STRASSE, PLZ, ORT, STNR, MITPIC), ZEVSEPA (row "01" + mandant: GLID;
// optional). NotFound when ZEVSTAM1 is empty or the ZEVSTAM2 row is
// missing.
Result<AssociationFacts> readAssociationFacts(xbase::WorkArea& zevstam1, xbase::WorkArea& zevstam2,
                                              xbase::WorkArea* zevsepa, std::string_view vnr,
                                              std::string_view mandant);

// The clerk: the RECHTE row whose TEILNEHMER is the login name (any case)
// gives USERKZ, USERNAME and USEREMAIL when the table has these fields and
// they are filled; otherwise the clerk code and the login name stand in.
Result<ClerkFacts> readClerkFacts(xbase::WorkArea& rechte, std::string_view login, std::string_view clerkCode);

}  // namespace zev::letters
