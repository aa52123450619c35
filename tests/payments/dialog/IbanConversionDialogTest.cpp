// The accounts of a bank that merged go out to an external IBAN conversion
// and come back with new IBAN and BIC (menu 512, "Export - Import von
// Bankleitzahlen").
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "base/FileIo.h"
#include "payments/Iban.h"
#include "payments/dialog/IbanConversionDialog.h"

namespace zev::test {
namespace {

using payments::IbanConversionDialog;
using I = IbanConversionDialog;

class Conversion : public PaymentDialogs {
 protected:
  void SetUp() override {
    loadDirectory();
    for (const auto& [nr, blz] : std::vector<std::pair<std::string, std::string>>{{"1000001", "10060198"},
                                                                                 {"1000002", "37040044"},
                                                                                 {"1000003", "10060198"}}) {
      addMember(nr, "Mitglied", nr);
      auto iban = payments::groupedIbanOf("12345" + nr.substr(5), blz);
      appendTyped(w.table("MITGBANK"), {{"MITGNR", nr}, {"BLZ", blz}, {"KTONR", "000012345" + nr.substr(4)},
                                        {"IBANNR", iban.valueOr("")}, {"KTOINH", "Mitglied " + nr}});
    }
    start();
    w.app().command(app::cmd::kBankCodeExchange);
    deliver();
    dlg = dialogNamed<I>("BLZ_EXPORT_IMPORT");
    ASSERT_NE(dlg, nullptr);
  }
  I* dlg = nullptr;
};

TEST_F(Conversion, TheChosenAccountsGoOutAndComeBackConverted) {
  std::filesystem::path out = w.data() / "EXPORT.TXT";
  type(dlg, I::kCondition, "BLZ = \"10060198\"");
  type(dlg, I::kFile, out.string());
  w.ui.expectMessage("Aktive Bedingung:");
  w.ui.expectMessage("Export fertig, Datei erstellt!");
  dlg->userClick(I::kExport);
  deliver();
  EXPECT_EQ(trim(dlg->getText(I::kCount)), "2");
  auto bytes = readFileBytes(Platform::system(), out);
  ASSERT_TRUE(bytes.isOk());
  EXPECT_EQ(bytes->size(), 2 * (payments::IbanConversion::kLineLength + 2));

  // The converter's answer: the same lines with the accounts at the successor bank.
  std::string back;
  for (const char* nr : {"1000001", "1000003"}) {
    // LKZ, ANWENDERKZ (member number in 12 places, holder), IBANALT left blank, IBANNEU, BICNEU.
    std::string kz = std::string(nr) + "     " + "Mitglied " + nr;
    kz.resize(52, ' ');
    std::string line = "DE" + kz + std::string(34, ' ');
    std::string neu = payments::makeIban("37060193", std::string("98765") + (nr + 4)).valueOr("");
    neu.resize(34, ' ');
    line += neu + "GENODED1PAX\r\n";
    back += line;
  }
  std::filesystem::path in = w.data() / "KONVERT.TXT";
  ASSERT_TRUE(replaceFile(Platform::system(), in, in.string() + ".tmp", back).isOk());
  type(dlg, I::kFile, in.string());
  w.ui.answer(fw::Answer::Ok, "Es werden 2 Datensätze für die neue BLZ 37060193 übernommen.");
  w.ui.expectMessage("KONVERT.TXT fertig.");
  dlg->userClick(I::kImport);
  deliver();
  EXPECT_EQ(dlg->lastImport().changed, 2u);
  TableRow b = row("MITGBANK", "1000003");
  EXPECT_EQ(b["BLZ"], "37060193");
  EXPECT_EQ(b["BIC"], "GENODED1PAX");
  EXPECT_EQ(b["KTONR"], "000098765003");
  EXPECT_EQ(row("MITGBANK", "1000002")["BLZ"], "37040044");
}

TEST_F(Conversion, AConditionThatIsNoExpressionAndAFileWithoutTxtAreRefused) {
  type(dlg, I::kCondition, "BLZ = ");
  type(dlg, I::kFile, (w.data() / "X.TXT").string());
  w.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen !");
  dlg->userClick(I::kExport);
  deliver();
  type(dlg, I::kFile, (w.data() / "X.CSV").string());
  w.ui.expectMessage("Bei der Importdatei fehlt die Endung >.TXT<, bitte umbennen.");
  dlg->userClick(I::kImport);
  deliver();
}

}  // namespace
}  // namespace zev::test
