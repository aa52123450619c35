// A clerk of a landlords' association at the owned properties: menu 107
// opens the properties of the current member; two members' flats are
// recorded, a comparison of the flats over 80 m² fills the work table, and
// both comparison prints are rendered by the report runtime into PDFs that
// name the flats found (and, unticked, not the member numbers).
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "base/StringUtil.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/PropertyComparisonPrint.h"
#include "members/dialog/PropertyDialog.h"
#include "support/PdfText.h"

namespace zev::test {
namespace {

using namespace members;

class PropertiesAtTheDesk : public MemberDialogAt {
 protected:
  void SetUp() override {
    setField(w.table("ZEVSTAM1"), "INFO", "H&G");
    startAs("");
    for (auto [nr, name] : {std::pair{"1000001", "Vogt"}, std::pair{"1000002", "Hahn"}}) {
      clerk.newMember(nr, name, "Jana");
      clerk.save();
      ASSERT_EQ(dlg->mode(), 'A');
    }
  }
  PropertyDialog* properties() {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == "DIALOG_EIGENTUM") return dynamic_cast<PropertyDialog*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  void type(fw::Dialog* d, int id, const std::string& text) {
    d->userFocus(id);
    d->userSetText(id, text);
    clerk.deliver();
  }
  void command(fw::Dialog* d, int code) {
    w.app().postMessage(d->hwnd(), fw::WM_DLGACTION, code, 0);
    clerk.deliver();
  }
  void flat(PropertyDialog* p, const char* street, const char* qm, const char* rent) {
    command(p, fw::USR_NEW);
    ASSERT_EQ(p->mode(), 'N');
    type(p, PropertyDialog::kObjekt, "WHG");
    type(p, PropertyDialog::kStrasse, street);
    type(p, PropertyDialog::kPlz, "50667");
    type(p, PropertyDialog::kWflaeche, qm);
    type(p, PropertyDialog::kGmiete, rent);
    type(p, PropertyDialog::kStockwerk, "2");
    p->userSetCheck(PropertyDialog::kFirstEquipment + 10, true);  // Balkon/Loggia
    w.ui.answer(fw::Answer::Yes, "speichern");
    command(p, fw::USR_SAVE);
    ASSERT_EQ(p->mode(), 'A') << w.app().notice().text();
  }
};

TEST_F(PropertiesAtTheDesk, TheFlatsOverEightySquareMetresAreComparedAndPrinted) {
  for (auto [nr, street, qm, rent] :
       {std::tuple{"1000001", "Rosenweg 3", "86,50", "720,00"}, std::tuple{"1000001", "Rosenweg 5", "54,00", "460,00"},
        std::tuple{"1000002", "Hafenstraße 11 & 12", "112,00", "980,00"}}) {
    w.app().cMitgnr = nr;
    w.app().command(107);
    clerk.deliver();
    PropertyDialog* p = properties();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->member(), nr);
    flat(p, street, qm, rent);
    p->userClose();
    clerk.deliver();
  }
  EXPECT_EQ(rowsOf(w.table("EIGENTUM"), "1000001").size(), 2u);
  EXPECT_EQ(member("1000002")["VERMTRNR"], "WHG");

