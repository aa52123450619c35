// The bank-code directory as the table ZEVBLZ of the data set: loading a new
// Bundesbank file into it with its indexes, and the lookups of the bank
// dialogs. The table keeps every record of the file (several per bank code:
// the bank's own record with Merkmal 1 and its further offices with
// Merkmal 2, which have no BIC). A lookup by bank code takes the bank's own
// record; the browse by town shows offices as well.
//
//   auto dir = BankCodeDirectory::read(platform, file);
//   auto loaded = BankCodeTable::load(env, dataDir / "ZEVBLZ.DBF", *dir);
//   ui.info("Info", BankCodeTable::loadMessage(*loaded));
//
//   auto hit = BankCodeTable::lookup(zevblz, "37040044");
//   switch (hit->kind) { case BankLookup::Kind::Found: hit->bank.bic ... }
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "payments/BankCodeDirectory.h"
#include "xbase/Environment.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct BankCodeLoad {
  uint64_t banks = 0;     // bank codes (Merkmal 1)
  uint64_t branches = 0;  // further offices (Merkmal 2)
};

// The answer to a bank code typed in a bank dialog.
struct BankLookup {
  enum class Kind {
    Unknown,    // "BLZ ><code>< nicht bekannt."
    Successor,  // marked for deletion with a successor: ask the question, then look up `successor`
    NoBic,      // "BLZ ><code>< nicht mehr gültig, keine BIC."
    Found,
  };
  Kind kind = Kind::Unknown;
  BankCodeRecord bank;    // the bank's own record (not for Unknown)
  std::string successor;  // Successor only
  // The text to show: the message, or for Successor the Yes/No question
  // "BLZ zur Löschung vorgemerkt!" CR LF "Neue BLZ ist: <successor>, verwenden?".
  std::string message;
};

class BankCodeTable {
 public:
  // Replaces the contents of ZEVBLZ by the directory: the new table and
  // its indexes (the tags of the present table, IBLZ and IORTBLZ when it
  // has none) are written beside it and swapped in at once, so that a
  // broken load leaves the old directory whole. The table must not be open
  // anywhere else ("Datenbank ist von einem anderen Anwender/Dialog
  // gesperrt." otherwise). Progress counts the records written.
  static Result<BankCodeLoad> load(xbase::Environment& env, const std::filesystem::path& zevblz,
                                   const BankCodeDirectory& directory,
                                   const std::function<void(uint64_t done, uint64_t total)>& progress = {});
  // "Neue ZEVBLZ.dbf erstellt." CR LF "<n> Bankleitzahlen, <m> Filialen."
  static std::string loadMessage(const BankCodeLoad& load);

  // The bank's own record of a bank code (IBLZ); nullopt when the code is
  // not in the table. The order and record of the area are restored.
  static Result<std::optional<BankCodeRecord>> find(xbase::WorkArea& zevblz, std::string_view blz);
  // The lookup of a bank dialog (see BankLookup).
  static Result<BankLookup> lookup(xbase::WorkArea& zevblz, std::string_view blz);
  // Every record of a town (IORTBLZ), offices included, in the order's
  // sequence; empty when none ("Keine BLZ zum Ort <town> vorhanden." is
  // NoneForTown).
  static Result<std::vector<BankCodeRecord>> forTown(xbase::WorkArea& zevblz, std::string_view ort);
  static std::string noneForTown(std::string_view ort);

  // The record the area stands on.
  static Result<BankCodeRecord> read(const xbase::WorkArea& zevblz);
};

}  // namespace zev::payments
