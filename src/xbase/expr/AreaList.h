// The simplest AreaResolver: a list of areas looked up by alias, one of them
// current. For tests, tools and in-memory evaluations; the table engine's
// Environment is the resolver of the running program.
#pragma once

#include <string_view>
#include <vector>

#include "base/StringUtil.h"
#include "xbase/RecordSource.h"

namespace zev::xbase::expr {

class AreaList : public AreaResolver {
 public:
  // The first area added becomes current.
  void add(RecordSource& area) {
    areas_.push_back(&area);
    if (!current_) current_ = &area;
  }
  void setCurrent(RecordSource& area) { current_ = &area; }

  RecordSource* areaByAlias(std::string_view alias) override {
    for (RecordSource* a : areas_)
      if (equalsIgnoreCase(a->alias(), alias)) return a;
    return nullptr;
  }
  RecordSource* currentArea() override { return current_; }

 private:
  std::vector<RecordSource*> areas_;
  RecordSource* current_ = nullptr;
};

}  // namespace zev::xbase::expr
