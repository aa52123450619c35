// The keyword merge of a letter, case by case, over a member held in
// memory: Max Muster in Köln with his wife Erika, open dues, a bank
// account. Each case is one line of a text block and what the letter
// shows for it (lines separated by "|").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SampleMember.h"
#include "letters/DataKeywords.h"
#include "letters/MemoryMemberSource.h"
#include "letters/StandardKeywords.h"
#include "letters/TextMerge.h"

namespace zev::letters {
namespace {

Decimal amount(int64_t cents) { return Money::fromCents(cents).toDecimal(); }

MemoryMemberSource maxMuster() {
  MemoryMemberSource m = test::herrMaxMuster();
  m.set("MITGLIED", "POSTF", false)
      .set("MITGLIED", "GEBDAT", Date())
      .set("MITGLIED", "KUEDAT", Date::fromYmd(2026, 2, 27))
      .set("MITGLIED", "ENDEM", Date::fromYmd(2026, 12, 31))
      .set("MITGLIED", "BTRG", amount(12025))
      .set("MITGLIED", "BTRG1", amount(123450))
      .set("MITGLIED", "OBTRG", amount(7250))
      .set("MITGLIED", "OBTRGNEXT", amount(1000))
      .set("MITGLIED", "ANZETK", Decimal(2, 0))
      .set("MIPERSON", "ANREDKZ", "2")
      .set("MIPERSON", "ANREDE", "Frau")
      .set("MIPERSON", "VNAME2", "Erika")
      .set("MIPERSON", "NAME2", "Schmidt")
      .set("MIPERSON", "NAMEFORADR", true)
      .set("RECHTSCH", "EINTR", Date::fromYmd(2010, 5, 1))
      .set("RECHTSCH", "PRM1", amount(6000))
      .set("RECHTSCH", "OPRM1", amount(1800))
      .set("MITGBANK", "MNDTFOLGE", "001")
      .set("MITGBANK", "IBANNR", "DE89370400440532013000");
  return m;
}

MergeFacts facts() {
  MergeFacts f;
  f.association.number = "12";
  f.association.years = {"2027", "2026", "2025", "2024", "2023"};
  f.association.taxNumber = "214/5678/0912";
  f.association.creditorId = "DE98ZZZ09999999999";
  f.clerk = {"MU", "Jürgen Müller", "mueller@example.org"};
  f.printDate = Date::fromYmd(2026, 3, 2);
  return f;
}

// The field dictionary of the cases, the second person's fields first; the
// shorter of two names that begin alike is listed first on purpose.
std::vector<DataField> dictionary() {
  return {{"MIPERSON", "VNAME2"}, {"MIPERSON", "NAME2"},    {"MITGLIED", "NAME"},  {"MITGLIED", "VNAME"},
          {"MITGLIED", "TITEL"},  {"MITGLIED", "BTRG"},     {"MITGLIED", "BTRG1"}, {"MITGLIED", "OBTRG"},
          {"MITGLIED", "OBTRGNEXT"}, {"MITGLIED", "ANZETK"}, {"MITGLIED", "GEBDAT"}, {"MITGLIED", "POSTF"},
          {"MITGLIED", "ZUADRESSE"}, {"MITGLIED", "NOTIZ"},  {"MITGBANK", "IBANNR"}};
}

TextMerge letterMerge(std::vector<DataField> fields = dictionary()) {
  KeywordList k = letterKeywords();
  Status s = addDataKeywords(k, fields);
  EXPECT_TRUE(s.isOk()) << s.message();
  return TextMerge(std::move(k));
}

std::string joinedLines(const MergedText& t) {
  std::string out;
  for (size_t i = 0; i < t.lines.size(); ++i) out += (i ? "|" : "") + t.lines[i];
  return out;
}

struct Case {
  const char* what;
  std::string text;
  std::string letter;
  std::function<void(MemoryMemberSource&, MergeFacts&)> setup = {};
};

void runCases(const TextMerge& merge, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    MemoryMemberSource member = maxMuster();
    MergeFacts f = facts();
    if (c.setup) c.setup(member, f);
    auto out = merge.merge(c.text, member, f);
    ASSERT_TRUE(out.isOk()) << c.what << ": " << out.status().message();
    EXPECT_EQ(joinedLines(*out), c.letter) << c.what;
    EXPECT_TRUE(out->problems.empty()) << c.what << ": " << out->problems.front();
  }
}

TEST(LetterMerge, DataKeywordsTakeTheirOwnField) {
  runCases(letterMerge(), {
      {"NAME2 and NAME on one line", "Frau #NAME2 und Herr #NAME", "Frau Schmidt und Herr Muster"},
      {"NAME before NAME2", "#NAME/#NAME2/#VNAME2 #VNAME", "Muster/Schmidt/Erika Max"},
      {"1234.5 in a field with two decimals", "Beitrag Vorjahr: #BTRG1 EUR", "Beitrag Vorjahr: 1234,50 EUR"},
      {"a whole number has no decimals", "Zeitungen: #ANZETK Stück", "Zeitungen: 2 Stück"},
      {"an amount of any size in full", "#OBTRG EUR",
       "123456789,01 EUR", [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "OBTRG", amount(12345678901)); }},
      {"a negative amount", "#OBTRG", "-3,50",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "OBTRG", amount(-350)); }},
      {"a logical", "Postfach: #POSTF", "Postfach: Nein"},
      {"an empty value takes the blank after it", "#TITEL #VNAME #NAME", "Max Muster"},
      {"the empty date gives nothing", "Geboren: #GEBDAT.", "Geboren:"},
      {"an unknown word stays", "#Unbekannt und #", "#Unbekannt und #"},
      {"a line without keywords", "Mit freundlichen Grüßen", "Mit freundlichen Grüßen"},
  });
}

