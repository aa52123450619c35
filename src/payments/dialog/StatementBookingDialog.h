// Window MT940_BUCHEN (template BUCHEN_MT940), "Buchen mit MT940 Format",
// context-menu entry 904 "&MT940 buchen" of the member dialog's booking
// page: imports a bank statement file (MT940, camt.052/053/054 or a ZIP of
// them) into `MT940`, shows every row with its member and the rule that
// found it, books the marked rows in one run with a protocol, assigns a row
// to a member by hand (the payer's account is remembered) and shows the
// remembered payer accounts. "&Kontrollliste" prints the protocol of the
// last booking run (StatementProtocolPrint).
//
// The expected payments of the reminder and invoice runs are looked up in
// `BAZ` of the data set, or through the source set with
// setExpectedPayments().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "output/ReportRunContext.h"
#include "payments/booking/ExpectedPayments.h"
#include "payments/booking/StatementBooking.h"
#include "payments/booking/StatementImport.h"
#include "payments/booking/StatementRow.h"
#include "payments/dialog/RegisterPaymentDialogs.h"
#include "payments/dialog/StatementCredit.h"

namespace zev::payments {

class StatementBookingDialog : public fw::Dialog {
 public:
  enum Id {
    kFile = 107, kGrid = 1010, kMarked = 1020, kImport = 120, kSelectAll = 108, kBook = 110, kAlsoWithout = 160,
    kDelete = 125, kProtocol = 130, kStop = 151, kClose = 2, kProgress = 102, kInfo = 103,
    kMember = 140, kAssign = 141, kPayers = 145,
  };

  using ExpectedPaymentSource = std::function<booking::ExpectedPaymentLookup(app::MainWindow&)>;
  // Where the dialogs find the expected payments (the table of the reminder runs).
  static void setExpectedPayments(ExpectedPaymentSource source);

  explicit StatementBookingDialog(fw::Application& app, ReportSetup reportSetup = {});
  ~StatementBookingDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onDestroy() override;

  const booking::ImportResult& lastImport() const { return import_; }
  const booking::StatementBookingResult& lastBooking() const { return booking_; }
  // The rows of `MT940` the grid shows (the table is held by this window alone).
  std::vector<booking::StatementRow> statementRows();

 private:
  struct Tables;
  void importFile();
  void selectAll();
  void bookMarked();
  // One unbooked row: booked by the clerk at the member dialog.
  void bookAtMemberDialog(const booking::StatementRow& row);
  void markBookedAtDesk(uint32_t recNo, const std::string& entryKey);
  void deleteMarked();
  void assignMarked();
  void showPayers();
  void showProtocol();
  void running(bool on);
  void progress(int done, int total);
  void showMarked();
  void refreshGrid();
  bool openTables();
  void releaseTables();
  void tell(const std::string& title, const std::string& text);
  booking::ExpectedPaymentLookup expected();

  ReportSetup reportSetup_;  // adjusts the settings of its report runs
  app::MainWindow& zev_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<Tables> t_;
  std::string outdated_;  // why the tables cannot be used (earlier version's structure)
  bool running_ = false, stop_ = false;
  // Tells a handed-over credit whether this window still holds `MT940`.
  std::shared_ptr<StatementBookingDialog*> self_ = std::make_shared<StatementBookingDialog*>(this);
  booking::ImportResult import_;
  booking::StatementBookingResult booking_;
};

}  // namespace zev::payments
