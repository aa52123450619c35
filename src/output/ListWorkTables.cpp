#include "output/ListWorkTables.h"

namespace zev::output {
namespace {

xbase::FieldDef c(const char* n, uint16_t len) { return {n, 'C', len, 0, 0}; }
xbase::FieldDef d(const char* n) { return {n, 'D', 8, 0, 0}; }
xbase::FieldDef n(const char* n, uint16_t len, uint8_t dec) { return {n, 'N', len, dec, 0}; }

}  // namespace

std::vector<xbase::FieldDef> memberListFields() {
  return {c("MITGNR", 12),   c("TYP", 6),      c("WAEHRUNG", 2), c("VEREIN", 1),   d("GEBDAT"),
          d("AUFNDAT"),      c("ANREDE", 25),  c("NAME", 30),    c("VNAME", 25),   c("LANDKZ", 3),
          c("PLZ", 5),       c("ORT", 30),     c("STRASSE", 35), n("OSUBTRG", 9, 2), n("OSUGEB", 9, 2),
          c("BEITART", 2),   c("TELEF", 36),   d("GEBDAT2"),     c("ANREDE2", 25), c("NAME2", 40),
          c("VNAME2", 30),   c("PLZ2", 5),     c("ORT2", 30),    c("STRASSE2", 35), c("KTONR", 12),
          c("BLZ", 8),       c("BANK", 40),    c("IBAN", 34),    d("LSDATUM"),     d("RSEINTR"),
          d("RSENDE"),       n("SUOPR", 8, 2)};
}

std::vector<xbase::FieldDef> notesListFields() {
  return {c("MITGNR", 12), c("TYP", 7),     c("VERWEIS", 10), c("VEREIN", 1), d("GEBDAT"),   d("AUFNDAT"),
          c("ANREDE", 17), c("NAME", 25),   c("VNAME", 25),   c("PLZ", 5),    c("ORT", 30),  n("OSUBTRG", 9, 2),
          d("ENDEM"),      c("BEMERK", 70), c("BEMERK1", 70), c("BEMERK2", 70)};
}

}  // namespace zev::output
