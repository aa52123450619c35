// A one-page letter merged for members of a new data set: the text block
// stored in TEXTSTND, the members, their second persons, insurance and bank
// rows in the tables, the association's rows and the field dictionary as
// the template delivers them.
#include <gtest/gtest.h>

#include "LetterTables.h"
#include "base/CodePage.h"
#include "letters/DataKeywords.h"
#include "letters/FactsFromTables.h"
#include "letters/StandardKeywords.h"
#include "letters/TableMemberSource.h"
#include "letters/TextBlockStore.h"
#include "letters/TextMerge.h"

namespace zev::letters {
namespace {

using test::put;

Decimal cents(int64_t c) { return Money::fromCents(c).toDecimal(); }

const char* kLetter =
    "#Adresse\r\n"
    "\r\n"
    "                                   Köln, den #Datum\r\n"
    "Mitgliedsnummer: #M-Nr.\r\n"
    "\r\n"
    "#Anrede\r\n"
    "\r\n"
    "wir bestätigen Ihre Kündigung zum #Kündigung.\r\n"
    "#?Bitte überweisen Sie den offenen Betrag von #Betrag€ bis zum #Zeit.\r\n"
    "#!Ihr Guthaben von #Betrag€ erstatten wir.\r\n"
    "Ihre IBAN: #IBANNR, Ihr Beitrag im Vorjahr: #BTRG1 €.\r\n"
    "Feld: #GIBTSNICHT\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n"
    "  #USERNAME\r\n";

class TableMergeTest : public ::testing::Test {
 protected:
  TableMergeTest() {
    test::copyTemplateDataSet(dir.path());
    clerk.append("MITGLIED", [](xbase::WorkArea& a) {
      put(a, {{"MITGNR", "1000001"}, {"ANREDKZ", "1"}, {"ANREDE", "Herrn"}, {"TITEL", "Prof. Dr."},
              {"VNAME", "Max"}, {"NAME", "Muster"}, {"STRASSE", "Hauptstraße 12a"}, {"PLZ", "50667"},
              {"ORT", "Köln"}, {"ENDEM", Date::fromYmd(2026, 12, 31)}, {"OBTRG", cents(7250)},
              {"BTRG1", cents(123450)}});
    });
    clerk.append("MITGLIED", [](xbase::WorkArea& a) {
      put(a, {{"MITGNR", "1000002"}, {"ANREDKZ", "2"}, {"ANREDE", "Frau"}, {"VNAME", "Änne"}, {"NAME", "Schäfer"},
              {"STRASSE", "Prinsengracht 263"}, {"PLZ", "1016"}, {"ORT", "Amsterdam"}, {"LAND", "NL"},
              {"ENDEM", Date::fromYmd(2026, 6, 30)}, {"OBTRG", cents(-1000)}});
    });
    clerk.append("MITGLIED", [](xbase::WorkArea& a) {
      put(a, {{"MITGNR", "10000021"}, {"ANREDKZ", "1"}, {"ANREDE", "Herrn"}, {"VNAME", "Paul"}, {"NAME", "Weiß"},
              {"STRASSE", "Rosenweg 7"}, {"PLZ", "50668"}, {"ORT", "Köln"}});
    });
    // Rows of the member 10000021 must never be read as those of 1000002.
    for (const char* nr : {"10000021", "1000001"}) {
      clerk.append("MIPERSON", [&](xbase::WorkArea& a) {
        put(a, {{"MITGNR", nr}, {"ANREDKZ", "2"}, {"ANREDE", "Frau"}, {"VNAME2", "Erika"}, {"NAME2", "Muster"},
                {"NAMEFORADR", true}});
      });
    }
    clerk.append("RECHTSCH", [](xbase::WorkArea& a) { put(a, {{"MITGNR", "1000001"}, {"OPRM1", cents(1800)}}); });
    clerk.append("MITGBANK", [](xbase::WorkArea& a) {
      put(a, {{"MITGNR", "1000001"}, {"MNDTFOLGE", "001"}, {"IBANNR", "DE89370400440532013000"}});
    });
    clerk.append("MITGBANK", [](xbase::WorkArea& a) {
      put(a, {{"MITGNR", "10000021"}, {"IBANNR", "DE02120300000000202051"}});
    });
    clerk.append("ZEVSEPA", [](xbase::WorkArea& a) {
      put(a, {{"NRINKASSO", "01"}, {"MDT", ""}, {"GLID", "DE98ZZZ09999999999"}});
    });
    clerk.append("RECHTE", [](xbase::WorkArea& a) {
      put(a, {{"LFDNR", "02"}, {"TEILNEHMER", "MUELLER"}, {"USERNAME", "Jürgen Müller"}, {"USERKZ", "JM"},
              {"USEREMAIL", "mueller@example.org"}});
    });
    // A dictionary row naming a field the member table lacks.
    clerk.append("MITGLDF", [](xbase::WorkArea& a) {
      put(a, {{"DBFNAME", "MITGLIED"}, {"FIELD_NAME", "GIBTSNICHT"}, {"FIELD_TYPE", "C"}});
    });
    xbase::WorkArea& stam1 = clerk.table("ZEVSTAM1");
    ZEV_EXPECT_OK(stam1.goTop());
    ZEV_EXPECT_OK(stam1.lockCurrent());
    ZEV_EXPECT_OK(stam1.putText("UPD24", "J"));
    ZEV_EXPECT_OK(stam1.commit());
    ZEV_EXPECT_OK(stam1.unlockAll());
  }

