#include "app/FunctionTable.h"

#include <algorithm>

#include "common/Commands.h"

namespace zev::app {

const std::vector<FunctionSpec>& FunctionTable::all() {
  static const std::vector<FunctionSpec> t = {
      {cmd::kMemberMaster, 0, "DIALOG_11", "DIALOG_11"},
      {cmd::kSecondPerson, 4, "DIALOG_12", "DIALOG_12", true},
      {cmd::kDebitAccounts, 5, "DIALOG_13", "DIALOG_13", true},
      {cmd::kLegalInsurance, 6, "DIALOG_14", "DIALOG_14", true},
      {cmd::kAdviceRegister, 7, "DIALOG_15", "DIALOG_15", true},
      {cmd::kMemberNotes, 8, "DIALOG_16", "DIALOG_16", true},
      {cmd::kLandlords, 9, "DIALOG_17", "DIALOG_17", true},
      {cmd::kCourtOrders, 10, "MAHNBESCHEID", "DIALOG_18", true},
      {cmd::kAssociationData, 11, "VEREINSSTAMM", "DIALOG_19"},
      {cmd::kDirectDebits, 14, "LASTSCHRIFT", "DIALOG_31"},
      {cmd::kDunning, 15, "MAHNUNG", "DIALOG_41"},
      {cmd::kServiceInvoices, 30, "WSRECHNUNG", "DIALOG_RECHNUNG"},
      {cmd::kReorganisation, 23, "INDEX_REORG", "DIALOG_INDEX"},
      {cmd::kPasswords, 3, "P_VERWALTUNG", "PASSWORTVERWALTUNG"},
      {cmd::kYearEnd, 21, "JAHRESWECHSEL", "DIALOG_57"},
      {cmd::kPins, 31, "PIN_DATA", "DIALOG_PIN"},
      {cmd::kReplaceData, 32, "DATA_CHANGE", "DATACHANGE_M11"},
      {cmd::kFreeNumbers, 33, "FREE_NUMBER", "DIALOG_FREE_NUMBER"},
      {cmd::kCheckAccounts, 33, "BLZ_PRUEFEN", "CHECK_BLZ"},
      {cmd::kBankCodeExchange, 33, "BLZ_EXPORT_IMPORT", "BLZ_EXP_IMP"},
      {cmd::kAddressImport, 34, "ADRESS_IMPORT", "M11_DP_ADRESSE"},
      {cmd::kEmaImport, 35, "GETEMA_DATEN", "M11_EMADATEN"},
      {cmd::kBerlinDistricts, 33, "BEZIRKSDATEN_BERLIN", "DIALOG_BEZIRKE"},
      {cmd::kMailing, 41, "MAILING", "EMAIL_VERSAND"},
      {cmd::kDuesUpdate, 44, "UPDATE_BEITRAG", "DIALOG_BTRG_UPDATE"},
      {cmd::kPartnerImport, 34, "PARTNER_IMPORT", "M11_BAYERN"},
      {cmd::kLetters, 16, "BRIEF", "DIALOG_61"},
      {cmd::kPostalDispatch, 17, "POSTVERSAND", "DIALOG_62"},
      {cmd::kMemberLists, 18, "MITGLIEDSLISTE", "DIALOG_63"},
      {cmd::kDataExport, 19, "DATENEXPORT", "DIALOG_64"},
      {cmd::kStatistics, 20, "STATISTIK", "DIALOG_65"},
      {cmd::kHistory, 36, "HISTORY_DATA", "DIALOG_66"},
      {cmd::kMissedAppointments, 50, "MISSED_TERMIN", "DIALOG_67"},
      {cmd::kInfo, 12, "ZEV_INFO", "ZEV_INFO"},
      {cmd::kSystemInfo, 13, "SYSINFODLG", "SYSINFO"},
      {cmd::kExternalImport, 24, "BILDE_FROM_EXTERN", "IMPORT_DATEN"},
      {cmd::kKeyCombinations, 12, "SHORT_CUTS", "SHORT_CUTS"},
      {cmd::kScanning, 23, "SCAN_PARAMETER", "DIALOG_SCANNEN"},
      {cmd::kBookStatement, 40, "MT940_BUCHEN", "BUCHEN_MT940"},
      // Reached from hot keys and other dialogs, not from the menu.
      {cmd::kResubmissions, 48, "SHOW_WIEDERVORLAGEN", "SHOW_WVORLAGE"},
  };
  return t;
}

const FunctionSpec* FunctionTable::find(int command) {
  const auto& t = all();
  auto it = std::find_if(t.begin(), t.end(), [command](const FunctionSpec& f) { return f.command == command; });
  return it == t.end() ? nullptr : &*it;
}

bool FunctionTable::isService(int command) {
  switch (command) {
    case 199: case 501: case 502: case 519: case 705: case 901: case 902:
      return true;
    default:
      return false;
  }
}

}  // namespace zev::app
