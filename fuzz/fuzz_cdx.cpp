// Fuzz target: arbitrary bytes read and changed as a CDX index file.
#include "IndexFuzzDriver.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexVerifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zev::xbase::idx;
  auto path = zev::fuzz::indexFuzzFile("FUZZ.CDX", data, size);
  CdxOpenOptions o;
  o.shared = false;
  // Give the tags different key types so that every fill byte is tried.
  o.keyTypeOf = [](const std::string& name, const CdxTag::Header&) {
    size_t h = std::hash<std::string>()(name);
    return h % 3 == 0 ? KeyType::Character : h % 3 == 1 ? KeyType::Numeric : KeyType::Date;
  };
  auto f = CdxFile::open(zev::Platform::system(), path, o);
  if (!f) return 0;
  (void)IndexVerifier::verify(**f);
  uint8_t salt = size ? data[size / 2] : 0;
  size_t n = 0;
  for (CdxTag* tag : (*f)->tags()) {
    if (++n > 12) break;
    zev::fuzz::exerciseOrder(*tag, salt++);
  }
  (void)IndexVerifier::verify(**f);
  return 0;
}
