// The open tables of the statement booking: the statement rows `MT940`,
// the statements read before `KTOAUSZ`, the remembered payer accounts
// `ZAHLERKT`, the lookup table `TABELLE` (payment routes), and the tables
// of the direct-debit booking (member, insurance, bank records, journal,
// control rows and returned debits) that returned debits are booked with.
#pragma once

#include "payments/debit/DebitTables.h"
#include "xbase/WorkArea.h"

namespace zev::payments::booking {

struct StatementTables {
  xbase::WorkArea& mt940;
  xbase::WorkArea& ktoausz;
  xbase::WorkArea& zahlerkt;
  xbase::WorkArea& tabelle;
  debit::DebitTables debit;
};

}  // namespace zev::payments::booking
