// The tables of the direct-debit run opened from a data-set folder, for
// callers outside the program's window (the test run of zevdb, benchmarks):
// the nine tables of DebitTables and the association master ZEVSTAM1 with
// the settings the run reads from it.
#pragma once

#include <filesystem>

#include "base/Status.h"
#include "data/AssociationVariant.h"
#include "payments/debit/DebitTables.h"
#include "payments/sepa/PublicHolidays.h"
#include "xbase/Environment.h"

namespace zev::payments::debit {

// What the run takes from the association master.
struct AssociationDebitSettings {
  data::AssociationVariant variant;
  int accountingYear = 0;           // JH1
  bool spreadRateOverFees = false;  // UPD20 "N"
  sepa::HolidayRegion region = sepa::HolidayRegion::BadenWuerttemberg;  // RESOURCE
};

class DebitDataSet {
 public:
  // Opens the tables (shared) in the environment, which keeps them.
  static Result<DebitDataSet> open(xbase::Environment& env, const std::filesystem::path& dir);

  DebitTables tables() const {
    return {*mitglied, *mitgbank, *rechtsch, *journal, *lscontrl, *nonzahl, *zevsepa, *zevstam2, *bankold};
  }
  Result<AssociationDebitSettings> settings() const;

  xbase::WorkArea *mitglied = nullptr, *mitgbank = nullptr, *rechtsch = nullptr, *journal = nullptr,
                  *lscontrl = nullptr, *nonzahl = nullptr, *zevsepa = nullptr, *zevstam2 = nullptr,
                  *bankold = nullptr, *zevstam1 = nullptr;
};

}  // namespace zev::payments::debit
