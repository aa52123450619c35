// What a double click on the field list inserts, for every field type and
// both modes, and how a part is joined to the condition already typed.
#include <gtest/gtest.h>

#include "selection/FieldInsertion.h"

namespace zev::selection {
namespace {

const Date kToday = Date::fromYmd(2026, 3, 2);

TEST(FieldInsertion, EveryTypeGetsItsTemplate) {
  struct Case {
    FieldRow row;
    InsertionMode mode;
    std::string expected;
  } cases[] = {
      {{"MITGLIED", "ENDEM", 'D', 8}, {}, "ENDEM <= CTOD(\"02.03.2026\")"},
      {{"MITGLIED", "PLZ", 'C', 5}, {}, "PLZ = \".....\""},
      {{"MITGLIED", "BTRG", 'N', 9}, {}, "BTRG = 0"},
      {{"MITGLIED", "NOTIZ", 'M', 10}, {}, "\"???\" $ NOTIZ"},
      {{"MITGLIED", "LASTS", 'L', 1}, {}, "LASTS"},
      {{"RECHTSCH", "OPRM1", 'N', 9}, {}, "RECHTSCH->OPRM1 = 0"},
      {{"MIPERSON  ", "NAME2     ", 'C', 3}, {}, "MIPERSON->NAME2 = \"...\""},
      {{"miperson", "GEBDAT2", 'D', 8}, {}, "MIPERSON->GEBDAT2 <= CTOD(\"02.03.2026\")"},
      // Server mode: character fields are cut to their length, the member
      // number to the picture's length.
      {{"MITGLIED", "PLZ", 'C', 5}, {true, 6}, "LEFT(PLZ,5) = \".....\""},
      {{"MITGLIED", "MITGNR", 'C', 12}, {true, 6}, "LEFT(MITGNR,6) = \"............\""},
      {{"MIPERSON", "NAME2", 'C', 2}, {true, 6}, "LEFT(MIPERSON->NAME2,2) = \"..\""},
      {{"MITGLIED", "BTRG", 'N', 9}, {true, 6}, "BTRG = 0"},
      // A condition over the history: its own fields bare, the member's
      // with MITGLIED->.
      {{"HISTORIE", "ID", 'C', 4}, {false, 12, "HISTORIE"}, "ID = \"....\""},
      {{"MITGLIED", "NAME", 'C', 3}, {false, 12, "HISTORIE"}, "MITGLIED->NAME = \"...\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fieldInsertion(c.row, kToday, c.mode), c.expected) << c.row.dbfName << "->" << c.row.fieldName;
}

TEST(FieldInsertion, PartsAreJoinedWithAnd) {
  struct Case {
    std::string current, part, expected;
  } cases[] = {
      {"", "BTRG = 0", "BTRG = 0"},
      {"   \r\n", "BTRG = 0", "BTRG = 0"},
      {"EMPTY(ENDEM)", "BTRG = 0", "EMPTY(ENDEM) .and. BTRG = 0"},
      {"EMPTY(ENDEM)  \r\n", "BTRG = 0", "EMPTY(ENDEM) .and. BTRG = 0"},
      {"A\r\n.OR. B", "C", "A\r\n.OR. B .and. C"},
  };
  for (const auto& c : cases) EXPECT_EQ(joinCondition(c.current, c.part), c.expected) << c.current;
}

}  // namespace
}  // namespace zev::selection
