// Writes the planned SEPA files so that no half-written file is ever left:
// each file goes to "<name>.tmp" beside it and is flushed to disk; only when
// every file of the plan is complete are they renamed over their names. A
// failure while writing (a full disk, a refused write, a killed process)
// leaves the files of an earlier run as they were and removes the temporary
// files it can; a rename refused halfway removes the files of this writing
// renamed before it, so no part of a split set is left to be sent alone.
// Every document is checked first; a plan with problems is not written.
#pragma once

#include <filesystem>
#include <vector>

#include "base/Money.h"
#include "base/Platform.h"
#include "base/Status.h"
#include "payments/sepa/DebitFilePlanner.h"

namespace zev::payments::sepa {

struct WrittenDebitFiles {
  std::vector<std::filesystem::path> files;
  int transactions = 0;
  Money total;  // the sum of every `CtrlSum` written
  // Files of an earlier run with the same name and another split or
  // sequence type ("LS_03.xml" when this run wrote "LS_01.xml" and
  // "LS_02.xml"): left alone, named so the clerk does not send them again.
  std::vector<std::filesystem::path> olderFiles;
};

// Writes every file of the plan or none. Fails with the check's problems
// (InvalidArgument, "Datei für Lastschriften wurde nicht erstellt!" and one
// line per problem), with NoSpace for a full disk, or with the I/O error.
Result<WrittenDebitFiles> writeDebitFiles(Platform& platform, const DebitFilePlan& plan);

// One document to one file, the same way (checked by the caller).
Status writeDirectDebitFile(Platform& platform, const std::filesystem::path& path, const DirectDebitDocument& document);

}  // namespace zev::payments::sepa
