// The open tables of the direct-debit run, the booking and the returned
// debits. The caller opens them shared and keeps them open while a rule
// works; the rules restore nothing but leave orders as they need them.
//
// The amounts of a control row (`LSCONTRL`) and where each goes: the
// member's open amount it reduces, and the journal kind (`BUCHART`) under
// which booking it is written.
#pragma once

#include <array>

#include "xbase/WorkArea.h"

namespace zev::payments::debit {

struct DebitTables {
  xbase::WorkArea& mitglied;
  xbase::WorkArea& mitgbank;
  xbase::WorkArea& rechtsch;
  xbase::WorkArea& journal;
  xbase::WorkArea& lscontrl;
  xbase::WorkArea& nonzahl;
  xbase::WorkArea& zevsepa;
  xbase::WorkArea& zevstam2;
  xbase::WorkArea& bankold;
};

struct DebitAmountField {
  const char* control;  // LSCONTRL field
  const char* open;     // MITGLIED field (RECHTSCH for premiums)
  const char* kind;     // JOURNAL BUCHART
  bool premium;         // kept on the insurance record
};

inline constexpr std::array<DebitAmountField, 13> kDebitAmountFields{{
    {"LSBTRG", "OBTRG", "01", false},
    {"LSAUFNG", "OAUFNG", "02", false},
    {"LSNACHG1", "ONACHG1", "03", false},
    {"LSNACHG2", "ONACHG2", "04", false},
    {"LSMAHNG", "OMAHNG", "05", false},
    {"LSBTRG1", "OBTRG1", "06", false},
    {"LSBTRG2", "OBTRG2", "07", false},
    {"LSBTRG3", "OBTRG3", "08", false},
    {"LSKOSTEN", "OALLG", "09", false},
    {"LSRS1", "OPRM1", "10", true},
    {"LSRS2", "OPRM2", "11", true},
    {"LSRS3", "OPRM3", "12", true},
    {"LSRS4", "OPRM4", "13", true},
}};

}  // namespace zev::payments::debit
