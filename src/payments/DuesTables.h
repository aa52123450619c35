// The open tables the dues rules read and write: the member record, the
// journal, the bank records, the insurance records and the dues table. The
// caller opens them (shared) and keeps them open while the rule works.
#pragma once

#include "xbase/WorkArea.h"

namespace zev::payments {

struct DuesTables {
  xbase::WorkArea& mitglied;
  xbase::WorkArea& journal;
  xbase::WorkArea& mitgbank;
  xbase::WorkArea& rechtsch;
  xbase::WorkArea& beitrag;
};

}  // namespace zev::payments
