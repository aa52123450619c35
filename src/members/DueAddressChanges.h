// The scheduled address changes that have come due, applied at the start of
// the program (routine LOOKUP_ADR). Every row of ADRNEU whose WIRKSAM lies
// on or before today moves the member's address to ADROLD (the row of the
// member and that date, a new one when there is none), gives the member the
// new address, place code, LEINZA = WIRKSAM, telephone text and numbers,
// e-mail and the three codes of the row, and then is deleted. With the
// row's PERS2 the second person follows, with RSV the insurance address,
// and a member with a court dunning application (MB) has the respondent's
// address of MAHNB changed too. With "RbR Kennzeichen anhand von
// Postleitzahlen ermitteln" the member's adviser code comes from TABELLE
// "ZRBR" + postcode (or "ZRBR00000").
//
//   DueAddressChanges run(ui, tables, *adrneu, *adrold, rbrFromPostcode);
//   run.apply(today);
//
// Both ADRNEU and ADROLD are locked whole: while another workstation
// applies the changes (or holds either table) this one skips them. A member
// held by another workstation stops the run ("Mitglieds-Datensatz bereits
// gesperrt. "), its row and the rows after it wait for the next start; a
// second person, insurance or dunning record held elsewhere keeps its
// address and is said ("2. Person-Datensatz bereits gesperrt. "). A row of a
// member no longer there is deleted. A row without a date is not due.
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Ui.h"
#include "members/MemberTables.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class DueAddressChanges {
 public:
  static constexpr const char* kAppendFailed =
      "Kann Datensatz für ADROLD.DBF nicht anhängen, Abbruch \r\nBitte Problem beheben und Programm neu starten !";

  DueAddressChanges(Ui& ui, MemberTables& tables, xbase::WorkArea& adrneu, xbase::WorkArea& adrold,
                    bool rbrFromPostcode)
      : ui_(ui), tables_(tables), adrneu_(adrneu), adrold_(adrold), rbrFromPostcode_(rbrFromPostcode) {}

  struct Outcome {
    int applied = 0;        // members who got their new address
    int dropped = 0;        // rows of members no longer there
    bool skipped = false;   // the tables were held elsewhere: nothing done
    bool stopped = false;   // a member held elsewhere or ADROLD full: the rest waits
  };
  Outcome apply(Date today);

 private:
  // One due row (ADRNEU positioned on it); false stops the run.
  bool applyRow(Outcome& out);
  void follow(xbase::WorkArea& area, const char* key, const char* dataName, const char* street, const char* alort,
              const char* plz, const char* ort);

  Ui& ui_;
  MemberTables& tables_;
  xbase::WorkArea& adrneu_;
  xbase::WorkArea& adrold_;
  bool rbrFromPostcode_;
};

}  // namespace zev::members
