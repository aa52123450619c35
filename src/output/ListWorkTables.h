// The work tables of the member lists that the list layouts print: the list
// table "LIST" + type + running number (member list, EMA list,
// legal-protection list, e-mail list, second persons) and the notes list.
#pragma once

#include <vector>

#include "xbase/FieldDef.h"

namespace zev::output {

// MITGNR, TYP, WAEHRUNG, VEREIN, GEBDAT, AUFNDAT, ANREDE, NAME, VNAME,
// LANDKZ, PLZ, ORT, STRASSE, OSUBTRG, OSUGEB, BEITART, TELEF, the second
// person (GEBDAT2 ... STRASSE2), the direct-debit data (KTONR, BLZ, BANK,
// IBAN, LSDATUM), RSEINTR, RSENDE, SUOPR.
std::vector<xbase::FieldDef> memberListFields();

// MITGNR, TYP, VERWEIS, VEREIN, GEBDAT, AUFNDAT, ANREDE, NAME, VNAME, PLZ,
// ORT, OSUBTRG, ENDEM, BEMERK, BEMERK1, BEMERK2.
std::vector<xbase::FieldDef> notesListFields();

}  // namespace zev::output
