// The checks of saving a member bank record (window DIALOG_13, "Kontodaten
// Lastschrift"), in the clerk's order: each failing check names the field
// and its message and the record stays in its mode. The entries come back
// completed as they are written: the holder with the umlaut replacement,
// the account with 12 digits, the IBAN formed from bank code and account,
// bank name and BIC from the directory where empty.
//
//   BankEntry e = ...;                         // as the clerk typed it
//   BankDataCheck check = BankDataCheck::run(e, ctx);
//   if (check.kind == BankDataCheck::Kind::Stop) { tell(check.message); focus(check.field); }
//   if (check.kind == BankDataCheck::Kind::AskTypedIban) { ...question, then run again with typedIbanAccepted }
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Date.h"
#include "payments/BankCodeDirectory.h"

namespace zev::payments {

// The fields of a bank record the checks read and complete.
struct BankEntry {
  std::string ktoinh, ktonr, blz, bank, iban, bic, zahlryms;
  Date mandatdat;
  bool foreign = false;   // "Ausländische Bankdaten"
  bool gesperrt = false;  // MNDTSPERRE
};

struct BankDataContext {
  bool editMode = false;      // an existing record is changed (not a new one)
  std::string storedIban;     // IBANNR as stored before the change ("" for a new record)
  Date today;
  // The bank's own directory record of a code; nullopt when unknown.
  std::function<std::optional<BankCodeRecord>(const std::string& blz)> findBank;
  // The clerk accepted the typed IBAN that differs from the one formed from
  // bank code and account: bank code and account are taken from it.
  bool typedIbanAccepted = false;
};

struct BankDataCheck {
  enum class Kind {
    Ok,            // entry completed; notice may hold "IBAN-Nummer wird geändert!"
    Stop,          // message at field
    AskTypedIban,  // the Yes/No question of a typed IBAN that is not the formed one
  };
  enum class Field { None, Holder, Account, BankCode, Iban, Rhythm, MandateDate, Bic };

  Kind kind = Kind::Ok;
  Field field = Field::None;
  std::string message;
  std::string notice;
  BankEntry entry;

  static BankDataCheck run(BankEntry entry, const BankDataContext& ctx);

  static constexpr const char* kHolderMissing = "Kontoinhaber fehlt.";
  static constexpr const char* kRhythmMissing = "Zahlungsrhythmus fehlt.";
  static constexpr const char* kRhythmWrong = "Für Zahlungsrhythmus nur >0124< erlaubt";
  static constexpr const char* kPredated = "Vordatieren nicht erlaubt.";
  static constexpr const char* kBicMissing = "Keine BIC-Nr. eingegeben.";
  static constexpr const char* kIbanChar = "Fehlerhaftes Zeichen in IBAN-Nr.";
  static constexpr const char* kIbanChanged = "IBAN-Nummer wird geändert!";
  // "Unerlaubtes Zeichen ><c> (<code>)<"
  static std::string forbiddenChar(const std::string& c);
  // "BLZ ><code>< nicht bekannt."
  static std::string unknownBank(const std::string& blz);
};

}  // namespace zev::payments
