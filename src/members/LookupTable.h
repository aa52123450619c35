// The general lookup table TABELLE: one row per entry, type TYP (4) + key
// TABNR (5), text TABTEXT, additional text TABZUSATZ. Order 1 ITYP on
// TYP+TABNR. Salutations ("ANRD"), general codes A/B ("STAT", "PROF"),
// information codes ("INFO"), advisers ("ZRBR"), payment routes ("ZWEG"),
// fee captions ("GBEZ") and many small vocabularies are rows of it.
//
//   auto text = LookupTable::text(*tabelle, "ANRD", "1");   // "Herrn" or ""
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class LookupTable {
 public:
  // The TABTEXT of row type + code (right-trimmed), "" when there is no such
  // row or the code is blank. The area's order and record are restored.
  static Result<std::string> text(xbase::WorkArea& tabelle, std::string_view typ, std::string_view code);
  // The same, nullopt when the row does not exist.
  static Result<std::optional<std::string>> find(xbase::WorkArea& tabelle, std::string_view typ,
                                                  std::string_view code);

  // The window title of a table type ("ANRD" -> "Anredeformen"); "" when
  // the type has none.
  static std::string title(std::string_view typ);
  // Width of the entry key in the maintenance dialog: "GBEZ"/"BTXT" 4,
  // "EXPO" 3, "ZRBR" 5, "ZWEG" 1, "KUEN" 2, all others 4.
  static int keyWidth(std::string_view typ);
  // Checks a new entry key: only A-Z (either case), digits, "-", "." and
  // "_" ("Umlaute oder dieses Sonderzeichen nicht erlaubt."); a key that
  // exists gives "Tabelleneintrag ><type>/<key>< bereits vorhanden.".
  // Ok when the key may be added; InvalidArgument/Exists carry the text.
  static Status checkNewKey(xbase::WorkArea& tabelle, std::string_view typ, std::string_view key);
};

}  // namespace zev::members
