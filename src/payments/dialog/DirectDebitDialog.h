// Window LASTSCHRIFT (template DIALOG_31), "Lastschriften", main-menu
// command 301: the direct-debit run in four pages.
//
//   "Lastschriften"  slot, quarter and year, minimum, due date, extra
//                    remittance lines, file name and version, test run;
//                    "S&tart LS" creates the slot and writes the SEPA files;
//                    "&Bankliste" prints the slot's bank list
//   "Selektion"      single members, or the members a condition selects
//   "Buchen"         books the slot's debits or its returned debits
//                    (treasurer password)
//   "Nichtzahler"    records returned debits of the slot; "&Liste" prints them
//
// The rules are in src/payments/debit; this dialog collects the entries,
// opens the tables, shows progress and messages. While a run or a booking
// goes, the application is locked and "Ab&brechen" stops it after the
// current member.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "payments/debit/DebitBooking.h"
#include "payments/debit/DebitRun.h"
#include "payments/dialog/RunControls.h"
#include "selection/SingleMemberList.h"
#include "payments/sepa/PublicHolidays.h"
#include "selection/SelectionPage.h"

namespace zev::payments {

class DirectDebitDialog : public fw::Dialog {
 public:
  enum Id {
    kPageRun = 1000, kPageSelection = 2000, kPageBooking = 3000, kPageReturned = 4000,
    // "Lastschriften"
    kMandant = 112, kAccount = 1129, kSlot = 1119, kQuarter = 1123, kYear = 1128, kMinimum = 1125, kSplit = 1148,
    kDueDate = 1146, kExtra1 = 1165, kExtra2 = 1166, kOneFile = 1141, kFilePerGroup = 1142, kFileName = 1130,
    kVersion = 1131, kSpecialCosts = 1120, kOption = 1144, kTestRun = 1149, kSelectionActive = 1112,
    kStart = 1150, kStop = 1151, kClose = 1001, kProgress = 1160, kProgressText = 1161,
    kPrinter = 1050, kListFile = 1055, kArchive = 1145, kBankListByAmount = 1170, kBankList = 1152,
    kPreNotification = 1171,
    // "Selektion"
    kSingle = 2032, kByCondition = 2033, kMemberEntry = 2203, kAddMember = 2202, kMemberCount = 2204, kMemberList = 2201,
    kClearMembers = 2205,
    // "Buchen"
    kBookDebits = 3102, kBookReturned = 3103, kBookingDate = 3125, kInstalments = 3127, kYearly = 3128,
    kBook = 3150, kBookStop = 3151, kBookCount = 3161, kLastRun = 3131,
    // "Nichtzahler"
    kReason = 4123, kFeeKind = 4113, kFee = 4115, kReturnedMember = 4117, kStatement = 4119, kBlock = 4105,
    kDelete = 4106, kKeep = 4107, kTakeOver = 4005, kDeleteAll = 4007, kReturnedList = 4201, kNewCount = 4109,
    kPrintReturned = 4006, kAlphabetical = 4110,
  };

  // `configure` adjusts the report-run settings of the lists (tests: the runtime).
  explicit DirectDebitDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure = {});
  ~DirectDebitDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;
  void onFocusChange(int fromId, int toId) override;

  selection::SelectionPage& selection() { return *selection_; }

  bool running() const { return run_.running(); }
  const debit::DebitRunResult& lastRun() const { return lastRun_; }
  const debit::BookingResult& lastBooking() const { return lastBooking_; }
  // The last list started ("&Bankliste", "&Liste"); pid 0 when none.
  const output::ReportRun& lastReport() const { return lastReport_; }

  // The entries of page "Lastschriften" as the run takes them.
  debit::DebitRunRequest request();

 private:
  struct Tables;
  std::unique_ptr<Tables> openTables();
  void startRun();
  void startBooking();
  void takeOverReturned();
  void deleteAllReturned();
  void addSingleMember();
  void showReturnedList();
  void printBankList();
  void printReturnedList();
  void showAccount();
  void chooseMandant();
  void showLastRun();
  bool bouncing(int id);
  void showSelectionActive();
  void message(const std::string& title, const std::string& text);
  // The holidays of the federal state chosen in the association data.
  sepa::HolidayRegion holidayRegion() const;

  app::MainWindow& zev_;
  RunControls run_;
  selection::SingleMemberList members_;
  std::vector<std::string> mandants_;  // the codes of the mandant box ("" with one mandant)
  int mandant_ = 0;                    // the chosen entry
  std::map<int, int64_t> lastClick_;
  debit::DebitRunResult lastRun_;
  debit::BookingResult lastBooking_;
  int newReturned_ = 0;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<selection::SelectionPage> selection_;
  output::ReportRun lastReport_;
};

}  // namespace zev::payments
