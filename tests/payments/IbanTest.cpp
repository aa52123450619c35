// IBANs as the bank dialog forms and checks them: German IBANs from bank
// code and account number, IBANs of other countries as entered, wrong check
// digits, and texts in the SEPA character set.
#include <gtest/gtest.h>

#include "payments/Iban.h"
#include "payments/SepaText.h"

namespace zev::payments {
namespace {

TEST(GermanIban, FormedFromBankCodeAndAccountNumber) {
  struct Case {
    const char* blz;
    const char* konto;
    const char* iban;
  } cases[] = {
      {"37040044", "532013000", "DE89370400440532013000"},
      {"37040044", "0532013000", "DE89370400440532013000"},
      {"37040044", "000532013000", "DE89370400440532013000"},  // stored with 12 digits
      {"50010517", "12345678", "DE43500105170012345678"},
      {"10000000", "1", "DE50100000000000000001"},
      {"12030000", "9999999999", "DE64120300009999999999"},
      {" 37040044 ", " 532013000 ", "DE89370400440532013000"},
  };
  for (const auto& c : cases) {
    auto iban = makeIban(c.blz, c.konto);
    ASSERT_TRUE(iban.isOk()) << c.blz << "/" << c.konto << ": " << iban.status().message();
    EXPECT_EQ(*iban, c.iban);
    EXPECT_TRUE(checkIban(*iban).isOk()) << *iban;
    auto parts = splitGermanIban(*iban);
    ASSERT_TRUE(parts.isOk());
    EXPECT_EQ(parts->blz, std::string(c.iban).substr(4, 8));
    EXPECT_EQ(parts->konto, std::string(c.iban).substr(12));
  }
  EXPECT_EQ(*groupedIbanOf("532013000", "37040044"), "DE89 3704 0044 0532 0130 00");
}

TEST(GermanIban, TheRemainderIsTakenInPiecesOfEightDigits) {
  // 37040044 | 05320130 | 00131400: remainders 12, 70 and 9.
  EXPECT_EQ(mod97("37040044"), 12);
  EXPECT_EQ(mod97("3704004405320130"), 70);
  EXPECT_EQ(mod97("370400440532013000131400"), 9);
  EXPECT_EQ(*ibanCheckDigits("DE", "370400440532013000"), "89");
}

TEST(GermanIban, BankCodesAndAccountsThatCannotBecomeAnIban) {
  struct Case {
    const char* blz;
    const char* konto;
    const char* message;
  } cases[] = {
      {"37040044", "12345678901", kKontoFehlerhaft},  // eleven significant digits
      {"37040044", "0", kKontoFehlerhaft},
      {"37040044", "", kKontoFehlerhaft},
      {"37040044", "12 345", kKontoFehlerhaft},
      {"37040044", "-5320130", kKontoFehlerhaft},
      {"3704004", "532013000", kBlzFehlerhaft},
      {"00000000", "532013000", kBlzFehlerhaft},
      {"3704OO44", "532013000", kBlzFehlerhaft},
      {"", "532013000", kBlzFehlerhaft},
  };
  for (const auto& c : cases) {
    auto iban = makeIban(c.blz, c.konto);
    ASSERT_FALSE(iban.isOk()) << c.blz << "/" << c.konto;
    EXPECT_EQ(iban.status().message(), c.message) << c.blz << "/" << c.konto;
  }
}

TEST(IbanCheck, RegisteredExamplesOfManyCountriesPass) {
  for (const char* iban : {
           "DE89 3704 0044 0532 0130 00", "de89370400440532013000", "GB82WEST12345698765432",
           "FR1420041010050500013M02606", "NL91ABNA0417164300", "AT611904300234573201", "CH9300762011623852957",
           "BE68539007547034", "ES9121000418450200051332", "IT60X0542811101000000123456",
           "PL61109010140000071219812874", "NO9386011117947", "MT84MALT011000012345MTLCAST001S",
       }) {
    Status s = checkIban(iban);
    EXPECT_TRUE(s.isOk()) << iban << ": " << s.message();
  }
}

TEST(IbanCheck, FaultyIbansAreRefusedWithTheirReason) {
  struct Case {
    const char* iban;
    const char* reason;
  } cases[] = {
      {"DE88370400440532013000", "Prüfziffer falsch"},
      {"DE89370400440532013001", "Prüfziffer falsch"},
      {"DE98370400440532013000", "Prüfziffer falsch"},   // check digits swapped
      {"GB82WEST12345698765431", "Prüfziffer falsch"},
      {"DE8937040044053201300", "hat 21 Stellen, für DE sind 22 vorgeschrieben"},
      {"NL91ABNA04171643000", "hat 19 Stellen"},
      {"DE89 3704 0044 0532 0130 0A", "Fehlerhaftes Zeichen in IBAN-Nr."},
      {"XX89370400440532013000", "Länderkennzeichen XX ist nicht bekannt"},
      {"8937040044", "beginnt nicht mit Länderkennzeichen"},
      {"DE89-3704-0044", "unerlaubtes Zeichen"},
      {"DEÄ9370400440532013000", "unerlaubtes Zeichen"},
      {"", "IBAN fehlt."},
      {"   ", "IBAN fehlt."},
  };
  for (const auto& c : cases) {
    Status s = checkIban(c.iban);
    ASSERT_FALSE(s.isOk()) << c.iban;
    EXPECT_NE(s.message().find(c.reason), std::string::npos) << c.iban << ": " << s.message();
  }
  EXPECT_FALSE(splitGermanIban("GB82WEST12345698765432").isOk());
}

TEST(IbanText, GroupsOfFour) {
  EXPECT_EQ(groupIban("DE89370400440532013000"), "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(groupIban("de89 3704 0044 0532 0130 00"), "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(groupIban("NO9386011117947"), "NO93 8601 1117 947");
  EXPECT_EQ(groupIban(""), "");
}

TEST(SepaText, TheFirstForbiddenCharacterOrABlank) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Mueller, Anna", " "},
      {"", " "},
      {"   ", " "},
      {"Müller, Anna", "ü"},
      {"Meier & Co", "&"},
      {"anna@example.org", "@"},
      {"Rechnung 2026/17 (Rest) +3,50: ok?", " "},
      {"O'Neill", " "},
      {"Preis 5 €", "€"},
      {"Zeile\tzwei", "\t"},
      {"trailing blanks   ", " "},
  };
  for (const auto& c : cases) EXPECT_EQ(firstNonSepaChar(c.text), c.expected) << c.text;
}

TEST(SepaText, UmlautsOfAnAccountHolderAreReplacedBeforeTheCheck) {
  struct Case {
    const char* holder;
    const char* replaced;
  } cases[] = {
      {"Müller, Anna", "Mueller, Anna"},
      {"Schröder & Söhne", "Schroeder u Soehne"},
      {"ÄRZTEHAUS ÖSTERREICH ÜBERSEE", "AERZTEHAUS OESTERREICH UEBERSEE"},
      {"Weiß, Jürgen", "Weiss, Juergen"},
      {"STRAßE", "STRASSE"},
      {"aßE", "aSSE"},  // second place with a capital after it
      {"René Hôtel", "Rene Hôtel"},
      {"D'Angelo, Éva", "DAngelo, Eva"},
      {"Àgata Ó Brían", "Àgata O Brían"},
      {"Gràcia Clèment", "Gracia Clement"},
  };
  for (const auto& c : cases) EXPECT_EQ(replaceUmlauts(c.holder), c.replaced) << c.holder;
  EXPECT_EQ(firstNonSepaChar(replaceUmlauts("Schröder & Söhne")), " ");
  EXPECT_EQ(firstNonSepaChar(replaceUmlauts("Àgata")), "À") << "a letter without replacement stays forbidden";
}

TEST(SepaText, TheAccountCheckSpellsUmlautsInCapitals) {
  EXPECT_EQ(replaceUmlautsForCheck("Müller & Söhne"), "MUEller u SOEhne");
  EXPECT_EQ(replaceUmlautsForCheck("Weiß, José"), "WeiSS, JosE");
  EXPECT_EQ(firstNonSepaChar(replaceUmlautsForCheck("Müller & Söhne")), " ");
  EXPECT_EQ(firstNonSepaChar(replaceUmlautsForCheck("müller@söhne")), "@");
}

}  // namespace
}  // namespace zev::payments
