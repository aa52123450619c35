// Window TAB_VKONTO, "Vereinskonto": the association's own bank accounts
// (VKONTEN), one row per association number, mandant and purpose ("BZ1"
// for the account the bank files of the transfer booking come from). Page
// 1000 holds the account, 2000 the list. Leaving the bank code fills bank
// name, IBAN and BIC from the directory; saving writes the account number
// with 11 digits and forms the IBAN anew.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::payments {

class AssociationAccountDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001, kTyp = 1103, kKtonr = 1104, kBlz = 1105, kBankName = 1106,
    kIban = 1107, kBic = 1108,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  AssociationAccountDialog(fw::Application& app, std::string mandant = {});
  ~AssociationAccountDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onFocusChange(int fromId, int toId) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  app::MainWindow& zev_;
  std::string mandant_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr table_, zevblz_;
};

}  // namespace zev::payments
