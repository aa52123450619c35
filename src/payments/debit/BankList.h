// The bank list of a debit slot ("&Bankliste", report LS_BANKL.RRW): one
// line per control row of mandant + slot with the member's name, the
// account as debited and the amounts, ordered by amount or by name, and
// the work table BANKLI the layout prints.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Money.h"
#include "base/Status.h"
#include "data/DataSession.h"
#include "payments/debit/DebitTables.h"
#include "xbase/FieldDef.h"

namespace zev::payments::debit {

struct BankListLine {
  std::string name;      // NAM01: name + ", " + first name
  std::string memberNumber;
  std::string ktonr, blz, iban, holder;
  std::string invoices;  // RENR: the invoice numbers, one blank between
  Money debit;           // SUMMELS: everything but the premiums, with invoices and their dunning fees
  Money premiums;        // SUMMERSV
  Date created;
};

enum class BankListOrder { ByName, ByAmount };

class BankList {
 public:
  // The lines of the slot's control rows; `stop` (may be empty) ends the
  // reading early, which the caller reports as "Bankliste abgebrochen !".
  static Result<std::vector<BankListLine>> lines(DebitTables& tables, const std::string& mandant,
                                                 const std::string& slot, BankListOrder order,
                                                 const std::function<bool()>& stop = {});

  // The fields of BANKLI.
  static std::vector<xbase::FieldDef> fields();

  // Creates the work table anew and writes the lines in their order;
  // `keyVerein` is association + mandant (KEYVEREIN), the account key adds
  // "LS". The error names the table when it cannot be made.
  static Status write(data::DataSession& session, const std::filesystem::path& table,
                      const std::vector<BankListLine>& lines, const std::string& keyVerein,
                      const std::function<void()>& idle = {});
};

}  // namespace zev::payments::debit
