// Window EXTRA_ANSCHRIFT (template EXTRA_ADRESSE), "Extra Adresse Mitgl.Nr.:
// <number>": the separate mailing address of the member (table EXTRAADR,
// kind "MG"), which letters use when the member's POSTF is set. It opens in
// new mode when the member has none, else in edit mode (with the right to
// change data); list 160 shows all separate addresses, search 201 seeks by
// name. One address per member (ExtraAddress). After saving or deleting the
// member dialog shows its address again and the window closes; "Abbrechen"
// returns to the list with the search line enabled.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/MemberSettings.h"

namespace zev::members {

class ExtraAddressDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kPage = 1000, kList = 160,
    kAnredekz = 131, kAnredeText = 111, kTitel = 132, kVorname = 133, kName = 134, kStrasse = 135,
    kZusatz = 136, kPlz = 137, kOrt = 138, kLandkz = 139, kAlort = 140, kAnredePick = 120, kLandPick = 130,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  ExtraAddressDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);
  ~ExtraAddressDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  fw::NetTableSource& source() { return *source_; }

 private:
  std::string codeText(const char* typ, int control);
  void lookupTown();

  app::MainWindow& zev_;
  std::string mitgnr_;
  MemberSettings settings_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr extra_, plz_;
  bool changed_ = false;
};

}  // namespace zev::members
