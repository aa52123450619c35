// The association's SEPA master data ("Stammdaten SEPA Lastschrift"): the
// creditor identifier checked, "Mandate erzeugen" asking before it touches
// mandates already debited and keeping the old reference for the
// amendment, and the list of lapsed mandates.
#include <gtest/gtest.h>

#include <optional>

#include "PaymentDialogFixture.h"
#include "base/IniFile.h"
#include "payments/debit/SepaFileVersion.h"
#include "payments/dialog/SepaMasterDialog.h"
#include "support/StatusAssert.h"

namespace zev::test {
namespace {

using payments::SepaMasterDialog;
using S = SepaMasterDialog;

class SepaMaster : public PaymentDialogs {
 protected:
  void SetUp() override {
    appendTyped(w.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"GLID", "DE98ZZZ09999999999"}, {"MNDTZUSATZ", "002"},
                                     {"ORTINKASSO", "Mieterverein Musterstadt"}, {"BIC", "COBADEFFXXX"},
                                     {"IBANNR", "DE89 3704 0044 0532 0130 00"}});
    // Three mandates: one new, one debited in 2021 (lapsed), one debited last month.
    for (const auto& [nr, seq, signedOn] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"1000001", "0", "01.02.2026"}, {"1000002", "1", "01.01.2020"}, {"1000003", "1", "01.01.2020"}}) {
      addMember(nr, "Mitglied", nr);
      appendTyped(w.table("MITGBANK"), {{"MITGNR", nr}, {"MNDTFOLGE", "001"}, {"KTOINH", "Mitglied " + nr},
                                        {"IBANNR", "DE89 3704 0044 0532 0130 00"}, {"BIC", "COBADEFFXXX"},
                                        {"BLZ", "37040044"}, {"KTONR", "000532013000"}, {"ZAHLRYMS", "1"},
                                        {"SEQTYPE", seq}, {"MANDATDAT", signedOn}});
    }
    for (const auto& [nr, date] : std::vector<std::pair<std::string, std::string>>{{"1000002", "15.01.2021"},
                                                                                 {"1000003", "15.02.2026"}})
      appendTyped(w.table("JOURNAL"), {{"MITGNR", nr}, {"BUDAT", date}, {"BUCHART", "01"}, {"ZAHLWEG", "L"},
                                       {"HABEN", "120.00"}});
    start();
    dlg = w.app().open<S>();
    ASSERT_NE(dlg, nullptr);
    deliver();
  }
  S* dlg = nullptr;
};

TEST_F(SepaMaster, GeneratingMandatesAsksBeforeTouchingUsedOnesAndKeepsTheOldReference) {
  w.ui.answer(fw::Answer::Yes, "Alle Kontodaten erhalten die Mandatskennung >002<");
  w.ui.answer(fw::Answer::No, "wurden schon für Lastschriften verwendet");
  w.ui.expectMessage("Mandate erzeugt.");
  dlg->userClick(S::kGenerate);
  deliver();
  // Only the mandate never debited got the new sequence.
  EXPECT_EQ(row("MITGBANK", "1000001")["MNDTFOLGE"], "002");
  EXPECT_EQ(row("MITGBANK", "1000002")["MNDTFOLGE"], "001");
  EXPECT_EQ(row("MITGBANK", "1000003")["MNDTFOLGE"], "001");
  auto old = rows("BANKOLD", "1000001");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0]["MNDTFOLGE"], "001");
  EXPECT_EQ(old[0]["MNDTISOLD"], "T");

  // Again, now with the used ones: each keeps its old reference too.
  w.ui.answer(fw::Answer::Yes, "Alle Kontodaten erhalten die Mandatskennung >002<");
  w.ui.answer(fw::Answer::Yes, "wurden schon für Lastschriften verwendet");
  w.ui.expectMessage("Mandate erzeugt.");
  dlg->userClick(S::kGenerate);
  deliver();
  for (const char* nr : {"1000002", "1000003"}) {
    EXPECT_EQ(row("MITGBANK", nr)["MNDTFOLGE"], "002") << nr;
    EXPECT_EQ(rows("BANKOLD", nr).size(), 1u) << nr;
  }
  EXPECT_EQ(rows("BANKOLD", "1000001").size(), 1u);
}

