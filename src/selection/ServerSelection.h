// The seam for database-server mode. With "als SQL ausführen" checked a run
// does not evaluate the condition per member: the condition is translated
// into a SELECT that writes the matching member numbers into a temporary
// table (MAKECONDITIONFILE), and the run reads that table instead of
// testing members. Server mode is not built yet; a run asks
// SelectionPage::runAsSql() and, when it is set, hands a
// ServerSelectionRequest to the ServerSelection the server layer will
// provide. Until then runAsSql() is always false (file-share mode).
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"

namespace zev::selection {

struct ServerSelectionRequest {
  std::string table = "MITGLIED";          // the main table (alias M)
  std::string condition;                   // as typed (UTF-8)
  bool respectEndOfMembership = false;     // adds the ENDEM clause
  std::string followUpSql;                 // stored-procedure call or insert into the work table
  std::vector<std::string> pickedMembers;  // single members instead of the condition
  std::string columns = "*";
};

class ServerSelection {
 public:
  virtual ~ServerSelection() = default;
  // Runs the selection on the server; the matching rows land in #tmpSelect
  // and the follow-up SQL has run.
  virtual Status makeConditionFile(const ServerSelectionRequest& request) = 0;
};

}  // namespace zev::selection