  MemberAreas areas() {
    MemberAreas a;
    a.mitglied = &clerk.table("MITGLIED");
    a.miperson = &clerk.table("MIPERSON");
    a.rechtsch = &clerk.table("RECHTSCH");
    a.mitgbank = &clerk.table("MITGBANK");
    a.mktols02 = &clerk.table("MKTOLS02");
    a.extraadr = &clerk.table("EXTRAADR");
    a.tabelle = &clerk.table("TABELLE");
    return a;
  }

  MergeFacts runFacts() {
    MergeFacts f;
    auto a = readAssociationFacts(clerk.table("ZEVSTAM1"), clerk.table("ZEVSTAM2"), &clerk.table("ZEVSEPA"), "12", "");
    EXPECT_TRUE(a.isOk()) << a.status().message();
    if (a) f.association = *a;
    auto c = readClerkFacts(clerk.table("RECHTE"), "mueller", "MU");
    EXPECT_TRUE(c.isOk()) << c.status().message();
    if (c) f.clerk = *c;
    f.printDate = Date::fromYmd(2026, 3, 2);
    f.margin = 2;
    return f;
  }

  test::TempDir dir{"zevletters"};
  test::LetterWorkstation clerk{dir.path()};
};

TEST_F(TableMergeTest, TheAssociationAndTheClerkComeFromTheirTables) {
  MergeFacts f = runFacts();
  EXPECT_EQ(f.association.name, "Mieterverein Musterstadt e.V.");
  EXPECT_EQ(f.association.years[1], "2026");
  EXPECT_EQ(f.association.years[0], "2027");
  EXPECT_TRUE(f.association.maskIban);
  EXPECT_EQ(f.association.creditorId, "DE98ZZZ09999999999");
  EXPECT_EQ(f.association.memberPicture, "9999999");
  EXPECT_EQ(f.clerk.code, "JM");
  EXPECT_EQ(f.clerk.name, "Jürgen Müller");
  EXPECT_EQ(f.clerk.email, "mueller@example.org");
  auto unknown = readClerkFacts(clerk.table("RECHTE"), "schulz", "SZ");
  ASSERT_TRUE(unknown.isOk());
  EXPECT_EQ(unknown->code, "SZ");
  EXPECT_EQ(unknown->name, "schulz");
}

TEST_F(TableMergeTest, ALetterForEachMemberFromTheStoredTextBlock) {
  TextBlockStore store(clerk.table("TEXTSTND"));
  ZEV_ASSERT_OK(store.add({"BR1", "Kündigungsbestätigung", false, kLetter, ""}));
  auto block = store.read("BR1");
  ASSERT_TRUE(block.isOk() && *block);

  auto dictionary = readFieldDictionary(clerk.table("MITGLDF"));
  ASSERT_TRUE(dictionary.isOk()) << dictionary.status().message();
  EXPECT_EQ(dictionary->front().table, "MIPERSON");
  KeywordList keywords = letterKeywords();
  ZEV_ASSERT_OK(addDataKeywords(keywords, *dictionary));
  const TextMerge merge(std::move(keywords));
  TableMemberSource source(areas());
  const MergeFacts facts = runFacts();

  auto found = source.seekMember("1000001");
  ASSERT_TRUE(found.isOk() && *found);
  auto first = merge.merge((*block)->text, source, facts);
  ASSERT_TRUE(first.isOk()) << first.status().message();
  EXPECT_EQ(first->joined("\n"),
            "  Herrn Prof. Dr. Max Muster\n"
            "  Frau Erika Muster\n"
            "  Hauptstraße 12a\n"
            "  50667 Köln\n"
            "\n"
            "\n"
            "                                     Köln, den 02.03.2026\n"
            "  Mitgliedsnummer: 1000001\n"
            "\n"
            "  Sehr geehrter Herr Professor Muster,\n"
            "  Sehr geehrte Frau Muster,\n"
            "\n"
            "  wir bestätigen Ihre Kündigung zum 31.12.2026.\n"
            "  Bitte überweisen Sie den offenen Betrag von 90,50  € bis zum Dezember 2026.\n"
            "  Ihre IBAN: XXXXXXXXXXXXXXXXX13000, Ihr Beitrag im Vorjahr: 1234,50 €.\n"
            "  Feld: #GIBTSNICHT\n"
            "\n"
            "  Mit freundlichen Grüßen\n"
            "   Jürgen Müller\n");
  EXPECT_EQ(first->problems, std::vector<std::string>{"Unbekannter Datenbezug: >MITGLIED->GIBTSNICHT<"});

  found = source.seekMember("1000002");
  ASSERT_TRUE(found.isOk() && *found);
  EXPECT_FALSE(source.hasRecord("MIPERSON"));
  EXPECT_FALSE(source.hasRecord("MITGBANK"));
  auto second = merge.merge((*block)->text, source, facts);
  ASSERT_TRUE(second.isOk()) << second.status().message();
  EXPECT_EQ(second->joined("\n"),
            "  Frau\n"
            "  Änne Schäfer\n"
            "  Prinsengracht 263\n"
            "  1016 Amsterdam\n"
            "  NIEDERLANDE\n"
            "\n"
            "                                     Köln, den 02.03.2026\n"
            "  Mitgliedsnummer: 1000002\n"
            "\n"
            "  Sehr geehrte Frau Schäfer,\n"
            "\n"
            "  wir bestätigen Ihre Kündigung zum 30.06.2026.\n"
            "  Ihr Guthaben von 10,00  € erstatten wir.\n"
            "  Ihre IBAN:  Ihr Beitrag im Vorjahr: 0,00 €.\n"
            "  Feld: #GIBTSNICHT\n"
            "\n"
            "  Mit freundlichen Grüßen\n"
            "   Jürgen Müller\n");

  found = source.seekMember("1000009");
  ASSERT_TRUE(found.isOk());
  EXPECT_FALSE(*found);
  EXPECT_FALSE(source.hasRecord("MITGLIED"));
}

TEST_F(TableMergeTest, AMemberMovedToByTheCallerIsReadWithItsOwnRelatedRows) {
  xbase::WorkArea& m = clerk.table("MITGLIED");
  ZEV_ASSERT_OK(m.setOrder("IMITGNAM"));  // name order, as a list would walk
  TableMemberSource source(areas());
  std::vector<std::string> seen;
  for (Status s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
    // Another routine uses the bank table meanwhile.
    ZEV_ASSERT_OK(clerk.table("MITGBANK").goBottom());
    auto iban = source.field("MITGBANK", "IBANNR");
    ASSERT_TRUE(iban.isOk());
    seen.push_back(*m.getText("MITGNR") + ":" + iban->value.text() + ":" +
                   (source.hasRecord("MIPERSON") ? "2. Person" : "allein"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1000001:DE89370400440532013000:2. Person", "1000002::allein",
                                            "10000021:DE02120300000000202051:2. Person"}));
  EXPECT_EQ(m.orderNumber(), 2) << "the caller's order stays";

  auto found = source.seekMember("1000001");
  ASSERT_TRUE(found.isOk() && *found);
  ZEV_ASSERT_OK(clerk.table("MITGBANK").goBottom());  // the last row: member 10000021's
  auto iban = source.field("MITGBANK", "IBANNR");
  ASSERT_TRUE(iban.isOk());
  EXPECT_EQ(iban->value.text(), "DE89370400440532013000");
  EXPECT_EQ(clerk.table("MITGBANK").orderNumber(), 0) << "the related table's order stays";

  auto unknown = source.field("MITGLIED", "GIBTSNICHT");
  ASSERT_FALSE(unknown.isOk());
  EXPECT_EQ(unknown.status().message(), "Unbekannter Datenbezug: >MITGLIED->GIBTSNICHT<");
  auto notOpen = source.field("RBRAKTE", "RBNAME");
  ASSERT_FALSE(notOpen.isOk());
  EXPECT_EQ(notOpen.status().message(), "Unbekannter Datenbezug: >RBRAKTE->RBNAME<");
  auto form = source.lookup("ANRD", "2");
  ASSERT_TRUE(form.isOk() && *form);
  EXPECT_EQ((*form)->text, "Frau");
  auto country = source.lookup("LAKZ", "ZZ");
  ASSERT_TRUE(country.isOk());
  EXPECT_FALSE(*country);
}

}  // namespace
}  // namespace zev::letters
