// The list of returned debits ("&Liste" on page "Nichtzahler", report
// LS_NONZL.RRW): the mandant's `NONZAHL` rows with the member's name, the
// account holder, the fee, the state of the bank record and the account
// action, by member number or alphabetically, in the work table the
// layout prints.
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

struct ReturnedDebitLine {
  std::string memberNumber, name, holder;
  std::string slot, statement, reason;
  char feeKind = ' ';
  Money fee;
  std::string state;   // "gebucht", "Rück-LS", "gelöscht", "gültig", "?" from KZLS of the bank record
  std::string action;  // "sperren", "löschen", "bleibt aktiv", "?"
};

class ReturnedDebitList {
 public:
  static Result<std::vector<ReturnedDebitLine>> lines(DebitTables& tables, const std::string& mandant,
                                                      bool alphabetical);
  // The words of the list for a bank record's KZLS ("" when the member has
  // no bank record any more) and for an account action.
  static std::string stateWord(bool hasBankRecord, const std::string& kzls);
  static std::string actionWord(const std::string& lsdel);

  static std::vector<xbase::FieldDef> fields();
  static Status write(data::DataSession& session, const std::filesystem::path& table,
                      const std::vector<ReturnedDebitLine>& lines, const std::function<void()>& idle = {});
};

}  // namespace zev::payments::debit