TEST_F(SepaMaster, TheCreditorIdentifierAndTheAccountNameAreChecked) {
  struct Case {
    int control;
    std::string text;
    std::string message;
  } cases[] = {
      {S::kGlid, "DE97ZZZ09999999999", "DE97ZZZ09999999999"},
      {S::kGlid, "", "Bitte geben Sie die Gläubiger-ID ein!"},
      {S::kBic, "", "Bitte geben Sie die BIC ein!"},
      {S::kOrtInkasso, "Verein @ Stadt", "Unerlaubtes Zeichen >@< im Vereinskonto."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    command(dlg, fw::USR_EDIT);
    ASSERT_EQ(dlg->mode(), fw::kModeEdit);
    type(dlg, c.control, c.text);
    save(dlg, [&] { w.ui.expectMessage(c.message); });
    EXPECT_EQ(dlg->mode(), fw::kModeEdit);
    command(dlg, fw::USR_CANCEL);
  }
  EXPECT_EQ(fieldOf(w.table("ZEVSEPA"), "GLID"), "DE98ZZZ09999999999");
  // The test creditor identifier is taken.
  command(dlg, fw::USR_EDIT);
  type(dlg, S::kOrtInkasso, "Mieterverein Musterstadt e.V.");
  save(dlg);
  EXPECT_EQ(dlg->mode(), fw::kModeView);
  EXPECT_EQ(fieldOf(w.table("ZEVSEPA"), "ORTINKASSO"), "Mieterverein Musterstadt e.V.");
}

TEST_F(SepaMaster, TheListShowsLapsedAndSoonLapsingMandates) {
  dlg->userClick(S::kLapseRun);
  deliver();
  std::string list = dlg->getText(S::kLapseList);
  EXPECT_NE(list.find("1000002/001"), std::string::npos) << list;
  EXPECT_NE(list.find("15.01.2024  erloschen"), std::string::npos) << list;
  EXPECT_EQ(list.find("1000003/001"), std::string::npos) << list;
  EXPECT_EQ(list.find("1000001/001"), std::string::npos) << list;
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST_F(SepaMaster, EachMandantKeepsItsOwnRows) {
  // The dialog of mandant "1" shows none of the other mandant's rows.
  auto* branch = w.app().open<S>("1");
  ASSERT_NE(branch, nullptr);
  deliver();
  EXPECT_EQ(trim(branch->getText(S::kGlid)), "");
  command(branch, fw::USR_NEW);
  ASSERT_EQ(branch->mode(), fw::kModeNew);
  EXPECT_EQ(trim(branch->getText(S::kNrInkasso)), "01");
  type(branch, S::kGlid, "DE98ZZZ09999999999");
  type(branch, S::kBic, "COBADEFFXXX");
  type(branch, S::kOrtInkasso, "Zweigstelle Nord");
  save(branch);
  ASSERT_EQ(branch->mode(), fw::kModeView);
  EXPECT_EQ(fieldOf(w.table("ZEVSEPA"), "MDT", "ORTINKASSO", "Zweigstelle Nord"), "1");
  EXPECT_EQ(fieldOf(w.table("ZEVSEPA"), "MDT", "ORTINKASSO", "Mieterverein Musterstadt"), "");
}

TEST_F(SepaMaster, TheFileVersionIsChosenPerAccountAndKeptForTheRun) {
  using payments::debit::SepaFileVersion;
  using payments::sepa::PainVersion;
  IniFile& ini = w.app().config().data();
  // A data set whose clerks chose .001.02 in the run window keeps it.
  ZEV_ASSERT_OK(ini.writeString("Einstellungen", "LS-SEPA-Version", "pain.008.001.02"));
  command(dlg, fw::USR_CANCEL);
  command(dlg, fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), fw::kModeEdit);
  EXPECT_EQ(dlg->curSel(S::kFileVersion), 1);
  // The bank takes .001.08 now: the account row says so.
  dlg->setCurSel(S::kFileVersion, 0);
  save(dlg);
  ASSERT_EQ(dlg->mode(), fw::kModeView);
  EXPECT_EQ(SepaFileVersion::of(ini, "01 "), PainVersion::Pain008_001_08);
  EXPECT_EQ(ini.getString("SEPA-Format", "Konto01"), "pain.008.001.08");
  // Another mandant's account still follows the data set's earlier choice.
  EXPECT_EQ(SepaFileVersion::of(ini, "01A"), PainVersion::Pain008_001_02);
  struct Case {
    const char* text;
    std::optional<PainVersion> version;
  } cases[] = {{"08", PainVersion::Pain008_001_08}, {"pain.008.001.02", PainVersion::Pain008_001_02},
               {" 02 ", PainVersion::Pain008_001_02}, {"09", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(SepaFileVersion::parse(c.text), c.version) << c.text;
}

}  // namespace
}  // namespace zev::test
