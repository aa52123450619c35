#include "members/PropertyFollowUp.h"

namespace zev::members {

bool PropertyFollowUp::savedOne() {
  ++recorded_;
  if (count_ <= 0) return false;
  if (recorded_ >= target_) {
    count_ = 0;
    return false;
  }
  return true;
}

}  // namespace zev::members
