// IBANs as the bank dialog forms and checks them: German IBANs from bank
// code and account number, IBANs of other countries as entered, wrong check
// digits, and texts in the SEPA character set.
#include <gtest/gtest.h>

#include "payments/Iban.h"
#include "payments/PaymentPrintFunctions.h"
#include "xbase/expr/Expression.h"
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

TEST(TypedIban, EveryTypedIbanIsCheckedAndComparedWithBankCodeAndAccount) {
  using K = TypedIban::Kind;
  struct Case {
    const char* typed;
    const char* blz;
    const char* konto;
    K kind;
    const char* message;
  } cases[] = {
      {"DE89 3704 0044 0532 0130 00", "37040044", "532013000", K::Agrees, ""},
      {"de89370400440532013000", "", "", K::Agrees, ""},
      // One digit typed wrong: the check digits no longer fit.
      {"DE89 3704 0044 0532 0131 00", "37040044", "532013000", K::Refused, "Prüfziffer falsch"},
      // A valid IBAN of another account: asked, not silently replaced.
      {"DE43 5001 0517 0012 3456 78", "37040044", "532013000", K::Differs,
       "Die eingegebene IBAN DE43 5001 0517 0012 3456 78\r\npasst nicht zu BLZ 37040044 und Kontonummer 532013000 "
       "(IBAN DE89 3704 0044 0532 0130 00).\r\nEingegebene IBAN übernehmen"},
      // Foreign IBANs: checked by their own length and check digits.
      {"NL91 ABNA 0417 1643 00", "", "", K::Agrees, ""},
      {"NL91 ABNA 0417 1643 001", "", "", K::Refused, "hat 19 Stellen, für NL sind 18 vorgeschrieben"},
      {"AT61 1904 3002 3457 320", "", "", K::Refused, "hat 19 Stellen, für AT sind 20 vorgeschrieben"},
      {"FR14 2004 1010 0505 0001 3M02 607", "", "", K::Refused, "Prüfziffer falsch"},
  };
  for (const auto& c : cases) {
    TypedIban r = checkTypedIban(c.typed, c.blz, c.konto);
    EXPECT_EQ(r.kind, c.kind) << c.typed;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.typed << ": " << r.message;
  }
}

TEST(CreditorId, CheckDigitsAsForAnIban) {
  struct Case {
    const char* glid;
    const char* message;  // "" = valid
  } cases[] = {
      {"DE98ZZZ09999999999", ""},
      {"de98 zzz 0999 9999 999", ""},
      {"DE98ABC09999999999", ""},  // the business code is not part of the check
      {"DE97ZZZ09999999999", "Prüfziffer falsch"},
      {"DE98ZZZ09999999998", "Prüfziffer falsch"},
      {"DE98ZZZ0999999999", "hat 17 Stellen, für DE sind 18 vorgeschrieben"},
      {"DE98ZZZ0999999999!", "unerlaubtes Zeichen"},
      {"9898ZZZ09999999999", "keine Gläubiger-Identifikationsnummer"},
      {"", "Bitte geben Sie die Gläubiger-ID ein!"},
  };
  for (const auto& c : cases) {
    Status s = checkCreditorId(c.glid);
    if (*c.message == 0) {
      EXPECT_TRUE(s.isOk()) << c.glid << ": " << s.message();
    } else {
      ASSERT_FALSE(s.isOk()) << c.glid;
      EXPECT_NE(s.message().find(c.message), std::string::npos) << c.glid << ": " << s.message();
    }
  }
}

TEST(PrintedIban, MaskedButForTheLastFivePlacesWhenTheAssociationWantsIt) {
  struct Case {
    const char* field;
    const char* value;
    int length;
    bool mask;
    const char* printed;
  } cases[] = {
      {"IBANNR", "DE89 3704 0044 0532 0130 00", 27, true, "XXXX XXXX XXXX XXXX XX30 00"},
      {"MITGBANK->IBANNR", "DE89 3704 0044 0532 0130 00      ", 33, true, "XXXX XXXX XXXX XXXX XX30 00      "},
      {"IBANNR", "DE89 3704 0044 0532 0130 00", 27, false, "DE89 3704 0044 0532 0130 00"},
      {"BIC", "COBADEFFXXX", 11, true, "COBADEFFXXX"},
      {"IBANNR", "NO93 8601 1117 947", 0, true, "XXXX XXXX XXX7 947"},
      {"IBANNR", "", 5, true, "     "},
      {"IBANNR", "DE89370400440532013000", 0, true, "XXXXXXXXXXXXXXXXX13000"},
      {"IBANNR02", "DE89370400440532013000", 0, true, "XXXXXXXXXXXXXXXXX13000"},
      {"ibannr", "AT611904300234573201", 0, true, "XXXXXXXXXXXXXXX73201"},
      {"KTONR", "532013000", 0, true, "532013000"},  // not an IBAN field
      {"IBANNR", "1234", 0, true, "1234"},
  };
  for (const auto& c : cases) EXPECT_EQ(printedIban(c.field, c.value, c.length, c.mask), c.printed) << c.value;

  // The same through the name report layouts call.
  for (bool mask : {true, false}) {
    xbase::expr::FunctionRegistry reg;
    ASSERT_TRUE(PaymentPrintFunctions::registerWith(reg, mask).isOk());
    xbase::expr::CompileOptions o;
    o.functions = &reg;
    auto e = xbase::expr::Expression::compile("OUTPUTIBAN(\"IBANNR\", \"DE89 3704 0044 0532 0130 00\", 27)", o);
    ASSERT_TRUE(e.isOk()) << e.status().message();
    auto v = e->evaluate();
    ASSERT_TRUE(v.isOk()) << v.status().message();
    EXPECT_EQ(std::string(v->text), mask ? "XXXX XXXX XXXX XXXX XX30 00" : "DE89 3704 0044 0532 0130 00");
  }
}

}  // namespace
}  // namespace zev::payments
