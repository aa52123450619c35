// Pieces the member record dialogs share: the row of record buttons, the
// trimmed text of a field of the shown record, the text of a code in
// TABELLE, the search line, the postcode directory with the town it gives
// and the association's member settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/MainWindow.h"
#include "data/SharedTable.h"
#include "framework/DialogLayout.h"
#include "framework/EditDialog.h"
#include "framework/NetTableSource.h"
#include "framework/RecordFields.h"
#include "members/MemberSettings.h"

namespace zev::members {

// "Neu", "Ändern", "Speichern", "Abbrechen", "Löschen" and "Schließen".
void declareRecordButtons(fw::DialogLayout& d, int newId, int editId, int saveId, int cancelId, int deleteId);

// The street, addition and postcode/town rows of an address in `box`; the
// postcode row is returned for anything that follows on it.
fw::LayoutRow& declareAddressRows(fw::LayoutBox& box, int streetId, int additionId, int postcodeId, int townId);

// "<number>  <Name>, <Vorname>" of the member `m` stands on.
std::string memberHeading(const xbase::WorkArea& m, const std::string& mitgnr);

// Field `name` of record `record` without surrounding blanks; empty without
// a record, without a source or for a field that holds no text.
std::string shownText(fw::RecordFields* fields, int64_t record, const char* name);

// The TABELLE text of code `code` of type `typ`; empty for an empty code or
// when TABELLE is not open.
std::string codeTableText(app::MainWindow& app, const char* typ, const std::string& code);

// A code field's lookup button: opens the table view `type` (for the
// general lookup types the TABELLE rows of `typ`) in slot 1 at the code in
// `target`; while `dialog` is editing (a dialog without record modes always
// is), the chosen row's `keyField` (cut to `width` characters when given)
// is written into `target`, which is then told it changed so that its text
// follows. Outside an edit the list only shows the codes.
void openCodeLookup(fw::Dialog& dialog, app::MainWindow& app, int type, const std::string& typ, int target,
                    const char* keyField = "TABNR", size_t width = 0);

// The search line: seeks the typed text in `source` in order `order` and
// shows the record found, or tells the clerk it is not there. Empty text
// does nothing.
void seekTypedText(fw::EditDialog& dialog, app::MainWindow& app, fw::NetTableSource& source, int order,
                   const std::string& text);

// The postcode directory ZEVPLZ in order IPLZ, or null when it cannot be opened.
data::SharedTable::Ptr openPostcodes(data::AppData& d);

// Fills town `ortId` and place code `alortId` from the postcode in `plzId`
// once it has five digits; an unknown postcode empties both and says so.
void fillTownFromPostcode(fw::Dialog& dialog, app::MainWindow& app, const MemberSettings& settings,
                          xbase::WorkArea& postcodes, int plzId, int ortId, int alortId);

// Reads the association's member settings into `settings` when the master
// tables are open; otherwise leaves them as they are.
void readMemberSettings(data::AppData& d, MemberSettings& settings);

}  // namespace zev::members
