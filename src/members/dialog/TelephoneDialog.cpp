#include "members/dialog/TelephoneDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/dialog/RecordDialogParts.h"
#include "base/Trimmed.h"

namespace zev::members {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

TelephoneDialog::TelephoneDialog(fw::Application& app, fw::Dialog* opener, xbase::WorkArea& area, uint32_t record,
                                 bool secondPerson, std::string name)
    : Dialog(app, secondPerson ? "DIALOG_TELE2P" : "DIALOG_TELE", opener),
      zev_(static_cast<app::MainWindow&>(app)),
      area_(area),
      record_(record),
      second_(secondPerson),
      name_(std::move(name)) {
  setCaptionText(secondPerson ? "Telekommunikation" : "Telekommunikation u.a.");
  lDisableParent = opener != nullptr;
}

void TelephoneDialog::declare(fw::DialogLayout& d) {
  d.row().text(kName, "", 60);
  d.row().masked(kLand, "LKZ, Ausland", "!!!", 4).picker(kLandPick);
  const char* labels[] = {"Telefon privat", "Telefon dienstl.", "Fax", "Mobil"};
  const int ids[] = {kPrivat, kDienst, kFax, kMobil};
  const int takes[] = {kTake1, kTake2, kTake3, kTake4};
  for (int i = 0; i < 4; ++i) {
    auto& row = d.row();
    row.edit(ids[i], labels[i], 22, 20);
    if (!second_) row.check(takes[i], "Übernehmen");
  }
  if (second_) {
    d.row().edit(kFarbeOrEmail, "E-Mail", 50, 60);
  } else {
    d.row().masked(kFarbeOrEmail, "Farbe", "XX", 3).picker(kFarbePick);
    d.row().masked(kNews, "Newsletter per Email", "!", 2);
    d.row().masked(kZeitung, "Zeitung per Email", "!", 2);
    d.row().masked(kDokument, "Schriftstücke per Email", "!", 2);
  }
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void TelephoneDialog::onInitDialog() {
  Dialog::onInitDialog();
  TelephoneEntry e;
  data::KeptPosition keep(area_);
  if (area_.goTo(record_).isOk() && !area_.eof())
    e = second_ ? TelephoneData::readSecondPerson(area_) : TelephoneData::readMember(area_);
  setText(kName, name_);
  setText(kPrivat, e.privat);
  setText(kDienst, e.dienst);
  setText(kFax, e.fax);
  setText(kMobil, e.mobil);
  setText(kLand, e.land);
  if (second_) {
    setText(kFarbeOrEmail, e.email);
  } else {
    setText(kFarbeOrEmail, e.farbenref);
    setText(kNews, e.vsnews);
    setText(kZeitung, e.vszeitung);
    setText(kDokument, e.vsdokument);
    const int takes[] = {kTake1, kTake2, kTake3, kTake4};
    for (int i = 0; i < 4; ++i) setCheck(takes[i], e.take[static_cast<size_t>(i)]);
  }
  setFocus(kPrivat);
}

TelephoneEntry TelephoneDialog::entries() {
  TelephoneEntry e;
  e.privat = trimmed(getText(kPrivat));
  e.dienst = trimmed(getText(kDienst));
  e.fax = trimmed(getText(kFax));
  e.mobil = trimmed(getText(kMobil));
  e.land = trimmed(getText(kLand));
  if (second_) {
    e.email = trimmed(getText(kFarbeOrEmail));
  } else {
    e.farbenref = trimmed(getText(kFarbeOrEmail));
    e.vsnews = getText(kNews);
    e.vszeitung = getText(kZeitung);
    e.vsdokument = getText(kDokument);
    e.take = {isChecked(kTake1), isChecked(kTake2), isChecked(kTake3), isChecked(kTake4)};
  }
  return e;
}

void TelephoneDialog::save() {
  data::KeptPosition keep(area_);
  if (!area_.goTo(record_).isOk() || area_.eof() || !area_.lockRecord(record_, true).isOk()) {
    zev_.notice().init(std::string(second_ ? "2.Person" : "Mitglieds") + "-Datensatz bereits gesperrt. ", hwnd(),
                       kPrivat);
    return;
  }
  const std::string clerk = common::clerkText(zev_.tableFacts());
  const Date today = zev_.platform().today();
  const TelephoneEntry e = entries();
  Status s = second_ ? TelephoneData::writeSecondPerson(area_, e, clerk, today)
                     : TelephoneData::writeMember(area_, e, clerk, today);
  if (s.isOk()) s = area_.commit();
  if (!s.isOk()) (void)area_.revert();
  (void)area_.unlockRecord(record_);
  if (!s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  auto saved = onSaved;
  (void)keep.restore();
  destroy();
  if (saved) saved();
}

void TelephoneDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    save();
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == fw::IDCANCEL) {
    destroy();
    return;
  }
  // The member's colour reference is the running number of a colour rule.
  if (notifyCode == fw::BN_CLICKED && id == kFarbePick && !second_) {
    openCodeLookup(*this, zev_, 60, "", kFarbeOrEmail, "LFDNR", 2);
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == kLandPick) {
    openCodeLookup(*this, zev_, 5, "LAKZ", kLand, "TABNR", 3);
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void TelephoneDialog::onCloseRequest() { destroy(); }

}  // namespace zev::members
