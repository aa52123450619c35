// The report runtime's answer RRUNOUT: one row per message of a run
// (RO_EMSG, empty when the run succeeded), with the runtime's process id
// (RO_PID) so that a workstation takes only the answer of the run it
// started. The table lies next to the control table of the run. Every run
// that answers writes it anew with its own rows and the latest rows of
// other runs (writers take turns through the lock file RRUNOUT.LCK, so two
// runs answering at once both keep their answer); the new table replaces
// the old one in one step, so a reader never sees half an answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"

namespace zev::output {

class RunAnswer {
 public:
  static constexpr const char* kTable = "RRUNOUT.DBF";

  // messages: UTF-8; an empty list writes the success row.
  static Status write(Platform& platform, const std::filesystem::path& dir, int64_t pid, const std::string& report,
                      const std::vector<std::string>& messages);
  // The messages of the run of process `pid` (the success row gives one
  // empty message); nullopt when that run has not answered (yet).
  static std::optional<std::vector<std::string>> read(Platform& platform, const std::filesystem::path& dir,
                                                      int64_t pid);
};

}  // namespace zev::output
