// The town taken from the postcode directory (and what an unknown postcode
// leaves behind), and the general lookup table's texts, titles and keys.
#include <gtest/gtest.h>

#include "members/BerlinDistrict.h"
#include "members/LookupTable.h"
#include "members/TownLookup.h"
#include "MembersFixture.h"

namespace zev::members {
namespace {

using test::MembersTest;

class Towns : public MembersTest {
 protected:
  Towns() {
    settings.lOrtAusPlz = true;
    auto plz = [&](const char* p, const char* ort, const char* zusatz, const char* alort) {
      ws.append("ZEVPLZ", [&](xbase::WorkArea& a) {
        EXPECT_TRUE(a.putText("PLZ", p).isOk());
        EXPECT_TRUE(a.putText("ONAME", ort).isOk());
        EXPECT_TRUE(a.putText("OZUSATZ", zusatz).isOk());
        EXPECT_TRUE(a.putText("ALORT", alort).isOk());
      });
    };
    plz("10115", "Berlin", "", "11000000");
    plz("10117", "Berlin", "Mitte", "11000001");
    plz("63067", "Offenbach", ", Main", "06413000");
    auto zrbr = [&](const char* key, const char* text) {
      ws.append("TABELLE", [&](xbase::WorkArea& a) {
        EXPECT_TRUE(a.putText("TYP", "ZRBR").isOk());
        EXPECT_TRUE(a.putText("TABNR", key).isOk());
        EXPECT_TRUE(a.putText("TABTEXT", text).isOk());
      });
    };
    zrbr("10115", "B12 Beratung Nord");
    zrbr("00000", "ALL Zentrale");
  }
  TownLookup::Outcome find(const MemberSettings& s, const char* plz, const char* land = "", const char* ort = "",
                           bool changed = true) {
    auto r = TownLookup(s).find(ws.table("ZEVPLZ"), &ws.table("TABELLE"), plz, land, ort, changed);
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return r.isOk() ? *r : TownLookup::Outcome{};
  }
  MemberSettings settings;
};

TEST_F(Towns, AKnownPostcodeGivesTownAndPlaceCode) {
  auto o = find(settings, "10115");
  EXPECT_TRUE(o.found);
  EXPECT_TRUE(o.replaceOrt);
  EXPECT_EQ(o.ort, "Berlin");
  EXPECT_EQ(o.alort, "11000000");
  EXPECT_EQ(o.rbr, std::nullopt);
  EXPECT_EQ(o.message, "");

  // The town typed by the clerk stays while neither postcode nor town changed.
  o = find(settings, "10115", "", "Berlin-Wedding", false);
  EXPECT_FALSE(o.replaceOrt);
  EXPECT_EQ(o.alort, "11000000");

  MemberSettings withSupplement = settings;
  withSupplement.lOrtMitZusatz = true;
  EXPECT_EQ(find(withSupplement, "10117").ort, "Berlin Mitte");
  EXPECT_EQ(find(withSupplement, "63067").ort, "Offenbach, Main");
}

TEST_F(Towns, AnUnknownPostcodeLeavesThePlaceCodeEmpty) {
  // 10116 would sort before 10117; its place code is not 10117's.
  auto o = find(settings, "10116");
  EXPECT_TRUE(o.consulted);
  EXPECT_FALSE(o.found);
  EXPECT_FALSE(o.replaceOrt);
  EXPECT_EQ(o.alort, "");
  EXPECT_EQ(o.message, "PLZ >10116< unbekannt.");
}

TEST_F(Towns, AbroadWithoutPostcodeOrSwitchedOffTheDirectoryIsNotAsked) {
  MemberSettings off = settings;
  off.lOrtAusPlz = false;
  EXPECT_FALSE(find(settings, "10115", "A").consulted);
  EXPECT_FALSE(find(settings, "").consulted);
  EXPECT_FALSE(find(off, "10115").consulted);
}

TEST_F(Towns, AdviserCodeFromThePostcode) {
  MemberSettings rbr = settings;
  rbr.lRbrAusPlz = true;
  EXPECT_EQ(find(rbr, "10115").rbr, std::optional<std::string>("B12"));
  EXPECT_EQ(find(rbr, "10117").rbr, std::optional<std::string>("ALL"));
}

TEST_F(MembersTest, LookupTableTextsTitlesAndKeys) {
  xbase::WorkArea& t = ws.table("TABELLE");
  EXPECT_EQ(*LookupTable::text(t, "ANRD", "1"), "Herrn");
  EXPECT_EQ(*LookupTable::text(t, "ANRD", "9"), "");
  EXPECT_EQ(*LookupTable::text(t, "ANRD", ""), "");
  EXPECT_EQ(*LookupTable::find(t, "ANRD", "9"), std::nullopt);

  EXPECT_EQ(LookupTable::title("ANRD"), "Anredeformen");
  EXPECT_EQ(LookupTable::title("MWST"), "Mwst-Sätze");
  EXPECT_EQ(LookupTable::title("VRLG"), "");
  struct Width {
    const char* typ;
    int width;
  };
  for (auto w : {Width{"GBEZ", 4}, Width{"BTXT", 4}, Width{"EXPO", 3}, Width{"ZRBR", 5}, Width{"ZWEG", 1},
                 Width{"KUEN", 2}, Width{"STAT", 4}})
    EXPECT_EQ(LookupTable::keyWidth(w.typ), w.width) << w.typ;

  EXPECT_TRUE(LookupTable::checkNewKey(t, "STAT", "A-1._z").isOk());
  EXPECT_EQ(LookupTable::checkNewKey(t, "STAT", "Ä1").message(), "Umlaute oder dieses Sonderzeichen nicht erlaubt.");
  EXPECT_EQ(LookupTable::checkNewKey(t, "STAT", "a b").message(), "Umlaute oder dieses Sonderzeichen nicht erlaubt.");
  EXPECT_EQ(LookupTable::checkNewKey(t, "ANRD", "2").message(), "Tabelleneintrag >ANRD/2< bereits vorhanden.");
}

}  // namespace
}  // namespace zev::members

