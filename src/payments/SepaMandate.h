// SEPA mandates of the member bank records: the mandate reference, the
// tables a collection account keeps its accounts in, and the recognition of
// a mandate change that must leave old bank data (window DIALOG_13,
// "Kontodaten Lastschrift").
//
//   SepaMandate::reference("1000042     ", "001")   // "1000042/001"
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

// A bank record (MITGBANK or MKTOLS02) as it is, before a change.
struct BankSnapshot {
  std::string mitgnr, mndtfolge, ktoinh, ktonr, blz, bank, iban, bic, zahlryms, mandatablg;
  Date mandatdat;
  int seqtype = 0;  // SEQTYPE: 0 first debit pending, 1 recurrent, 2 one-off, 3 final
  bool gesperrt = false;

  static Result<BankSnapshot> read(const xbase::WorkArea& mitgbank);
  // A mandate that has been debited (its sequence state is past the first debit).
  bool used() const { return seqtype != 0; }
};

// What changed between two states of a bank record, as the old bank data
// record flags it (MNDTISOLD, IBANISOLD, BICISOLD, GLIDISOLD).
struct MandateChange {
  bool mandate = false;
  bool iban = false;
  bool bic = false;
  bool glid = false;
  bool any() const { return mandate || iban || bic || glid; }
};

struct MandateTables {
  std::string bank;  // MITGBANK or MKTOLS02
  std::string old;   // BANKOLD or BNKOLD02
};

class SepaMandate {
 public:
  // Member number (right-trimmed) + "/" + sequence, as the SEPA file's
  // MndtId and the old bank data's OrgnlMndtId.
  static std::string reference(std::string_view mitgnr, std::string_view mndtfolge);
  // The sequence picture "X99": a letter or digit and two digits
  // ("Mandatszusatz ><s>< ist ungültig (ein Buchstabe oder eine Ziffer und zwei Ziffern).").
  static Status checkSequence(std::string_view mndtfolge);
  // The tables of a collection account code (ZEVSEPA NRINKASSO): "01"
  // MITGBANK/BANKOLD, "02" MKTOLS02/BNKOLD02 when the SEPA row keeps extra
  // accounts (EXTRAKTOLS), else MITGBANK/BANKOLD; above "02": "Mehr als 2
  // Inkassostellen nicht implementiert!".
  static Result<MandateTables> tablesFor(std::string_view nrInkasso, bool extraKtoLs);

  // The change to report: the reference (member number or sequence)
  // changed while one was stored; the IBAN changed while one was stored;
  // the BIC changed while one was stored and the clerk said that this is a
  // change of bank ("BIC verändert." CR LF "Ist damit ein Bankwechsel
  // verbunden?").
  static MandateChange detect(const BankSnapshot& before, const BankSnapshot& after, bool bicIsBankChange);
  // The question before a change of a bank record that is to be kept:
  // "IBAN / BIC / Mandat verändert." CR LF "Sollen die alten Daten gespeichert werden?"
  static constexpr const char* kKeepQuestion =
      "IBAN / BIC / Mandat verändert.\r\nSollen die alten Daten gespeichert werden?";
  static constexpr const char* kBicQuestion = "BIC verändert.\r\nIst damit ein Bankwechsel verbunden?";
};

}  // namespace zev::payments
