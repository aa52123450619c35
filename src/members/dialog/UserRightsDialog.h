// Window TAB_BERECHTIGUNG, "Berechtigung zur Datenpflege": the users of the
// data set (RECHTE) with their rights to change member and invoice data,
// to send mailings and to install updates. Page 1000 holds one user, 2000
// the list. Changing the rows needs the manager's password once per
// opening, since a right granted here is a right at every workstation.
#pragma once

#include <memory>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::members {

class UserRightsDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kLfdnr = 1051, kTeilnehmer = 1052, kMidaten = 1061, kRedaten = 1062, kMailing = 1063, kAllowUpd = 1064,
    kUserName = 1055, kUserKz = 1056, kUserEmail = 1057, kUpdate = 1045,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  explicit UserRightsDialog(fw::Application& app);
  ~UserRightsDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  app::MainWindow& zev_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr table_;
  bool password_ = false;
};

}  // namespace zev::members