TEST(LetterMerge, IbansPrintMaskedWhenTheAssociationSaysSo) {
  auto mask = [](MemoryMemberSource&, MergeFacts& f) { f.association.maskIban = true; };
  runCases(letterMerge(), {
      {"UPD24 J: 17 X and the last five", "IBAN: #IBANNR", "IBAN: XXXXXXXXXXXXXXXXX13000", mask},
      {"UPD24 J, grouped", "IBAN: #IBANNR", "IBAN: XXXX XXXX XXXX XXXX XX30 00",
       [&](MemoryMemberSource& m, MergeFacts& f) {
         mask(m, f);
         m.set("MITGBANK", "IBANNR", "DE89 3704 0044 0532 0130 00");
       }},
      {"UPD24 J, second account", "#IBANNR02", "XXXXXXXXXXXXXXX73201",
       [&](MemoryMemberSource& m, MergeFacts& f) {
         mask(m, f);
         m.set("MKTOLS02", "IBANNR", "AT611904300234573201");
       }},
      {"UPD24 N: in full", "IBAN: #IBANNR", "IBAN: DE89370400440532013000"},
  });
}

TEST(LetterMerge, TheLongestKeywordAtAPlaceIsTakenWhateverTheListOrder) {
  const std::vector<Case> cases = {
      {"BTRG and BTRG1", "#BTRG / #BTRG1 / #BTRG", "120,25 / 1234,50 / 120,25"},
      {"OBTRG and OBTRGNEXT", "#OBTRGNEXT + #OBTRG", "10,00 + 72,50"},
      {"a keyword glued to text", "#BTRG1EUR", "1234,50EUR"},
      {"Mandat and Mandat02", "#Mandat #Mandat02", "1000042/001",
       [](MemoryMemberSource& m, MergeFacts&) { m.removeRecord("MKTOLS02"); }},
      {"NAME and NAME2 glued", "#NAME#NAME2", "MusterSchmidt"},
  };
  runCases(letterMerge(), cases);
  std::vector<DataField> reversed = dictionary();
  std::reverse(reversed.begin(), reversed.end());
  runCases(letterMerge(reversed), cases);
}

TEST(LetterMerge, InsertedValuesAreNeverSearchedAgain) {
  runCases(letterMerge(), {
      {"member data holding a data keyword", "Name: #NAME", "Name: #VNAME",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "NAME", "#VNAME"); }},
      {"a value holding its own keyword", "#ZUADRESSE #ZUADRESSE", "#ZUADRESSE #ZUADRESSE",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "ZUADRESSE", "#ZUADRESSE"); }},
      {"a letter salutation holding a keyword", "#Anrede", "Lieber #Anrede,",
       [](MemoryMemberSource& m, MergeFacts&) {
         m.set("MITGLIED", "ANREDEFORM", "Lieber #Anrede");
         m.removeRecord("MIPERSON");
       }},
  });
}

