// The association's own bank accounts VKONTEN (window TAB_VKONTO
// "Vereinskonto", the list of table view 17 "VKTO"): one row per
// association number, mandant and purpose TYP (two letters and a digit,
// "BZ1"). The transfer booking accepts only bank files of an account of
// purpose "BZ"; letters print the accounts of a purpose (GETBANKDATEN).
//
//   auto bank = AssociationAccounts::lookupBank(zevblz, "37040044", "532013000");
//   auto rows = AssociationAccounts::forPurpose(vkonten, "01", "", "BZ");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct AssociationAccount {
  std::string zevnr, mdt, typ, ktonr, blz, bankname, iban, bic;

  static Result<AssociationAccount> read(const xbase::WorkArea& vkonten);
  Status writeTo(xbase::WorkArea& vkonten) const;
};

// What leaving the bank-code field (1105) fills in.
struct AccountBank {
  bool known = false;
  std::string message;   // unknown: "<blz>: BLZ ist unbekannt." (IBAN and BIC are blanked)
  std::string bankname;  // 1106
  std::string iban;      // 1107, in groups of four; empty when the account cannot form one
  std::string bic;       // 1108
};

class AssociationAccounts {
 public:
  static Result<AccountBank> lookupBank(xbase::WorkArea& zevblz, std::string_view blz, std::string_view konto);

  // The checks and rewriting on save: "BLZ fehlt", "Kontonummer fehlt";
  // the account number becomes its value with 11 digits ("1234567" ->
  // "00001234567"); the IBAN is formed anew from account and bank code.
  // A bank code or account that cannot form an IBAN is refused with the
  // IBAN rule's message.
  static Result<AssociationAccount> prepareSave(AssociationAccount account);

  // Routine GETBANKDATEN: the accounts of the association number and
  // mandant whose TYP begins with the purpose, in table order (IVKONTEN).
  static Result<std::vector<AssociationAccount>> forPurpose(xbase::WorkArea& vkonten, std::string_view zevnr,
                                                            std::string_view mdt, std::string_view purpose);
  // Five values per account (bank name, BLZ, KTONR, IBANNR, BIC), or the
  // single value "???" when there is none.
  static std::vector<std::string> bankDataList(const std::vector<AssociationAccount>& accounts);
  // "Bankdaten für Kontoart <purpose> für <association name>" CR LF "nicht gespeichert !"
  static std::string missingNotice(std::string_view purpose, std::string_view associationName);

  // Whether a bank code and account number belong to an account of
  // purpose "BZ" (account numbers compared by value).
  static Result<bool> isTransferAccount(xbase::WorkArea& vkonten, std::string_view zevnr, std::string_view mdt,
                                        std::string_view blz, std::string_view konto);
};

}  // namespace zev::payments
