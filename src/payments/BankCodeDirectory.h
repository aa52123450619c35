// The bank-code file of the Deutsche Bundesbank read into memory: one fixed
// width record of 168 characters per line (ISO-8859-1, CR LF), 13 fields;
// older files carry a 14th field (the IBAN rule, 6 digits) that is ignored.
// Texts are kept as UTF-8, trimmed.
//
//   auto dir = BankCodeDirectory::read(platform, "blz_20250915.txt");
//   if (!dir) ...dir.status().message()...     // "<file>, Zeile 17: ..."
//   const BankCodeRecord* bank = dir->find("37040044");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::payments {

struct BankCodeRecord {
  std::string blz;          // Bankleitzahl, 8 digits
  char merkmal = '1';       // '1' the institution that owns the code, '2' a further office
  std::string name;         // Bezeichnung (58)
  std::string plz;          // 5
  std::string ort;          // 35
  std::string kurz;         // Kurzbezeichnung (27)
  std::string pan;          // 5, may be blank
  std::string bic;          // 11, may be blank
  std::string pruefMethode; // check-digit method of the account number, 2 characters
  std::string satzNr;       // record number, 6 digits
  char aenderung = 'U';     // A added, D deleted, U unchanged, M modified
  char loeschung = '0';     // '1': the code is going to be deleted
  std::string nachfolger;   // successor code, "00000000" when none

  bool leading() const { return merkmal == '1'; }
  bool markedForDeletion() const { return loeschung == '1'; }
  bool hasSuccessor() const { return !nachfolger.empty() && nachfolger != "00000000"; }
};

class BankCodeDirectory {
 public:
  static constexpr size_t kRecordLength = 168;
  static constexpr size_t kOldRecordLength = 174;

  // Reads and parses a file; a missing or faulty file gives a German message
  // naming the file (and the line).
  static Result<BankCodeDirectory> read(Platform& platform, const std::filesystem::path& file);
  // Parses the bytes of a file; `source` names it in messages.
  static Result<BankCodeDirectory> parse(std::string_view bytes, const std::string& source);

  const std::vector<BankCodeRecord>& records() const { return records_; }
  size_t size() const { return records_.size(); }
  // Bank codes (records with Merkmal 1) and further offices (Merkmal 2).
  size_t bankCount() const { return leading_.size(); }
  size_t branchCount() const { return records_.size() - leading_.size(); }
  // The leading record of a bank code (Merkmal 1), nullptr when the code is
  // not in the file.
  const BankCodeRecord* find(std::string_view blz) const;
  // Leading records of codes a debit can go to today: with a BIC, neither
  // deleted in this release nor marked for deletion, in file order.
  std::vector<const BankCodeRecord*> debitBanks() const;

 private:
  std::vector<BankCodeRecord> records_;
  std::unordered_map<std::string, size_t> leading_;
};

}  // namespace zev::payments
