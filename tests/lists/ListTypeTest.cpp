// The list types of the dialog and their work tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lists/ListType.h"

namespace zev::lists {
namespace {

TEST(ListTypes, EveryRadioFindsItsTypeAndNoTwoTypesShareAWorkTable) {
  std::set<std::string> tables;
  for (const ListType& t : listTypes()) {
    ASSERT_EQ(listTypeByRadio(t.radio), &t) << t.caption;
    EXPECT_EQ(&listTypeOf(t.kind), &t) << t.caption;
    if (t.kind == ListKind::Places) {
      EXPECT_STREQ(t.table, "") << "printed straight from MITGLIED";
      continue;
    }
    // An e-mail run must not replace the table of an EMA preview still open.
    EXPECT_TRUE(tables.insert(t.table).second) << t.caption << " shares LIST" << t.table;
  }
  EXPECT_EQ(listTypeByRadio(1019), nullptr);
  EXPECT_STREQ(listTypeOf(ListKind::Email).title, "Mailing-Liste");
  EXPECT_STREQ(listTypeOf(ListKind::SecondPersons).layout, "MITGLIST.RRW");
  EXPECT_EQ(listTypeOf(ListKind::Komfort).controlRecord, 17);
}

}  // namespace
}  // namespace zev::lists
