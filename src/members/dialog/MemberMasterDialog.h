// Window DIALOG_11, the member master dialog "Mitgliedsstamm": the clerk's main working window
// over the member table. A search line (edit 201 with the picture of the
// chosen order, combo box 202 with the eight orders) above four pages:
// 1000 the member's data, 2000 the member list, 3000 notes, 4000 payments
// taken at the counter. The framework handles the modes, locks and record
// commands; the dialog adds the number proposal, the checks and questions
// of saving, the dues of a new member, the credit when a membership ends,
// the delete cascade and the bookings.
//
// One instance only: the main window keeps it in oAdr (command 101). While
// it is open the member functions of the menu (102-112) and of the tool
// bar (2-12) are enabled.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ShellWindowInfo.h"
#include "base/Money.h"
#include "common/AppFacts.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/CounterBooking.h"
#include "payments/dialog/StatementCredit.h"
#include "members/MemberDues.h"
#include "members/RecentMembers.h"
#include "members/MemberDuesBooking.h"
#include "members/MemberSaveCheck.h"
#include "members/MembershipEnd.h"
#include "members/MemberSettings.h"
#include "members/MemberTables.h"

namespace zev::members {

class MemberMasterDialog : public fw::TabDialog, public app::ShellWindowInfo, public payments::StatementCreditDesk {
 public:
  // Control ids.
  enum Id {
    kSearch = 201, kOrder = 202,
    kPageData = 1000, kPageList = 2000, kPageNotes = 3000, kPageBooking = 4000,
    // Page 1000.
    kMitgnr = 1061, kStaat = 1089, kStaatText = 1107, kAnredkz = 1064, kAnredeText = 1050, kTitel = 1065,
    kVname = 1066, kName = 1067, kBeruf = 1090, kBerufText = 1108, kGebdat = 1068, kStrasse = 1069,
    kZuadresse = 1070, kPlz = 1071, kOrt = 1072, kAlort = 1129, kTelef = 1073, kEmail = 1180, kAufndat = 1074,
    kBtgab = 1075, kEndem = 1076, kKuedat = 1077, kKuedatok = 1078, kRbr = 1134, kKzrate = 1079, kUv = 1110,
    kAufnahme = 1080, kKzbfrei = 1083, kMb = 1091, kLasts = 1092, kRechts = 1093, kPers2 = 1094, kVerweisJa = 1095,
    kVermtrnr = 1096, kPin = 1097, kAnzetk = 1082, kBeitart = 1084, kAltNeu = 1038, kKznadel = 1085,
    kKznadelText = 1040, kSonder1 = 1086, kSonderCaption = 1133, kHochzeitCaption = 1041, kZahlweise = 1150,
    kS04 = 1195, kS01 = 1196, kS02 = 1197, kS03 = 1198, kFlagsCaption = 1153, kMonatrz = 1152, kS05 = 1081,
    kZahlrate = 1151, kRmonat = 1142, kAktenz = 1046, kAktenzCaption = 1042, kRsvState = 1047, kLeinza = 1048,
    kSummeOp = 1049, kObtrg = 1051, kObtrg1 = 1052, kObtrg2 = 1053, kObtrg3 = 1054, kOaufng = 1055,
    kOmahng = 1056, kOnachg1 = 1057, kOnachg2 = 1058, kObtrgnext = 1059, kOallg = 1060, kOprm = 1112,
    kOrechnung = 1128, kVerweis = 1132, kStamp = 1030, kSchuldner = 1210, kJh4 = 1025, kJh3 = 1026,
    kJh2 = 1027, kJh1 = 1028, kJh0 = 1029,
    // Houses and flats the new member brings in (where the association counts them).
    kHaeuser = 1202, kWohnungen = 1203,
    // Page 2000, 3000, 4000.
    kList = 2001,
    kNotiz = 3001, kNotizTitle = 3004, kNotizLine = 3006, kNotizCol = 3008, kAnredeform = 3015, kPostf = 3033,
    kPostfText = 3034,
    kZahlweg = 4025, kZahlwegText = 4014, kBudat = 4026, kBookHeader = 4016, kBookEnd = 4017, kBookMonatrz = 4074,
    kRest = 4023, kAmount1 = 4051, kText1 = 4101, kOpen1 = 4081,
    // Buttons of the dialog itself.
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
    // Commands.
    kCmdBack = 1200, kCmdTelefon = 1125, kCmdStaat = 1188, kCmdAnrede = 1123, kCmdBeruf = 1099, kCmdInfo = 1098,
    kCmdRbr = 1135, kCmdPlz = 1122, kCmdStrasse = 1140, kCmdKlasse = 1100, kCmdVermieter = 1124,
    kCmdAnlageMvw = 3003, kCmdAnlageRbr = 3012, kCmdTermin = 3010, kCmdHistorie = 3020, kCmdFormulare = 3025,
    kCmdVersand = 3031, kCmdZahlwege = 4011, kCmdDuesClass = 104, kCmdBuchtexte = 4009, kCmdJournal = 299, kCmdSplit = 4030,
    kCmdEvent = 115, kCmdCancelReason = 117, kCmdRecommendation = 118, kCmdOpenAmounts = 108,
    // The view of the member's history.
    kMemberHistoryView = 43,
  };
  // The commands of the member functions that open dialogs of their own
  // (ids of the dialog's menu).
  static const std::vector<int>& functionCommands();

