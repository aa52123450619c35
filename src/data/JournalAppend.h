// JOURNALAPPEND: appends a blank record to the journal (it stays locked and
// current) with up to four attempts. Each failed attempt asks "Kann
// Datensatz nicht an JOURNAL.DBF anhängen." with Retry/Cancel (title
// "Netzfehler"); Cancel gives false; after the fourth failure the person is
// told "Mehr als 3 Versuche !" (title "Abbruch") and the result is false.
#pragma once

#include "base/Ui.h"
#include "xbase/WorkArea.h"

namespace zev::data {

bool appendJournalRow(Ui& ui, xbase::WorkArea& journal);

}  // namespace zev::data
