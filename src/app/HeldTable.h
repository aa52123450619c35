// A table a routine opens for itself through the table object: the shared
// area of a table the program keeps open is used as it is and left at the
// order and record the dialogs had; the opening is released at the end of
// the scope.
#pragma once

#include <string>

#include "data/KeptPosition.h"
#include "data/SharedTable.h"

namespace zev::app {

class HeldTable {
 public:
  HeldTable(data::DataSession& session, const std::string& name, bool shared = true)
      : table_(data::SharedTable::open(session, name, shared)) {
    if (!table_->lOK) table_.reset();
    else keep_ = std::make_unique<data::KeptPosition>(table_->area());
  }
  ~HeldTable() {
    keep_.reset();  // before the area may close
    if (table_) table_->release();
  }
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;

  bool ok() const { return table_ != nullptr; }
  data::SharedTable* operator->() const { return table_.get(); }
  xbase::WorkArea* area() const { return table_ ? table_->area() : nullptr; }

 private:
  data::SharedTable::Ptr table_;
  std::unique_ptr<data::KeptPosition> keep_;
};

}  // namespace zev::app