  // The application object is the main window MainWindow.
  explicit MemberMasterDialog(fw::Application& app);
  ~MemberMasterDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  std::optional<int64_t> handleMessage(int msg, int64_t wParam, int64_t lParam) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;
  void onTimer(int id) override;
  void onFocusChange(int fromId, int toId) override;
  void onKeyRefused(int id, const fw::KeyStroke& key) override;
  bool acceptsTypedEntry(int id) override;

  // ShellWindowInfo
  int tableOrder() const override { return nIndOrder; }
  bool recordUnderList() const override;

  // --- State the tests and the window look at -----------------------------------
  fw::NetTableSource& members() { return *members_; }
  const RecentMembers& recent() const { return recent_; }
  // The booking page's entries.
  CounterBooking::Input bookingInput() const;
  // The order of the search line (1..8).
  int searchOrder() const { return nIndOrder; }
  // Runs the search of the search line at once (as after the pause).
  void seekNow();
  // A bank statement's credit booked here: the member shown, the booking
  // page in edit mode (password 2), route, date and amount entered (the
  // open premium first). `booked` runs once the clerk has saved the
  // booking; cancelling drops it. An error when the member is not there or
  // this dialog is being changed.
  Status bookStatementCredit(const payments::StatementCredit& credit, std::function<void()> booked) override;
  // The clock of the five-second guard of the booking page (milliseconds).
  int64_t lastBookingMillis() const { return lastBooking_; }

 private:
  app::MainWindow& zev() { return zev_; }
  data::AppData& data() { return zev_.data(); }
  common::AppFacts facts();
  xbase::WorkArea* area() const { return members_->area(); }

  // Reading the record.
  std::string field(const char* name) const;
  Money money(const char* name) const;
  Date date(const char* name) const;
  bool logical(const char* name) const;
  std::string tableText(const std::string& typ, const std::string& key);
  bool insuranceOf(const std::string& mitgnr);
  bool premiumsBookable();
  void readAmounts();
  void beforeScatter() override;
  void colourMarking();
  // Texts of the display controls.
  std::string feeClassMarkerText() const;
  std::string insuranceState();
  Date insuranceEnd();
  int consultationCount();
  std::string separateAddressText();
  std::string bookingHeader();
  // Open amount of a booking row (aWerte) and the remaining sum.
  Money amountOfRow(int row) const;
  Money restSum() const;

  // Search line and orders.
  void setSearchOrder(int order, bool fromList);
  void seek(const std::string& text);
  void showSearchKey();

