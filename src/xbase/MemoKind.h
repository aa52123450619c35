// The memo file format that belongs to a table.
#pragma once

namespace zev::xbase {

enum class MemoKind {
  None,  // no memo fields
  Fpt,   // FoxPro memo (.FPT), used with CDX indexes
  Dbt,   // dBASE III memo (.DBT), used with NTX indexes
};

}  // namespace zev::xbase
