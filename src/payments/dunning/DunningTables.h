// The open tables of a reminder or invoice run and of the booking of
// payment-slip transfers. The caller opens them shared and keeps them open
// while a rule works.
#pragma once

#include "xbase/WorkArea.h"

namespace zev::payments::dunning {

struct DunningTables {
  xbase::WorkArea& mitglied;
  xbase::WorkArea& rechtsch;
  xbase::WorkArea& mitgbank;
  xbase::WorkArea& control;
  xbase::WorkArea& baz;
  xbase::WorkArea& journal;
};

}  // namespace zev::payments::dunning
