// Address blocks and salutations of letters, case by case, over members
// held in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SampleMember.h"
#include "letters/AddressBlock.h"
#include "letters/MemoryMemberSource.h"
#include "letters/Salutation.h"

namespace zev::letters {
namespace {

using Change = std::function<void(MemoryMemberSource&)>;

// A member with the usual lookup rows: Herr Max Muster in Köln.
MemoryMemberSource member(const Change& more = {}) {
  MemoryMemberSource m = test::herrMaxMuster();
  if (more) more(m);
  return m;
}

Change wife(const std::string& first = "Erika", const std::string& last = "Muster", const std::string& code = "2") {
  return [=](MemoryMemberSource& m) {
    m.set("MIPERSON", "ANREDKZ", code)
        .set("MIPERSON", "ANREDE", code == "1" ? "Herrn" : "Frau")
        .set("MIPERSON", "VNAME2", first)
        .set("MIPERSON", "NAME2", last)
        .set("MIPERSON", "NAMEFORADR", true);
  };
}

Change both(Change a, Change b) {
  return [=](MemoryMemberSource& m) {
    a(m);
    b(m);
  };
}

Change field(const std::string& table, const std::string& name, xbase::FieldValue v) {
  return [=](MemoryMemberSource& m) { m.set(table, name, v); };
}

std::string lines(const Result<std::vector<std::string>>& r) {
  if (!r) return "Fehler: " + r.status().message();
  std::string out;
  for (size_t i = 0; i < r->size(); ++i) out += (i ? "|" : "") + (*r)[i];
  return out;
}

TEST(AddressBlock, TheMembersBlock) {
  struct Case {
    const char* what;
    Change setup;
    AddressOptions options;
    std::string block;
  } cases[] = {
      {"a member", {}, {}, "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"indented", {}, {7, false}, "       Herrn|       Max Muster|       Hauptstraße 12a|       50667 Köln|"},
      {"with title", field("MITGLIED", "TITEL", "Dr."), {}, "Herrn|Dr. Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"NAME2 and NAME: the couple on two lines", both(field("MITGLIED", "TITEL", "Dr."), wife()), {0, true},
       "Herrn Dr. Max Muster|Frau Erika Muster|Hauptstraße 12a|50667 Köln|"},
      {"the second person not asked for", wife(), {0, false}, "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"a second person record without a name", field("MIPERSON", "TELEF2", "0221 12345"), {0, true},
       "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"a name above 50 characters: the first name's initial",
       both(field("MITGLIED", "VNAME", "Maximilian Alexander"), field("MITGLIED", "NAME", "Mustermann-Beispielhausen-Schulz")),
       {}, "Herrn|M. Mustermann-Beispielhausen-Schulz|Hauptstraße 12a|50667 Köln|"},
      {"address supplement", field("MITGLIED", "ZUADRESSE", "c/o Schmidt"), {},
       "Herrn|Max Muster|c/o Schmidt|Hauptstraße 12a|50667 Köln|"},
      {"blanks in the postcode", field("MITGLIED", "PLZ", "50 667"), {}, "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"Germany as country", field("MITGLIED", "LAND", "D"), {}, "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"a foreign country with a name",
       both(field("MITGLIED", "LAND", "NL"), both(field("MITGLIED", "PLZ", "1012"), field("MITGLIED", "ORT", "Amsterdam"))),
       {}, "Herrn|Max Muster|Hauptstraße 12a|1012 Amsterdam|NIEDERLANDE"},
      {"a country name in capitals with umlaut", field("MITGLIED", "LAND", "A"), {},
       "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|ÖSTERREICH"},
      {"a foreign country without a name", field("MITGLIED", "LAND", "XY"), {},
       "Herrn|Max Muster|Hauptstraße 12a|XY-50667 Köln"},
      {"no row for the salutation code", field("MITGLIED", "ANREDKZ", "9"), {},
       "Max Muster|Hauptstraße 12a|50667 Köln|"},
      {"POSTF: the alternative address",
       both(field("MITGLIED", "POSTF", true),
            [](MemoryMemberSource& m) {
              m.set("EXTRAADR", "ANREDEKZ", "3")
                  .set("EXTRAADR", "VORNAME", "")
                  .set("EXTRAADR", "NAME", "Hausverwaltung Schmitz GmbH")
                  .set("EXTRAADR", "ZUSATZADR", "z. Hd. Frau Schmitz")
                  .set("EXTRAADR", "STRASSE", "Postfach 10 20 30")
                  .set("EXTRAADR", "PLZ", "50441")
                  .set("EXTRAADR", "ORT", "Köln");
            }),
       {0, true}, "Firma|Hausverwaltung Schmitz GmbH|z. Hd. Frau Schmitz|Postfach 10 20 30|50441 Köln|"},
      {"POSTF without an alternative address: the member's own", field("MITGLIED", "POSTF", true), {},
       "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|"},
  };
  for (const auto& c : cases) {
    MemoryMemberSource m = member(c.setup);
    EXPECT_EQ(lines(memberAddress(m, c.options)), c.block) << c.what;
  }
}

TEST(AddressBlock, TheSecondPersonsOwnBlock) {
  MemoryMemberSource m = member(both(wife("Erika", "Schmidt"), [](MemoryMemberSource& m) {
    m.set("MIPERSON", "TITEL", "Dr.").set("MIPERSON", "STRASSE2", "Lindenweg 5").set("MIPERSON", "PLZ2", "80 331")
        .set("MIPERSON", "ORT2", "München");
  }));
  EXPECT_EQ(lines(secondPersonAddress(m, 2)), "  Frau|  Dr. Erika Schmidt|  Lindenweg 5|  80331 München|");
  m.set("MIPERSON", "VNAME2", "Erika-Marie Johanna Luise");  // 37 characters with title and name
  EXPECT_EQ(lines(secondPersonAddress(m, 0)), "Frau|Dr. E. Schmidt|Lindenweg 5|80331 München|");
  MemoryMemberSource home = member(wife());
  EXPECT_EQ(lines(secondPersonAddress(home, 0)), "Frau|Erika Muster|Hauptstraße 12a|50667 Köln|");
}

TEST(AddressBlock, TheAddressTextAndTheSenderLine) {
  EXPECT_EQ(addressText({"Herrn", "Max Muster", ""}), "Herrn\r\nMax Muster\r\n\r\n");
  AssociationFacts a;
  a.name = "Mieterverein Musterstadt e.V.";
  a.street = "Am Markt 1";
  a.postcode = "50667";
  a.place = "Köln";
  EXPECT_EQ(senderLine(a), "Mieterverein Musterstadt e.V. · Am Markt 1 · 50667 Köln");
  a.street.clear();
  EXPECT_EQ(senderLine(a), "Mieterverein Musterstadt e.V. · 50667 Köln");
}

TEST(Salutation, TheMembersGreeting) {
  struct Case {
    const char* what;
    Change setup;
    std::string salutation;
    HeirsSalutation heirs = HeirsSalutation::Both;
  } cases[] = {
      {"code 1", {}, "Sehr geehrter Herr Muster,"},
      {"code 2", both(field("MITGLIED", "ANREDKZ", "2"), field("MITGLIED", "ANREDE", "Frau")), "Sehr geehrte Frau Muster,"},
      {"Prof. Dr.", field("MITGLIED", "TITEL", "Prof. Dr."), "Sehr geehrter Herr Professor Muster,"},
      {"Dr. med.", field("MITGLIED", "TITEL", "Dr. med."), "Sehr geehrter Herr Dr. Muster,"},
      {"another title as stored", field("MITGLIED", "TITEL", "Dipl.-Ing."), "Sehr geehrter Herr Dipl.-Ing. Muster,"},
      {"ladies", both(field("MITGLIED", "ANREDKZ", "7"), field("MITGLIED", "ANREDE", "Damen")),
       "Sehr geehrte Damen Muster,"},
      {"Fräulein", both(field("MITGLIED", "ANREDKZ", "8"), field("MITGLIED", "ANREDE", "Fräulein")),
       "Sehr geehrtes Fräulein Muster,"},
      {"a firm", both(field("MITGLIED", "ANREDKZ", "3"), field("MITGLIED", "ANREDE", "Firma")),
       "Sehr geehrte Damen und Herren,"},
      {"no address form", both(field("MITGLIED", "ANREDKZ", ""), field("MITGLIED", "ANREDE", "")),
       "Sehr geehrte Damen und Herren,"},
      {"a template", both(field("MITGLIED", "ANREDKZ", "4"), field("MITGLIED", "ANREDE", "Familie")),
       "Sehr geehrte Familie Muster,"},
      {"a template with its own comma", [](MemoryMemberSource& m) {
         m.set("MITGLIED", "ANREDKZ", "6").addLookup("ANRD", "6", "Liebe", "Liebe ..., hallo");
       }, "Liebe Muster, hallo"},
      {"the member's own letter salutation", field("MITGLIED", "ANREDEFORM", "Lieber Max"), "Lieber Max,"},
      {"heirs greeted both ways",
       both(field("MITGLIED", "ANREDKZ", "6"), field("MITGLIED", "ANREDE", "Erbengemeinschaft")),
       "Sehr geehrte Frau Muster, sehr geehrter Herr Muster,"},
      {"heirs with the address form",
       both(field("MITGLIED", "ANREDKZ", "6"), field("MITGLIED", "ANREDE", "Erbengemeinschaft")),
       "Sehr geehrte Erbengemeinschaft Muster,", HeirsSalutation::AddressForm},
      {"heirs collectively", both(field("MITGLIED", "ANREDKZ", "6"), field("MITGLIED", "ANREDE", "ERBENGEMEINSCHAFT")),
       "Sehr geehrte Damen und Herren,", HeirsSalutation::Collective},
      {"another code above 6", both(field("MITGLIED", "ANREDKZ", "7"), field("MITGLIED", "ANREDE", "Verwaltung")),
       "Sehr geehrte Damen und Herren,"},
      {"no rule fits", both(field("MITGLIED", "ANREDKZ", "3"), field("MITGLIED", "ANREDE", "An die")),
       "Sehr geehrte Damen und Herren,"},
  };
  for (const auto& c : cases) {
    MemoryMemberSource m = member(c.setup);
    SalutationOptions o;
    o.heirs = c.heirs;
    auto s = memberSalutation(m, o);
    ASSERT_TRUE(s.isOk()) << c.what;
    EXPECT_EQ(*s, c.salutation) << c.what;
  }
}

TEST(Salutation, TwoPeople) {
  struct Case {
    const char* what;
    Change setup;
    bool inlineSecond;
    std::string salutation;
  } cases[] = {
      {"husband and wife", wife(), false, "  Sehr geehrter Herr Muster,\r\n    Sehr geehrte Frau Muster,"},
      {"on one line", wife(), true, "  Sehr geehrter Herr Muster, sehr geehrte Frau Muster,"},
      {"same name and code: both first names", wife("Moritz", "Muster", "1"), false,
       "  Sehr geehrter Herr Max Muster,\r\n    Sehr geehrter Herr Moritz Muster,"},
      {"a different name", wife("Erika", "Schmidt"), false,
       "  Sehr geehrter Herr Muster,\r\n    Sehr geehrte Frau Schmidt,"},
      {"the second person's own salutation", both(wife(), field("MIPERSON", "ANREDEXTRA", "Liebe Erika")), true,
       "  Sehr geehrter Herr Muster, Liebe Erika,"},
      {"Eheleute: one salutation for both",
       both(wife(), both(field("MITGLIED", "ANREDKZ", "5"), field("MITGLIED", "ANREDE", "Eheleute"))), false,
       "  Sehr geehrte Eheleute Muster,"},
      {"the second person's template", both(wife(), field("MIPERSON", "ANREDKZ", "4")), false,
       "  Sehr geehrter Herr Muster,\r\n    Sehr geehrte Familie Muster,"},
      {"no rule for the second person", both(wife(), field("MIPERSON", "ANREDKZ", "9")), false,
       "  Sehr geehrter Herr Muster,"},
  };
  for (const auto& c : cases) {
    MemoryMemberSource m = member(c.setup);
    SalutationOptions o;
    o.indent = 2;
    o.withSecondPerson = true;
    o.secondLineIndent = 4;
    o.inlineSecond = c.inlineSecond;
    auto s = memberSalutation(m, o);
    ASSERT_TRUE(s.isOk()) << c.what;
    EXPECT_EQ(*s, c.salutation) << c.what;
  }
}

TEST(Salutation, SecondPersonAloneAndAlternativeRecipient) {
  MemoryMemberSource m = member(both(wife("Erika", "Schmidt"), field("MIPERSON", "TITEL", "Prof.")));
  EXPECT_EQ(*secondPersonSalutation(m, 3), "   Sehr geehrte Frau Professor Schmidt,");
  m.set("MIPERSON", "ANREDEXTRA", "Liebe Erika");
  EXPECT_EQ(*secondPersonSalutation(m, 0), "Liebe Erika,");
  m.set("MIPERSON", "NAMEFORADR", false);
  EXPECT_EQ(*secondPersonSalutation(m, 0), "Sehr geehrte Frau Professor Schmidt,");

  MemoryMemberSource post = member([](MemoryMemberSource& m) {
    m.set("MITGLIED", "POSTF", true)
        .set("EXTRAADR", "ANREDEKZ", "2")
        .set("EXTRAADR", "ANREDE", "Frau")
        .set("EXTRAADR", "TITEL", "Dr.")
        .set("EXTRAADR", "NAME", "Schmitz");
  });
  SalutationOptions o;
  o.withSecondPerson = true;
  EXPECT_EQ(*memberSalutation(post, o), "Sehr geehrte Frau Dr. Schmitz,");
  EXPECT_EQ(*alternativeSalutation(post, 1), " Sehr geehrte Frau Dr. Schmitz,");
}

}  // namespace
}  // namespace zev::letters
