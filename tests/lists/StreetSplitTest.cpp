// The street split of the registration-office inquiries.
#include <gtest/gtest.h>

#include "lists/StreetSplit.h"

namespace zev::lists {
namespace {

struct Case {
  const char* street;
  bool zeroPad;
  StreetParts want;
};

TEST(StreetSplit, SplitsStreetNumberAndSuffixAndKeepsStreetsWithoutNumberWhole) {
  const Case cases[] = {
      {"Hauptstraße 12", false, {"Hauptstraße", "12", ""}},
      {"Hauptstraße 12a", false, {"Hauptstraße", "12", "a"}},
      {"Lindenweg 5 B", false, {"Lindenweg", "5", "B"}},
      {"Lindenweg 5 B", true, {"Lindenweg", "0005", "B"}},
      {"Königsallee 112", true, {"Königsallee", "0112", ""}},
      {"Straße des 17. Juni 135", false, {"Straße des 17. Juni", "135", ""}},
      {"Am Mühlbach 3-5", false, {"Am Mühlbach", "3", "-5"}},
      {"  Rosenweg   7c  ", false, {"Rosenweg", "7", "c"}},
      // No house number: the street stays whole, nothing is taken for a number.
      {"Am Markt", false, {"Am Markt", "", ""}},
      {"Am Markt", true, {"Am Markt", "", ""}},
      {"Marktplatz", false, {"Marktplatz", "", ""}},
      {"Auf der Höhe B", false, {"Auf der Höhe B", "", ""}},
      {"", false, {"", "", ""}},
      // A number or suffix wider than the inquiry's four places would lose
      // characters: the street stays whole.
      {"Industriestraße 12345", false, {"Industriestraße 12345", "", ""}},
      {"Hafen 3 Hinterhaus", false, {"Hafen 3 Hinterhaus", "", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitStreet(c.street, c.zeroPad), c.want) << c.street << (c.zeroPad ? " (MESO)" : "");
  }
}

}  // namespace
}  // namespace zev::lists
