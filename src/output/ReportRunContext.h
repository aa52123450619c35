// What the report runs of a workstation need to know: the data session
// (tables, the person, the platform), the folders, the report runtime
// program, the clerk and the association's output flags, and the idle
// routine that keeps the program responsive while a run waits.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataSession.h"

namespace zev::output {

// The association flags (ZEVSTAM1) the output choice and the archive copy read.
struct OutputFlags {
  std::string UPD08;  // "3...": one export file for everybody (TABELLE "EXPO"/"EP")
  std::string UPD09;  // "J": an export file per clerk (TABELLE "EXPO"/clerk code)
  std::string UPD13;  // "J": the printer is chosen in the runtime's print dialog
  std::string UPD16;  // "J": archive copies are made
};

struct ReportRunContext {
  explicit ReportRunContext(data::DataSession& s) : session(s) {}

  data::DataSession& session;
  // DPFAD: RRWRUNIN, the layouts, TABELLE, ZEVSTAM1.
  std::filesystem::path dataDir;
  // Per-user work folder: batch tables, archive copies and the member tables
  // of PDF runs go here, so that two clerks never share them. Empty: dataDir.
  std::filesystem::path workDir;
  // The report runtime program (zevreport); see findReportRuntime.
  std::filesystem::path runtime;
  // The places the runtime was looked for (named when it cannot start).
  std::vector<std::filesystem::path> runtimeTried;
  std::string cSb;     // clerk code
  std::string cTabNr;  // the user's running number (RECHTE), "01" for the test user
  bool serverMode = false;
  OutputFlags flags;
  // Where preview windows register their titles (ReportWindowRegistry);
  // empty: the per-user default.
  std::filesystem::path windowFolder;
  // Environment variables added for the runtime's process.
  std::vector<std::pair<std::string, std::string>> runtimeEnvironment;
  // The idle routine (localExec) run while a run waits.
  std::function<void()> idle;

  Platform& platform() const { return session.platform(); }
  Ui& ui() const { return session.ui(); }
  std::filesystem::path jobDir() const { return workDir.empty() ? dataDir : workDir; }
};

}  // namespace zev::output
