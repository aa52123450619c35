// Fuzz target: arbitrary bytes read and changed as an NTX index file.
#include "IndexFuzzDriver.h"
#include "xbase/index/IndexVerifier.h"
#include "xbase/index/NtxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zev::xbase::idx;
  (void)NtxFile::checkHeader(data, size);
  auto path = zev::fuzz::indexFuzzFile("FUZZ.NTX", data, size);
  NtxOpenOptions o;
  o.shared = false;
  auto f = NtxFile::open(zev::Platform::system(), path, o);
  if (!f) return 0;
  (void)IndexVerifier::verify(**f);
  zev::fuzz::exerciseOrder(**f, size ? data[size / 2] : 0);
  (void)IndexVerifier::verify(**f);
  return 0;
}
