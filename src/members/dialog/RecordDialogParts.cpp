#include "members/dialog/RecordDialogParts.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "framework/TableViewDialog.h"
#include "members/LookupTable.h"
#include "members/TownLookup.h"
#include "payments/dialog/RateDialog.h"

namespace zev::members {

void declareRecordButtons(fw::DialogLayout& d, int newId, int editId, int saveId, int cancelId, int deleteId) {
  d.buttons()
      .button(newId, "&Neu")
      .button(editId, "&Ändern")
      .button(saveId, "&Speichern")
      .button(cancelId, "&Abbrechen")
      .button(deleteId, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

fw::LayoutRow& declareAddressRows(fw::LayoutBox& box, int streetId, int additionId, int postcodeId, int townId) {
  box.row().edit(streetId, "Straße", 30, 30);
  box.row().edit(additionId, "Zusatz", 30, 30);
  return box.row().masked(postcodeId, "PLZ", "99999", 6).edit(townId, "Ort", 30, 30);
}

std::string memberHeading(const xbase::WorkArea& m, const std::string& mitgnr) {
  const std::string name(trim(m.getText("NAME").valueOr(""))), vname(trim(m.getText("VNAME").valueOr("")));
  return mitgnr + "  " + (vname.empty() ? name : name + ", " + vname);
}

std::string shownText(fw::RecordFields* fields, int64_t record, const char* name) {
  if (record <= 0 || !fields) return {};
  fw::Value v = fields->readField(record, name);
  return v.isText() ? std::string(trim(v.text())) : std::string();
}

std::string codeTableText(app::MainWindow& app, const char* typ, const std::string& code) {
  const std::string trimmedCode(trim(code));
  xbase::WorkArea* t = app.data().oTabelle ? app.data().oTabelle->area() : nullptr;
  if (trimmedCode.empty() || !t) return {};
  return LookupTable::text(*t, typ, trimmedCode).valueOr("");
}

void openCodeLookup(fw::Dialog& dialog, app::MainWindow& app, int type, const std::string& typ, int target,
                    const char* keyField, size_t width) {
  std::string key = keyField;
  fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
      app, app.slotDialog(1), payments::RateDialog::viewsWithMaintenance(app), app.data(), &dialog, type, typ,
      [&dialog, target, key, width](fw::TableViewDialog& v) {
        if (auto* e = dynamic_cast<fw::EditDialog*>(&dialog); e && !e->isEditing()) return;
        fw::Value chosen = v.field(key);
        std::string code = chosen.isText() ? std::string(trim(chosen.text())) : std::string();
        if (width > 0 && code.size() > width) code.resize(width);
        dialog.setText(target, code);
        dialog.onCommand(target, fw::EN_CHANGE);
      },
      fw::Value(dialog.getText(target)));
  if (view) app.setSlot(1, view);
}

void seekTypedText(fw::EditDialog& dialog, app::MainWindow& app, fw::NetTableSource& source, int order,
                   const std::string& text) {
  const std::string t(trim(text));
  if (t.empty()) return;
  xbase::WorkArea& a = *source.area();
  (void)source.setOrder(order);
  auto found = a.seek(xbase::SeekKey::ofText(utf8ToCp850(t)));
  if (found.isOk() && *found) {
    app.postMessage(dialog.hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(a.recNo()));
    return;
  }
  dialog.ui().messageBox(
      {"Hinweis", "Suchbegriff >" + t + "< nicht gefunden !", Buttons::Ok, MessageIcon::Information, 0});
}

data::SharedTable::Ptr openPostcodes(data::AppData& d) {
  auto plz = data::SharedTable::open(d.session(), d.cZEVPLZ);
  if (!plz || !plz->lOK) return nullptr;
  (void)plz->setOrder("IPLZ");
  return plz;
}

void fillTownFromPostcode(fw::Dialog& dialog, app::MainWindow& app, const MemberSettings& settings,
                          xbase::WorkArea& postcodes, int plzId, int ortId, int alortId) {
  const std::string plz(trim(dialog.getText(plzId)));
  if (plz.size() < 5) return;
  auto r = TownLookup(settings).find(postcodes, nullptr, plz, "", std::string(trim(dialog.getText(ortId))), true);
  if (!r || !r->consulted) return;
  if (!r->found) {
    // An unknown postcode leaves town and place code empty.
    app.notice().init(r->message, dialog.hwnd(), plzId);
    dialog.setText(ortId, "");
    dialog.setText(alortId, "");
    return;
  }
  if (r->replaceOrt) dialog.setText(ortId, r->ort);
  dialog.setText(alortId, r->alort);
}

void readMemberSettings(data::AppData& d, MemberSettings& settings) {
  if (d.oZev && d.oZev->area() && d.oZevstam2 && d.oZevstam2->area())
    if (auto read = MemberSettings::read(*d.oZev->area(), *d.oZevstam2->area(), d.cVnr)) settings = *read;
}

}  // namespace zev::members
