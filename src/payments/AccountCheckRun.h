// The account check "Überprüfen von Kontodaten" (window BLZ_PRUEFEN, menu
// 511): every bank record of MITGBANK in member-number order is compared
// with the loaded bank-code directory; BLZCHECK (emptied first) gets a row
// per member whose bank code is unknown, whose BIC is empty or not the
// directory's, or whose account holder has a character the bank refuses
// (KTOINHOKAY "X"). Account numbers that fail their bank's check-digit
// method are named in the end message. "BIC neu" takes BIC and bank name of
// every record whose code is known with another BIC from the directory,
// each under its record lock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "common/BulkRun.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct AccountCheckTables {
  xbase::WorkArea& mitgbank;
  xbase::WorkArea& zevblz;
  xbase::WorkArea& blzcheck;  // opened exclusively
  xbase::WorkArea& mitglied;
};

struct AccountCheckResult {
  uint64_t checked = 0;
  uint64_t rows = 0;                     // rows written to BLZCHECK
  std::vector<std::string> wrongAccount; // "<member>: <message>" for a failed check digit
  bool stopped = false;
  Status error;
};

struct BicUpdateResult {
  common::BulkRunReport run;
  uint64_t changed = 0;
};

class AccountCheckRun {
 public:
  using Progress = std::function<void(uint64_t done, uint64_t total)>;
  using StopRequested = std::function<bool()>;

  static AccountCheckResult run(AccountCheckTables& t, Date today, const Progress& progress = {},
                                const StopRequested& stop = {});
  // "Keine falschen Daten gefunden.", "<n> Fehler (ubk. BLZ/BIC) gefunden.",
  // "Überprüfung abgebrochen." CR LF "<n> ubk. BLZ/BIC gefunden.", then the
  // accounts whose check digit does not fit.
  static std::string endMessage(const AccountCheckResult& r);

  static constexpr const char* kBicQuestion = "BIC Nummern werden an die aktuelle BLZ Tabelle angepasst.";
  static BicUpdateResult updateBics(xbase::WorkArea& mitgbank, xbase::WorkArea& zevblz, const common::BulkRun& run);
  // "<n> BIC Nummern geändert." or "Überprüfung abgebrochen." CR LF "<n> BIC Nummern geändert."
  static std::string bicEndMessage(const BicUpdateResult& r);
};

}  // namespace zev::payments
