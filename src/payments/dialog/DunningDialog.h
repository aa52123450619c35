// Window MAHNUNG (template DIALOG_41), "Mahnungen & Rechnungen", main-menu
// command 302: reminder and dues-invoice runs in four pages.
//
//   "Auswahl"      run code, month and year, fee, minimum, the options;
//                  "&Mahnungslauf" makes the run (or the summary)
//   "Selektion"    single members, or the members a condition selects,
//                  instead of all
//   "Drucken"      the letters (text block, print date, one PDF per member,
//                  a history entry per letter) and the control list of the run
//   "BZÜ Buchen"   books the payment-slip transfers of DTAUS files
//                  (treasurer password)
//
// The rules are in src/payments/dunning; this dialog collects the entries,
// opens the tables, shows progress and messages. While a run goes, the
// application is locked and "Ab&brechen" stops it after the current member.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "payments/dunning/DunningRun.h"
#include "payments/dunning/TransferBooking.h"
#include "payments/dialog/RunControls.h"
#include "selection/SingleMemberList.h"
#include "selection/SelectionPage.h"

namespace zev::payments {

class DunningDialog : public fw::Dialog {
 public:
  enum Id {
    kPageRun = 1000, kPageSelection = 2000, kPagePrint = 3000, kPageTransfers = 4000,
    // "Auswahl"
    kMandant = 112, kDebitMembers = 1021, kInstalments = 1022, kUndeliverable = 1031, kSpecialCosts = 1023,
    kFees = 1024, kDuesAndPremiums = 1030, kRemember = 1045, kOwnMandant = 1046, kDryRun = 1053, kSummary = 1052,
    kMonth = 1035, kYear = 1036, kRunCode = 1034, kFee = 1038, kMinimum = 1041, kSince = 1044, kStart = 1150, kStop = 1151,
    kCount = 1161, kProgress = 1160, kClose = 1001,
    // "Selektion"
    kSingle = 2032, kByCondition = 2034, kMemberEntry = 2203, kAddMember = 2202, kMemberCount = 2204, kMemberList = 2201,
    kClearMembers = 2205,
    // "Drucken"
    kTextBlock = 3036, kFirstLine = 3038, kMargin = 3044, kSlipShift = 3047, kPrintDate = 3040, kPdfPerMember = 3095,
    kPdfFolder = 3045, kSecondPerson = 3041, kHistory = 3080, kHistoryId = 3085, kHistoryRemark = 3086,
    kArchive = 3115, kOrderNumber = 3020, kOrderName = 3021, kOrderStreet = 3022, kOrderPostcode = 3023,
    kLetters = 3150, kControlList = 3152, kPrintStop = 3151,
    kPrintCount = 3161,
    // "BZÜ Buchen"
    kDoubles = 4040, kOnlyKey67 = 4043, kChangedAmounts = 4045, kFiles = 4035, kRoute = 4038, kBookingDate = 4039,
    kBook = 4150, kBookStop = 4151, kProtocol = 4201,
  };

  // `configure` may adjust the report runs' settings (tests: the runtime).
  explicit DunningDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure = {});
  ~DunningDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

  selection::SelectionPage& selection() { return *selection_; }

  bool running() const { return run_.running(); }
  const dunning::DunningRunResult& lastRun() const { return lastRun_; }
  const dunning::TransferBookingResult& lastBooking() const { return lastBooking_; }
  // What the last "&Formular" or "&Kontrollliste" handed to the report runtime.
  const output::ReportRun& lastReport() const { return lastReport_; }
  const std::vector<std::filesystem::path>& lastPdfs() const { return lastPdfs_; }
  const std::filesystem::path& letterTable() const { return letterTable_; }
  // History entries the last "&Formular" wrote.
  size_t lastHistoryEntries() const { return lastHistoryEntries_; }

  // The entries of page "Auswahl" as the run takes them.
  dunning::DunningRequest request();
  // The entries of page "BZÜ Buchen" as the booking takes them.
  dunning::TransferBookingRequest bookingRequest();

 private:
  struct Tables;
  std::unique_ptr<Tables> openTables();
  // "Mitglieder lt. Selektion": the condition checked and compiled into the
  // request; false when it is faulty (the clerk was told).
  bool chooseByCondition(dunning::DunningRequest& r, std::unique_ptr<selection::MemberSelection>& chosen);
  // "Beträge nur mahnen ab" empty or a date; otherwise the clerk is told.
  bool sinceDateValid();
  void startRun();
  void startSummary();
  void startBooking();
  void printLetters(bool controlList);
  // Where a report goes: the preview, or the file of "Ordner / Datei" (a
  // PDF, or an export by the file's ending); nullopt when the file is
  // refused (the clerk was told).
  std::optional<output::FieldValues> outputValues();
  void message(const std::string& title, const std::string& text);

  app::MainWindow& zev_;
  RunControls run_;
  selection::SingleMemberList members_;
  std::unique_ptr<selection::SelectionPage> selection_;
  std::string runCondition_;  // the condition of the last run (the control list's memo)
  dunning::DunningRunResult lastRun_;
  dunning::TransferBookingResult lastBooking_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  output::ReportRun lastReport_;
  std::vector<std::filesystem::path> lastPdfs_;
  std::filesystem::path letterTable_;
  size_t lastHistoryEntries_ = 0;
};

}  // namespace zev::payments
