// Window TAB_BEITRAG (template TAB_BTRG), "Beiträge & Gebühren": the rows of
// the dues table BEITRAG — dues classes "B", fees "G", premium classes "R",
// each with its amount and validity date, a new amount being a new row with
// a later date. Page 1000 holds the row, page 2000 the list of all rows.
//
// The dues-class, fee and premium views (table views 8, 14, 9) open it for a
// change ("E"), a new row ("N") or a deletion ("L") of their row; it then
// closes after that one command and the view shows its rows again.
#pragma once

#include <functional>
#include <memory>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::fw {
class DbViewRegistry;
}

namespace zev::payments {

class RateDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kKlasseCaption = 1001, kBeitrag = 1010, kGebuehr = 1011, kPraemie = 1012, kKlasse = 1005, kBetrag = 1006,
    kText = 1007, kGueltig = 1008, kStamp = 1030,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // startMode 'E', 'N' or 'L' for one command on `record` (a view's row;
  // `art` the view's kind for a new row), 0 to browse and keep the table.
  RateDialog(fw::Application& app, fw::Dialog* opener = nullptr, char startMode = 0, int64_t record = 0,
             char art = 'B');
  ~RateDialog() override;

  // Called with the record shown when a one-command dialog closes.
  std::function<void(int64_t record)> onDone;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // The maintenance of the dues, fee and premium views: opens this dialog.
  static void registerMaintenance(fw::DbViewRegistry& registry);
  // The standard views with this maintenance (the lookups of the dues
  // classes), asking the program's password for protected tables.
  static const fw::DbViewRegistry& viewsWithMaintenance(app::MainWindow& app);

 private:
  char art() const;
  void setArt(char art);
  bool checkBeforeSave();

  app::MainWindow& zev_;
  char startMode_;
  int64_t startRecord_;
  char startArt_;
  std::unique_ptr<fw::NetTableSource> rates_;
  data::SharedTable::Ptr table_;
  bool shortMembershipAccepted_ = false;
};

}  // namespace zev::payments