TEST(LetterMerge, FixedWidthKeywordsStayInsideTheLine) {
  runCases(letterMerge(), {
      {"#Datum takes the 5 characters after it", "Köln, den #Datum12345|", "Köln, den 02.03.2026|"},
      {"#Datum at the end of the line", "Köln, den #Datum", "Köln, den 02.03.2026"},
      {"#M-Nr. takes the picture width + 1", "Nr. #M-Nr.  Ende", "Nr. 1000042Ende"},
      {"#M-Nr. at the end of the line", "Nr. #M-Nr.", "Nr. 1000042"},
      {"#M-Nr. of a number beginning with a letter", "#M-Nr. |", "A100042|",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "MITGNR", "A100042"); }},
      {"#M-Nr. with a short picture", "#M-Nr.|", "42 |",
       [](MemoryMemberSource& m, MergeFacts& f) {
         m.set("MITGLIED", "MITGNR", "42");
         f.association.memberPicture = "999";
       }},
      {"a member number longer than its picture", "#M-Nr.  |", "100004200|",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGLIED", "MITGNR", "100004200"); }},
      {"#USERID takes 4 characters from one before it", "Zeichen:  #USERID    /", "Zeichen: MU /"},
      {"#USERID at the start of the line", "#USERID", "MU"},
      {"#USERNAME from one before it", "Es schreibt:  #USERNAME", "Es schreibt: Jürgen Müller"},
      {"#1Anrede takes the character after it", "#1Anrede_Muster", "HerrnMuster"},
      {"#GLID empty takes the blank after it", "Gläubiger-ID #GLID Ende", "Gläubiger-ID Ende",
       [](MemoryMemberSource&, MergeFacts& f) { f.association.creditorId.clear(); }},
      {"a wide place never swallows the value before it", "#NAME#USERID", "MusterMU"},
      {"a wide place swallows a keyword after it", "#Datum#NAME", "02.03.2026"},
  });
}

TEST(LetterMerge, AmountsAndConditionalLines) {
  auto total = [](int64_t cents) {
    return [cents](MemoryMemberSource&, MergeFacts& f) { f.total = Money::fromCents(cents); };
  };
  runCases(letterMerge(), {
      {"the open total of the member", "Offen: #Betrag EUR", "Offen: 90,50   EUR"},
      {"a total below 10 replaces #Betrag completely", "Offen: #Betrag|", "Offen: 5,00  |", total(500)},
      {"a total of any size", "#Betrag", "1234567,89", total(123456789)},
      {"#? kept when something is open", "#?Bitte zahlen Sie #Betrag EUR.", "Bitte zahlen Sie 72,50   EUR.",
       total(7250)},
      {"#? dropped when nothing is open", "A\r\n#?Bitte zahlen Sie #Betrag EUR.\r\nB", "A|B", total(0)},
      {"#? dropped for a credit", "#?Bitte zahlen Sie #Betrag EUR.", "", total(-1000)},
      {"#! kept for a credit, without minus sign", "#!Ihr Guthaben: #Betrag EUR", "Ihr Guthaben: 10,00   EUR",
       total(-1000)},
      {"#! dropped when something is open", "#!Ihr Guthaben: #Betrag EUR", "", total(7250)},
      {"#! placed behind the amount", "Guthaben #Betrag #!", "Guthaben 10,00", total(-1000)},
      {"the open premiums", "Prämien: #RBetrag EUR", "Prämien: 18,00   EUR"},
      {"what was paid for the year", "#Jahr1", "47,75 EUR für 2026"},
      {"half of the dues, rounded", "#½BTRG / #¼BTRG / #½PRM1", "60,13 / 30,06 / 30,00"},
  });
}

