// Window TAB_BLZ, "Bankleitzahlen": the association's own short list of
// banks (BLZTAB) — a two-character short code ("Kennz.") for a bank the
// clerks enter often, its bank code and name. Page 1000 holds the row, 2000
// the list. A short code that exists already is refused.
#pragma once

#include <memory>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::payments {

class OwnBankCodeDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001, kKennz = 1003, kBlz = 1004, kBank = 1006, kStamp = 1030,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  explicit OwnBankCodeDialog(fw::Application& app, fw::Dialog* opener = nullptr);
  ~OwnBankCodeDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onFocusChange(int fromId, int toId) override;
  bool beforeAction(int code, int64_t param) override;
  void onDestroy() override;


 private:
  bool checkBeforeSave();

  app::MainWindow& zev_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr table_, zevblz_;
  std::string mandant_;
  std::string codeBefore_;
};

}  // namespace zev::payments