  // New member, checks and dues.
  void proposeNumber();
  void proposeDuesStart();
  void lookupTown();
  bool checkMemberData();
  // Letters the tables' code page lacks: replaced with the clerk's consent,
  // a character without a replacement refused.
  bool textsFitTheTables();
  // An entry of a date that is no date: told at the field, the save stops.
  bool datesAreDates();
  // The control of a field a save check points to.
  static int checkControl(MemberSaveCheck::Field f);
  // The empty class of a new member from the counts of houses and flats.
  bool classFromObjectCounts();
  // The record being saved is still the one shown (where the association checks it).
  bool recordConsistent();
  bool computeNewDues();
  // The free-amount class "X ": the amount dialog, before a new member is
  // saved (`forSave`) or for a change of the amount of a member.
  bool isClassX();
  void openClassX(bool forSave);
  void classXGiven(Money amount, bool forSave);
  bool endOfMembershipCredit();
  // Clearing the end date: the year's dues again (not debited yet) or the
  // end's credit taken back (debited already).
  bool reactivation(const std::string& nr, const std::string& klasse);
  void applyReactivation();
  MemberDuesBooking duesBooking();
  MembershipEnd::Member endEntries();
  void saveNewMoney();
  Status writeDerivedFields(int64_t record);
  void changeAddressElsewhere();
  bool stayInEdit(int focusId);

  // Booking page.
  bool saveJournal();
  void updateRest();

  // Delete.
  bool deleteRelations();

  // Commands.
  void enableMemberFunctions(bool on);
  bool needRightAndPassword(int level, const std::string& title);
  void stepBack();
  // Command 104: the class change; command 4030: the split booking.
  void openClassChange();
  void openSplitBooking();
  // Command 108: the open amounts set by hand (OBG_M11).
  void openOpenAmounts();
  // After a save: the legal-protection dialog on the member (new or edit).
  void openInsuranceFollowUp();
  // Command 1124: the landlords' view for the member's landlord number.
  void openLandlordLookup();
  void openHistoryEntry(int command);
  void openHistoryList();
  // The member's other records (MemberRecordCommands.cpp): true when `id` was one of them.
  bool openMemberRecords(int id);
  // A table view to pick a code for control `target` (the view in slot 1).
  void openLookup(int type, const std::string& filter, int target, const char* keyField);
  void post(int code);

  app::MainWindow& zev_;
  std::unique_ptr<fw::NetTableSource> members_;
  data::SharedTable::Ptr journal_, plz_, extraadr_;
  // Settings of ZEVSTAM1 the dialog reads.
  MemberSettings settings_;
  // Settings of the booking page.
  struct Settings {
    bool clearDunning = false, nextYearRows = false, ownTexts = false;
    bool secondRespondent = false;  // UPD15
    int prefixLength = 1;
  } set_;
  std::unique_ptr<MemberTables> tables_;
  int nShowBeratung = 0;

  // State of a save.
  bool lNeuMitgl = false;
  bool lAufnahme = true;
  int nAufNext = 0;
  bool lUpdRSV = false;
  bool lNeuAdresse = false, lNeuName = false;
  MemberDues::NewMember dues_;
  // Objects of the new member to record after saving (houses and flats).
  int nObjekteNeu = 0;
  // Record and member number shown when the edit began.
  struct {
    int64_t record = 0;
    std::string mitgnr;
  } aMerk;
  // The yearly amount entered in the class-X dialog, written with the save.
  std::optional<Money> classX_;
  // The save goes on after the class-X dialog: its checks were passed.
  bool resumeSave_ = false;
  fw::HWND classXDlg_ = fw::kNoWindow;
  Date oldEnd_, oldBtgab_;
  bool oldExempt_ = false;
  std::string oldStreet_, oldPlz_, oldOrt_, oldName_, oldVname_;
  std::vector<MemberDues::CreditRow> credit_;
  std::optional<MemberDuesBooking::Reactivation> reactivation_;
  std::array<Money, 23> aWerte{};
  std::array<std::string, CounterBooking::kRows> aText;
  std::string cZahlweg = "G";
  Date dBudatum;
  int64_t lastBooking_ = -100000;
  bool bookingEdit_ = false;
  // The statement credit being booked on the booking page.
  std::function<void()> statementBooked_;
  RecentMembers recent_;
  int64_t shownCount_ = 0;  // the order in which members were shown
  int searchOrderShown_ = 0;
};

}  // namespace zev::members
