// Checks an index file from end to end: in every tag the keys are in order,
// interior keys are the greatest keys of their children, all leaves sit at
// the same depth, sibling links agree, page counts and free-bytes fields add
// up, no page is used twice, and the free-page list is sane. The first
// problem comes back as a Corrupt status naming the file, tag and page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Status.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/NtxFile.h"

namespace zev::xbase::idx {

struct VerifyReport {
  struct Tree {
    std::string name;
    uint64_t keys = 0;
    uint32_t pages = 0;
    int depth = 0;
  };
  std::vector<Tree> trees;  // CDX: the tag directory first, then the tags
  uint32_t freePages = 0;
  uint32_t unusedPages = 0;  // in no tree, header or free list (lost, harmless)
};

class IndexVerifier {
 public:
  static Result<VerifyReport> verify(CdxFile& file);
  static Result<VerifyReport> verify(NtxFile& file);
};

}  // namespace zev::xbase::idx
