// Choices when a new table is created.
#pragma once

#include <cstdint>

#include "xbase/MemoKind.h"

namespace zev::xbase {

struct CreateOptions {
  // Memo format for tables with memo fields: FPT (with CDX indexes) or DBT
  // (with NTX indexes).
  MemoKind memo = MemoKind::Fpt;
  // Memo block size; 0 takes the format's default (FPT 64, DBT 512).
  uint32_t memoBlockSize = 0;
};

}  // namespace zev::xbase