TEST(LetterMerge, DatesYearsClerkAndMandate) {
  runCases(letterMerge(), {
      {"dates of the member and the insurance", "#Eingang #Kündigung #Rein #Raus.",
       "27.02.2026 31.12.2026 01.05.2010 ."},
      {"month and year of the end", "zum #Zeit", "zum Dezember 2026"},
      {"the period end of the run", "zum #Zeit", "zum Juni 2026",
       [](MemoryMemberSource&, MergeFacts& f) { f.periodEnd = Date::fromYmd(2026, 6, 30); }},
      {"the accounting years", "#JJ0 #JJ1 #JJ2 #JJ3 #JJ4", "2027 2026 2025 2024 2023"},
      {"tax number and creditor id", "#St-Nr. #GLID", "214/5678/0912 DE98ZZZ09999999999"},
      {"a mandate without sequence", "Mandat: #Mandat.", "Mandat: .",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MITGBANK", "MNDTFOLGE", ""); }},
  });
}

TEST(LetterMerge, AddressAndSalutationInTheText) {
  runCases(letterMerge(), {
      {"the address block with the second person", "#Adresse",
       "Herrn Max Muster|Frau Erika Schmidt|Hauptstraße 12a|50667 Köln|"},
      {"the address block indented by the keyword's column", "   #Adresse",
       "   Herrn Max Muster|   Frau Erika Schmidt|   Hauptstraße 12a|   50667 Köln|"},
      {"without NAMEFORADR the second person stays out", "#Adresse", "Herrn|Max Muster|Hauptstraße 12a|50667 Köln|",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MIPERSON", "NAMEFORADR", false); }},
      {"the second person's own block", "#Adresse", "Frau|Erika Schmidt|Hauptstraße 12a|50667 Köln|",
       [](MemoryMemberSource&, MergeFacts& f) { f.secondPersonOnly = true; }},
      {"the salutation of both, the second line under the first", "  #Anrede",
       "  Sehr geehrter Herr Muster,|  Sehr geehrte Frau Schmidt,"},
      {"Sehr geehrter Herr Professor Muster,", "#Anrede", "Sehr geehrter Herr Professor Muster,",
       [](MemoryMemberSource& m, MergeFacts&) {
         m.set("MITGLIED", "TITEL", "Prof. Dr.");
         m.removeRecord("MIPERSON");
       }},
      {"a couple of the same name and salutation code: both first names", "#Anrede",
       "Sehr geehrte Frau Anna Muster,|Sehr geehrte Frau Berta Muster,",
       [](MemoryMemberSource& m, MergeFacts&) {
         m.set("MITGLIED", "ANREDKZ", "2").set("MITGLIED", "ANREDE", "Frau").set("MITGLIED", "VNAME", "Anna");
         m.set("MIPERSON", "VNAME2", "Berta").set("MIPERSON", "NAME2", "Muster");
       }},
      {"husband and wife of the same name", "#Anrede", "Sehr geehrter Herr Muster,|Sehr geehrte Frau Muster,",
       [](MemoryMemberSource& m, MergeFacts&) { m.set("MIPERSON", "NAME2", "Muster"); }},
      {"the stored address form", "#1Anrede", "Herrn"},
      {"no letterhead", "Text\r\n#KeinKopf\r\nEnde", "Text||Ende"},
  });
}

TEST(LetterMerge, ALineWithTheAddressIsDroppedWhenTheLayoutPrintsIt) {
  LetterKeywordOptions o;
  o.addressInText = false;
  TextMerge merge(letterKeywords(o));
  MemoryMemberSource m = maxMuster();
  auto out = merge.merge("#Adresse\r\n\r\n#Anrede", m, facts());
  ASSERT_TRUE(out.isOk());
  EXPECT_EQ(joinedLines(*out), "|Sehr geehrter Herr Muster,|Sehr geehrte Frau Schmidt,");
}

TEST(LetterMerge, TheTextIsCutIntoLinesWithTheMarginInFront) {
  MemoryMemberSource m = maxMuster();
  MergeFacts f = facts();
  f.margin = 4;
  f.lineWidth = 10;
  auto out = letterMerge().merge("Sehr geehrter\r\n\r\nHerr #NAME\nheute\rist es", m, f);
  ASSERT_TRUE(out.isOk());
  EXPECT_EQ(out->lines, (std::vector<std::string>{"    Sehr geehr", "    ter", "", "    Herr Muster", "    heute",
                                                  "    ist es"}));
  EXPECT_EQ(out->joined(), "    Sehr geehr\r\n    ter\r\n\r\n    Herr Muster\r\n    heute\r\n    ist es\r\n");
  EXPECT_FALSE(out->noHeader);
  auto head = letterMerge().merge("#KeinKopf\r\nText", m, f);
  ASSERT_TRUE(head.isOk());
  EXPECT_TRUE(head->noHeader);
}

TEST(LetterMerge, AFieldOfAnUnknownTypeIsReportedOnceAndTheKeywordStays) {
  MemoryMemberSource m = maxMuster();
  m.setTyped("MITGLIED", "NOTIZ", FieldData{'M', xbase::FieldValue("eine Notiz")});
  auto out = letterMerge().merge("Notiz: #NOTIZ, #NAME\r\nNochmal #NOTIZ", m, facts());
  ASSERT_TRUE(out.isOk());
  EXPECT_EQ(joinedLines(*out), "Notiz: #NOTIZ, Muster|Nochmal #NOTIZ");
  EXPECT_EQ(out->problems, (std::vector<std::string>{"Unbekannter Datentyp in Zeile: >Notiz: #NOTIZ, #NAME<",
                                                     "Unbekannter Datentyp in Zeile: >Nochmal #NOTIZ<"}));
}

TEST(MailMerge, AmountsAndMarkersHaveNoValueInMails) {
  KeywordList k = mailKeywords();
  ASSERT_TRUE(addDataKeywords(k, dictionary()).isOk());
  TextMerge merge(std::move(k));
  MemoryMemberSource m = maxMuster();
  auto out = merge.merge("#Anrede\r\n#?Offen: #Betrag\r\n#Adresse\r\nMitglied #M-Nr.   seit #Kündigung", m, facts());
  ASSERT_TRUE(out.isOk());
  EXPECT_EQ(joinedLines(*out),
            "Sehr geehrter Herr Muster,| ?Offen:  Betrag|Herrn|Max Muster|Hauptstraße 12a|50667 Köln||"
            "Mitglied 1000042 seit 31.12.2026");
}

}  // namespace
}  // namespace zev::letters
