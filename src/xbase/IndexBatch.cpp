#include "xbase/IndexBatch.h"

#include "xbase/index/IndexFileBag.h"

namespace zev::xbase {

Status IndexBatch::begin(WorkArea& area) {
  ZEV_RETURN_IF_ERROR(area.flush());
  for (size_t i = 0; i < area.indexCount(); ++i) {
    auto* file = dynamic_cast<idx::IndexFileBag*>(area.index(i));
    if (!file) continue;
    Status s = file->beginBatch();
    if (!s.isOk()) {
      while (i-- > 0)
        if (auto* f = dynamic_cast<idx::IndexFileBag*>(area.index(i))) (void)f->endBatch(false);
      return s;
    }
  }
  return Status::ok();
}

Status IndexBatch::end(WorkArea& area, bool keep) {
  Status result = keep ? area.flush() : Status::ok();
  for (size_t i = 0; i < area.indexCount(); ++i) {
    auto* file = dynamic_cast<idx::IndexFileBag*>(area.index(i));
    if (!file) continue;
    Status s = file->endBatch(keep && result.isOk());
    if (result.isOk()) result = s;
  }
  return result;
}

}  // namespace zev::xbase