namespace zev::members {
namespace {

TEST(BerlinDistrictTest, StreetTextTakenApart) {
  struct Case {
    const char* street;
    const char* name;
    const char* number;
    const char* letter;
    const char* cutOff;
    const char* joined;
  };
  const Case cases[] = {
      {"Invalidenstraße 12a", "Invalidenstr.", "12", "A", "", "Invalidenstr. 12A"},
      {"Chausseestrasse 7 // Hinterhaus", "Chausseestr.", "7", "", "// Hinterhaus", "Chausseestr. 7 // Hinterhaus"},
      {"Place José Martí 3", "Place Jose Marti", "3", "", "", "Place Jose Marti 3"},
      {"Unter den Linden 10-12", "Unter den Linden", "10-12", "", "", "Unter den Linden 10-12"},
      {"Am Park", "Am Park", "", "", "", "Am Park"},
  };
  for (const auto& c : cases) {
    auto p = BerlinDistrict::split(c.street);
    EXPECT_EQ(p.name, c.name) << c.street;
    EXPECT_EQ(p.number, c.number) << c.street;
    EXPECT_EQ(p.letter, c.letter) << c.street;
    EXPECT_EQ(p.cutOff, c.cutOff) << c.street;
    EXPECT_EQ(BerlinDistrict::join(p), c.joined) << c.street;
  }
  EXPECT_TRUE(BerlinDistrict::isBerlin("10115"));
  EXPECT_TRUE(BerlinDistrict::isBerlin("14199"));
  EXPECT_FALSE(BerlinDistrict::isBerlin("14200"));
  EXPECT_FALSE(BerlinDistrict::isBerlin("01067"));
}

TEST_F(MembersTest, BerlinDistrictFromTheStreetDirectory) {
  auto row = [&](const char* plz, const char* street, const char* hnr, const char* letter, const char* district) {
    ws.append("BEZIRK", [&](xbase::WorkArea& a) {
      EXPECT_TRUE(a.putText("PLZ", plz).isOk());
      EXPECT_TRUE(a.putText("STRNAME", street).isOk());
      EXPECT_TRUE(a.putText("HNR", hnr).isOk());
      EXPECT_TRUE(a.putText("ZUSATZHNR", letter).isOk());
      EXPECT_TRUE(a.putText("BEZIRKNAME", district).isOk());
    });
  };
  row("10115", "Invalidenstr.", "012", "", "Mitte");
  row("10115", "Invalidenstr.", "012", "A", "Pankow");
  row("10245", "Warschauer Str.", "005", "", "Friedrichshain-Kreuzberg");
  xbase::WorkArea& b = ws.table("BEZIRK");
  using K = BerlinDistrict::Kind;
  struct Case {
    const char* plz;
    const char* street;
    K kind;
    const char* beruf;
    const char* lookupAt;
  };
  const Case cases[] = {
      {"10115", "Invalidenstraße 12", K::Found, "MIT", ""},
      {"10115", "Invalidenstraße 12a", K::Found, "PAN", ""},
      {"10245", "Warschauer Straße 5", K::Found, "FRI", ""},
      {"10115", "Invalidenstraße 14", K::NumberNotFound, "", "Invalidenstr."},
      {"10115", "Invalidenweg 3", K::StreetNotFound, "", "Invaliden"},
      {"10115", "Invalidenstraße 12-14", K::NumberRange, "YAB", ""},
  };
  for (const auto& c : cases) {
    auto r = BerlinDistrict::find(b, c.plz, c.street, "ABC");
    ASSERT_TRUE(r.isOk()) << r.status().message();
    EXPECT_EQ(r->kind, c.kind) << c.street;
    EXPECT_EQ(r->beruf, c.beruf) << c.street;
    EXPECT_EQ(r->lookupAt, c.lookupAt) << c.street;
  }
}

}  // namespace
}  // namespace zev::members
