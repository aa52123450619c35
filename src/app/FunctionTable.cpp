#include "app/FunctionTable.h"

#include <algorithm>

namespace zev::app {

const std::vector<FunctionSpec>& FunctionTable::all() {
  static const std::vector<FunctionSpec> t = {
      {101, 0, "DIALOG_11", "DIALOG_11"},
      {102, 4, "DIALOG_12", "DIALOG_12", true},
      {103, 5, "DIALOG_13", "DIALOG_13", true},
      {104, 6, "DIALOG_14", "DIALOG_14", true},
      {105, 7, "DIALOG_15", "DIALOG_15", true},
      {106, 8, "DIALOG_16", "DIALOG_16", true},
      {107, 9, "DIALOG_17", "DIALOG_17", true},
      {108, 10, "MAHNBESCHEID", "DIALOG_18", true},
      {109, 11, "VEREINSSTAMM", "DIALOG_19"},
      {301, 14, "LASTSCHRIFT", "DIALOG_31"},
      {302, 15, "MAHNUNG", "DIALOG_41"},
      {303, 30, "WSRECHNUNG", "DIALOG_RECHNUNG"},
      {503, 23, "INDEX_REORG", "DIALOG_INDEX"},
      {505, 3, "P_VERWALTUNG", "PASSWORTVERWALTUNG"},
      {507, 21, "JAHRESWECHSEL", "DIALOG_57"},
      {508, 31, "PIN_DATA", "DIALOG_PIN"},
      {509, 32, "DATA_CHANGE", "DATACHANGE_M11"},
      {510, 33, "FREE_NUMBER", "DIALOG_FREE_NUMBER"},
      {511, 33, "BLZ_PRUEFEN", "CHECK_BLZ"},
      {512, 33, "BLZ_EXPORT_IMPORT", "BLZ_EXP_IMP"},
      {513, 34, "ADRESS_IMPORT", "M11_DP_ADRESSE"},
      {514, 35, "GETEMA_DATEN", "M11_EMADATEN"},
      {515, 33, "BEZIRKSDATEN_BERLIN", "DIALOG_BEZIRKE"},
      {516, 41, "MAILING", "EMAIL_VERSAND"},
      {517, 44, "UPDATE_BEITRAG", "DIALOG_BTRG_UPDATE"},
      {518, 34, "PARTNER_IMPORT", "M11_BAYERN"},
      {601, 16, "BRIEF", "DIALOG_61"},
      {602, 17, "POSTVERSAND", "DIALOG_62"},
      {603, 18, "MITGLIEDSLISTE", "DIALOG_63"},
      {604, 19, "DATENEXPORT", "DIALOG_64"},
      {605, 20, "STATISTIK", "DIALOG_65"},
      {606, 36, "HISTORY_DATA", "DIALOG_66"},
      {608, 50, "MISSED_TERMIN", "DIALOG_67"},
      {702, 12, "ZEV_INFO", "ZEV_INFO"},
      {703, 13, "SYSINFODLG", "SYSINFO"},
      {706, 24, "BILDE_FROM_EXTERN", "IMPORT_DATEN"},
      {708, 12, "SHORT_CUTS", "SHORT_CUTS"},
      {903, 23, "SCAN_PARAMETER", "DIALOG_SCANNEN"},
      {904, 40, "MT940_BUCHEN", "BUCHEN_MT940"},
      // Reached from hot keys and other dialogs, not from the menu.
      {-48, 48, "SHOW_WIEDERVORLAGEN", "SHOW_WVORLAGE"},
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
