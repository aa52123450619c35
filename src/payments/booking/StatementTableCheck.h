// Whether a data set has the tables of the statement booking as this
// version writes them: `KTOAUSZ` (statements read before) and `ZAHLERKT`
// (remembered payer accounts) present, and `MT940` with the sign, kind,
// account, references, return reason, rule, fingerprint and remittance
// fields and a statement number of 20 characters. Data sets made by an
// earlier version lack them; `zevdb upgrade` adds them without losing rows.
#pragma once

#include <string>
#include <vector>

#include "xbase/FieldDef.h"

namespace zev::payments::booking {

struct StatementTableState {
  std::vector<xbase::FieldDef> mt940Fields;  // of the open MT940
  bool ktoausz = false;                      // KTOAUSZ.DBF exists
  bool zahlerkt = false;                     // ZAHLERKT.DBF exists
};

// What is missing ("KTOAUSZ.DBF", "MT940.DBF: Feld SH", "MT940.DBF: Feld
// AUSZUG zu schmal (10 statt 20 Zeichen)"); empty when everything is there.
std::vector<std::string> missingStatementStructure(const StatementTableState& state);

// The message for the person, naming what is missing and what to do; ""
// when everything is there. `dataDir`: the data folder as the person knows it.
std::string outdatedStructureMessage(const StatementTableState& state, const std::string& dataDir);

}  // namespace zev::payments::booking
