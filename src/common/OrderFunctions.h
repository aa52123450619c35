// Index orders of the central tables: the position of an area's current tag
// in an order array, and the save and restore of the orders of the five
// tables that runs in member-number order switch to their first order.
#pragma once

#include <source_location>
#include <string>
#include <vector>

#include "base/Ui.h"
#include "data/AppData.h"
#include "xbase/WorkArea.h"

namespace zev::common {

// The 1-based position of the area's current tag name in the order array.
// A tag that is not in the array (natural order included) is told to the
// person: "Keinen Index für " + alias + ".DBF in " + the calling function +
// " gefunden!" (title "Hinweis"), and the result is 0.
// Routine THEINDORDER.
int orderOfTag(Ui& ui, const std::vector<std::string>& aOrders, const xbase::WorkArea& area,
                std::source_location caller = std::source_location::current());

// Saves the order positions of MITGLIED, MITGBANK, MIPERSON, RECHTSCH and the
// legal-advice register (slot 27) in app.aIndexOrder and switches each to
// its first order (RECHTSCH always to IMIRECHT). A table that is not open is
// saved as 0.
Status saveAndSetOrders(data::AppData& app, Ui& ui, std::source_location caller = std::source_location::current());
// Restores the five orders saved by SAVESETORDER; RECHTSCH goes back to
// IMIRECHT; a saved 0 leaves that table's order as it is.
// Routine RESETORDER.
Status restoreOrders(data::AppData& app);

}  // namespace zev::common
