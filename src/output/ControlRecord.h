// One report job as the control tables hold it: a row of RRWRUNIN (one per
// report), of the batch table RRWRALL (one per job) or of an archive copy
// RUNIN<nnn>. Fields are read and written by name; a field the table does
// not have is passed over (the batch table has no index or key range).
// Texts are UTF-8 here; the table holds them in CP850.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Status.h"
#include "xbase/FieldDef.h"
#include "xbase/WorkArea.h"

namespace zev::output {

struct ControlRecord {
  std::string RI_REPORT;   // layout file, e.g. "MITGLIST.RRW"
  std::string RI_MASTER;   // master table path
  std::string RI_MINDEX;   // "index file,,tag"; blank = natural order
  std::string RI_SCOPE;    // "O" = key range RI_LOSCOPE..RI_HISCOPE
  std::string RI_LOSCOPE, RI_HISCOPE;
  std::string RI_PRINTER;  // output code: D, P, A, M, ?, W or blank (PDF)
  std::string RI_WPTR;     // printer name; "?" = ask
  std::string RI_OUTFILE;
  std::string RI_MEMO;
  std::string RI_WTITLE;
  int RI_COPIES = 0;
  int RI_ENDPAGE = 0;
  std::string RI_ALIAS1;  // related table
  bool RI_DISPERR = true;
  std::string VEREIN, DRU_P1, DRU_P2, PARAM1, PARAM2, BELEGART, DRUCKDATUM, FORMULAR;

  // The index file and tag of RI_MINDEX ("BANKLI.CDX,,IRELSBA").
  std::string indexFile() const;
  std::string indexTag() const;

  // Reads the current record of a control table.
  static Result<ControlRecord> read(const xbase::WorkArea& area);
  // Writes every field the table has into the current record (the caller
  // holds the lock or the table exclusively).
  Status write(xbase::WorkArea& area) const;

  // A text field by name (upper case); nullptr when there is none.
  std::string* textField(std::string_view name);
  // The texts too long for the fields of a control table (CP850 bytes
  // against the field widths), by field name.
  std::vector<std::pair<std::string, std::string>> tooLongFor(const xbase::WorkArea& area) const;

  // The control values a layout can show (VEREIN, DRU_P1, ..., RI_WTITLE),
  // as name and UTF-8 text.
  std::vector<std::pair<std::string, std::string>> parameters() const;

  // The fields of the batch table RRWRALL.
  static std::vector<xbase::FieldDef> batchFields();
};

}  // namespace zev::output
