#include "members/dialog/RegisterMemberDialog.h"

#include "app/MainWindow.h"
#include "common/Commands.h"
#include "members/dialog/AdviceFileDialog.h"
#include "members/dialog/AssociationDataDialog.h"
#include "members/dialog/LegalAidDialog.h"
#include "members/dialog/InsuranceDialog.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/MemberMasterDialog.h"
#include "members/dialog/PropertyDialog.h"
#include "members/dialog/SecondPersonDialog.h"

namespace zev::members {

void registerMemberDialog(app::MainWindow& app) {
  app.registerDialog(app::cmd::kSecondPerson,
                     [](app::MainWindow& a) -> fw::Dialog* { return a.open<SecondPersonDialog>(a.cMitgnr); });
  // The file register, or the legal-aid proceedings where the association keeps those.
  app.registerDialog(app::cmd::kAdviceRegister, [](app::MainWindow& a) -> fw::Dialog* {
    if (a.data().variant().keepsLegalAidRegister()) return a.open<LegalAidDialog>(a.cMitgnr);
    return a.open<AdviceFileDialog>(a.cMitgnr);
  });
  app.registerDialog(app::cmd::kMemberMaster, [](app::MainWindow& a) -> fw::Dialog* {
    if (a.oAdr && a.hasWindow(a.oAdr)) return a.dialog(a.oAdr);
    return a.open<MemberMasterDialog>();
  });
  app.registerDialog(app::cmd::kAssociationData, [](app::MainWindow& a) -> fw::Dialog* {
    for (const auto& e : a.dialogRegistry())
      if (e.name == "VEREINSSTAMM") return a.dialog(e.hwnd);
    return a.open<AssociationDataDialog>();
  });
  // The insurance of the current member; an open one follows it.
  app.registerDialog(app::cmd::kLegalInsurance, [](app::MainWindow& a) -> fw::Dialog* {
    for (const auto& e : a.dialogRegistry())
      if (e.name == "DIALOG_14")
        if (auto* d = dynamic_cast<InsuranceDialog*>(a.dialog(e.hwnd))) {
          d->followMember(a.cMitgnr);
          return d;
        }
    return a.open<InsuranceDialog>(a.cMitgnr);
  });
  // The landlord register of the tenants' variant, on the current member's
  // landlord; the owned properties of the current member in the landlords' one.
  app.registerDialog(app::cmd::kLandlords, [](app::MainWindow& a) -> fw::Dialog* {
    if (!a.data().LMIETER) {
      for (const auto& e : a.dialogRegistry())
        if (e.name == "DIALOG_EIGENTUM")
          if (auto* d = dynamic_cast<PropertyDialog*>(a.dialog(e.hwnd))) {
            d->followMember(a.cMitgnr);
            return d;
          }
      return a.open<PropertyDialog>(a.cMitgnr);
    }
    for (const auto& e : a.dialogRegistry())
      if (e.name == "DIALOG_17")
        if (auto* d = dynamic_cast<LandlordDialog*>(a.dialog(e.hwnd))) {
          d->followMember(a.cMitgnr);
          return d;
        }
    return a.open<LandlordDialog>(a.cMitgnr);
  });
}

}  // namespace zev::members
