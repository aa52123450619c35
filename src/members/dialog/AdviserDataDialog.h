// Window BERATERDATEN, "Beraterdaten": the adviser as author of letters and
// documents (table BERATER, order IAUBERAT on AUTOR). It opens on the
// adviser it is given, changing the record with the right to change data
// (an adviser not yet stored is proposed as a new one); page 2000 lists all
// advisers, search 201 seeks a name. Saving checks the name (AdviserData),
// gives the office hours a capital first letter and stamps clerk and date.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::members {

class AdviserDataDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kPageData = 1000, kPageList = 2000, kList = 2001,
    kAutor = 1011, kEmail = 1012, kSprechzeit = 1013, kTelefon = 1014, kFax = 1015, kBuero = 1016,
    kBueroTelefon = 1017, kBueroFax = 1018, kDiktatz = 1019, kStamp = 1030,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // `autor`: the adviser chosen by the opener ("" none).
  AdviserDataDialog(fw::Application& app, fw::Dialog* opener, std::string autor);
  ~AdviserDataDialog() override;

  // Told when the window closes, with the name of the adviser shown last.
  std::function<void(const std::string& autor)> onClosed;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  fw::NetTableSource& source() { return *source_; }

 private:
  app::MainWindow& zev_;
  std::string autor_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr berater_;
  bool proposeName_ = false;
};

}  // namespace zev::members