  // The run from page 3000 ("V.Wohnung"), printed into a PDF by the runtime.
  std::filesystem::path src = std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports";
  for (const char* report : {"VWOHNUNG.RRW", "VERGLWHG.RRW"})
    std::filesystem::copy_file(src / report, w.data() / report, std::filesystem::copy_options::overwrite_existing);
  w.app().command(107);
  clerk.deliver();
  PropertyDialog* p = properties();
  ASSERT_NE(p, nullptr);
  p->reportSetup = [&](output::ReportRunContext& ctx) {
    ctx.runtime = std::filesystem::absolute(programPath("zevreport"));
    ctx.windowFolder = w.data() / "fenster";
    ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", ctx.windowFolder.string()}};
  };
  p->userPage(PropertyDialog::kPageCompare);
  type(p, PropertyDialog::kCondition, "WFLAECHE > 80");
  struct Case {
    int button;
    const char* name;
    bool showMember;
    std::vector<const char*> expected;
  } cases[] = {
      {PropertyDialog::kCompareFlats, "property-comparison-flats", true,
       {"Vergleich der Wohnungen", "WFLAECHE > 80", "1000001", "1000002", "Rosenweg 3", "Hafenstraße 11 & 12",
        "86,50", "980,00", "Balkon", "Anzahl Wohnungen"}},
      {PropertyDialog::kCompareObjects, "property-comparison-objects", false,
       {"Vergleich der Adressobjekte", "Rosenweg 3", "Hafenstraße 11 & 12", "Köln", "Anzahl Objekte"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path pdf = w.data() / (std::string(c.name) + ".pdf");
    p->printFile = pdf.string();
    p->userSetCheck(PropertyDialog::kShowMember, c.showMember);
    p->userClick(c.button);
    clerk.deliver();
    EXPECT_EQ(p->getText(PropertyDialog::kFlats), "2");
    auto flats = readTable(w.table("WOHNUNG"));
    ASSERT_EQ(flats.size(), 2u);
    ASSERT_GT(p->lastRun.pid, 0);
    auto rc = Platform::system().waitProcess(p->lastRun.pid);
    ASSERT_TRUE(rc.isOk());
    ASSERT_EQ(*rc, 0);
    keepPdfPictures(pdf, c.name);
    const std::string text = pdfText(pdf);
    for (const char* e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e << "\n" << text;
    EXPECT_EQ(text.find("Rosenweg 5"), std::string::npos) << "54 m² are not compared";
    if (!c.showMember) {
      EXPECT_EQ(text.find("1000001"), std::string::npos);
    }
    p->lastRun = {};
  }
}

TEST_F(PropertiesAtTheDesk, APostcodeFromTheListAndAConditionKeptForLaterComparisons) {
  w.app().cMitgnr = "1000001";
  w.app().command(107);
  clerk.deliver();
  PropertyDialog* p = properties();
  ASSERT_NE(p, nullptr);
  command(p, fw::USR_NEW);
  ASSERT_EQ(p->mode(), 'N');
  // The postcode chosen from the directory brings its town.
  type(p, PropertyDialog::kPlz, "53");
  p->userClick(PropertyDialog::kTownPick);
  clerk.deliver();
  EXPECT_EQ(takeLookupRow(), "53002");
  EXPECT_EQ(std::string(trim(p->getText(PropertyDialog::kPlz))), "53002");
  EXPECT_EQ(std::string(trim(p->getText(PropertyDialog::kOrt))), "Bonn");
  command(p, fw::USR_CANCEL);

  // A condition kept under its name (again under the same name: replaced),
  // and taken back from the list of kept conditions into an empty page.
  p->userPage(PropertyDialog::kPageCompare);
  type(p, PropertyDialog::kConditionName, "Große Wohnungen");
  for (const char* condition : {"WFLAECHE > 80", "WFLAECHE > 100"}) {
    type(p, PropertyDialog::kCondition, condition);
    p->userClick(PropertyDialog::kSaveCondition);
    clerk.deliver();
  }
  auto kept = readTable(w.table("QUERIES"));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["TYP"], "2");
  EXPECT_EQ(std::string(trim(kept[0]["QNAME"])), "Große Wohnungen");
  EXPECT_EQ(kept[0]["CONDITION"], "WFLAECHE > 100");
  type(p, PropertyDialog::kCondition, "");
  type(p, PropertyDialog::kConditionName, "");
  p->userClick(PropertyDialog::kStoredPick);
  clerk.deliver();
  EXPECT_EQ(takeLookupRow(), "Große Wohnungen");
  EXPECT_EQ(p->getText(PropertyDialog::kConditionName), "Große Wohnungen");
  EXPECT_EQ(p->getText(PropertyDialog::kCondition), "WFLAECHE > 100");
  // Without a name nothing is kept.
  type(p, PropertyDialog::kConditionName, "");
  p->userClick(PropertyDialog::kSaveCondition);
  clerk.deliver();
  EXPECT_EQ(readTable(w.table("QUERIES")).size(), 1u);
}

// The tenants' variant: the number of a new landlord is proposed when the
// clerk leaves the number field, unless the association switched it off.
class LandlordNumbersAtTheDesk : public MemberDialogAt {};

TEST_F(LandlordNumbersAtTheDesk, TheNumberOfANewLandlordIsProposedUnlessSwitchedOff) {
  appendRow(w.table("VERMIETR"), {{"VERMTRNR", "5000041"}, {"NAME", "Altbau eG"}});
  startAs("", {{"UPD14", "J"}});
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"5", "5000042"}, {"7", "7000001"}, {"5000041", "5000041"}};
  w.app().command(107);
  clerk.deliver();
  LandlordDialog* l = nullptr;
  for (const auto& e : w.app().dialogRegistry())
    if (e.name == "DIALOG_17") l = dynamic_cast<LandlordDialog*>(w.app().dialog(e.hwnd));
  ASSERT_NE(l, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    w.app().postMessage(l->hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
    clerk.deliver();
    ASSERT_EQ(l->mode(), 'N');
    l->userFocus(LandlordDialog::kNr);
    l->userSetText(LandlordDialog::kNr, c.typed);
    l->userFocus(LandlordDialog::kName);
    clerk.deliver();
    EXPECT_EQ(std::string(trim(l->getText(LandlordDialog::kNr))), c.shown);
    w.app().postMessage(l->hwnd(), fw::WM_DLGACTION, fw::USR_CANCEL, 0);
    clerk.deliver();
  }
  EXPECT_EQ(w.app().notice().text(), "Vermieter-Nr. 5000041 bereits gespeichert.");
  w.app().notice().ok();

}

TEST_F(LandlordNumbersAtTheDesk, SwitchedOffWhatWasTypedStays) {
  startAs("", {{"UPD14", "N"}});
  w.app().command(107);
  clerk.deliver();
  LandlordDialog* l = nullptr;
  for (const auto& e : w.app().dialogRegistry())
    if (e.name == "DIALOG_17") l = dynamic_cast<LandlordDialog*>(w.app().dialog(e.hwnd));
  ASSERT_NE(l, nullptr);
  w.app().postMessage(l->hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
  clerk.deliver();
  l->userFocus(LandlordDialog::kNr);
  l->userSetText(LandlordDialog::kNr, "5");
  l->userFocus(LandlordDialog::kName);
  clerk.deliver();
  EXPECT_EQ(std::string(trim(l->getText(LandlordDialog::kNr))), "5");
}

}  // namespace
}  // namespace zev::test
