// A small member dialog over real tables: the fields of a member on the
// first page with a member list below them that follows the navigation, and
// a second page with the member's bank data from another table. Used by the
// framework's table tests and the Qt layer's tests (and its screenshot).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/SharedTable.h"
#include "framework/Application.h"
#include "framework/BrowseColumn.h"
#include "framework/BrowseGrid.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::test {

inline constexpr const char* kMemberFields =
    "MITGNR C 12, NAME C 25, VNAME C 20, ORT C 25, BEITRAG N 8 2, EINTRITT D, AKTIV L";
inline constexpr const char* kBankFields = "MITGNR C 12, IBAN C 22, BANK C 30";

class MemberTableDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageMember = 1000, kSearch = 1099, kMitgnr = 1101, kName, kVname, kOrt, kBeitrag, kEintritt, kAktiv, kList = 1201,
    kPageBank = 2000, kIban = 2001, kBank,
    kEdit = 11, kNew = 12, kDelete = 13, kSave = 14, kPrevious = 15, kNext = 16,
  };

  MemberTableDialog(fw::Application& app, data::SharedTable::Ptr members, data::SharedTable::Ptr banks = nullptr,
               bool withList = true)
      : TabDialog(app, "MITGLIED_DLG"),
        members_(std::make_unique<fw::NetTableSource>(members, app.changeNotice())),
        banks_(banks ? std::make_unique<fw::NetTableSource>(banks, app.changeNotice()) : nullptr),
        withList_(withList) {
    setRecordSource(members_.get());
    setCaptionText("Mitglieder");
  }

  void declare(fw::DialogLayout& d) override {
    auto& page = d.page(kPageMember, "Mitglied");
    page.row().edit(kSearch, "Suche", 25);
    auto& data = page.group(1010, "Mitglied");
    data.row().edit(kMitgnr, "Mitgliedsnr.", 12).edit(kOrt, "Ort", 25);
    data.row().edit(kName, "Name", 25).edit(kVname, "Vorname", 20);
    data.row().number(kBeitrag, "Beitrag", "@E 99999.99").date(kEintritt, "Eintritt");
    data.row().check(kAktiv, "aktiv");
    if (withList_) page.group(1200, "Mitgliederliste").row().browse(kList, "", 70, 8);
    if (banks_) {
      auto& bank = d.page(kPageBank, "Bankdaten");
      bank.row().edit(kIban, "IBAN", 22);
      bank.row().edit(kBank, "Bank", 30);
    }
    d.buttons()
        .button(kPrevious, "<")
        .button(kNext, ">")
        .button(kEdit, "Ändern")
        .button(kNew, "Neu")
        .button(kDelete, "Löschen")
        .button(kSave, "Speichern", true)
        .button(fw::IDCANCEL, "Schließen");
  }

  void onInitDialog() override {
    if (banks_) setTabChildren({{kPageBank, banks_.get(), 0}});
    bind(kMitgnr, "MITGNR");
    bind(kName, "NAME");
    bind(kVname, "VNAME");
    bind(kOrt, "ORT");
    bind(kBeitrag, "BEITRAG");
    bind(kEintritt, "EINTRITT");
    bind(kAktiv, "AKTIV");
    if (banks_) {
      bind(kIban, "IBAN");
      bind(kBank, "BANK");
    }
    if (withList_) {
      std::vector<fw::BrowseColumn> cols = {
          fw::BrowseColumn::field("MITGNR", "Mitgliedsnr.", 95), fw::BrowseColumn::field("NAME", "Name", 150),
          fw::BrowseColumn::field("VNAME", "Vorname", 110), fw::BrowseColumn::field("ORT", "Ort", 120),
          fw::BrowseColumn::field("BEITRAG", "Beitrag", 70, 'N').withPicture("@E 99999.99"),
          fw::BrowseColumn::field("EINTRITT", "Eintritt", 85, 'D')};
      if (fw::BrowseGrid* grid = newBrowse(kList, members_->area(), cols, "MITGLISTE")) {
        grid->setColSort({{1, 1}, {2, 2}});
        setFollowingGrid(grid);
        addControl(kList, fw::kEditWhileViewing);
      }
    }
    for (int id : {kSearch, kPrevious, kNext, kEdit, kNew, kDelete}) addControl(id, fw::kEditWhileViewing);
    addControl(kSave, fw::kEditInEditModes);
    TabDialog::onInitDialog();
  }

  void onCommand(int id, int notifyCode) override {
    if (notifyCode == fw::BN_CLICKED) {
      int code = id == kEdit ? fw::USR_EDIT : id == kNew ? fw::USR_NEW : id == kDelete ? fw::USR_DEL
               : id == kSave ? fw::USR_SAVE : id == kPrevious ? fw::USR_PREV : id == kNext ? fw::USR_NEXT : 0;
      if (code) {
        app().postMessage(hwnd(), fw::WM_DLGACTION, code, 0);
        return;
      }
    }
    TabDialog::onCommand(id, notifyCode);
  }

  fw::NetTableSource& members() { return *members_; }
  fw::BrowseGrid* list() { return browse(kList); }

 private:
  std::unique_ptr<fw::NetTableSource> members_;
  std::unique_ptr<fw::NetTableSource> banks_;
  bool withList_;
};

}  // namespace zev::test
