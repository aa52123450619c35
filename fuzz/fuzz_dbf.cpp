// Fuzzes the DBF header and record readers: the input is a table file; a
// valid memo file lies beside it. The engine opens it, reads every field of
// every record, appends and changes a record, and packs. Errors are fine;
// crashes, hangs and unbounded allocations are not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_dbf_platform.h"
#include "xbase/Environment.h"

namespace {

// An empty FLEX memo file with one memo in block 16.
std::string memoFile() {
  std::string m(1024 + 64, '\0');
  m[3] = 17;  // next free block
  m[7] = 64;  // block size
  std::memcpy(&m[512], "FlexFile3\x03", 10);
  m[1024 + 3] = 1;  // type text
  m[1024 + 7] = 5;  // length
  std::memcpy(&m[1024 + 8], "Notiz", 5);
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zev;
  fuzz::MemoryPlatform platform;
  platform.put("/t/T.DBF", std::string(reinterpret_cast<const char*>(data), size));
  platform.put("/t/T.FPT", memoFile());
  platform.put("/t/T.DBT", std::string("\x02\0\0\0", 4) + std::string(508, '\0') + "Notiz\x1A\x1A");

  xbase::Environment env(platform);
  xbase::OpenOptions options;
  options.exclusive = true;
  auto opened = env.open("/t/T.DBF", options);
  if (!opened) return 0;
  xbase::WorkArea& a = **opened;
  int visited = 0;
  for (Status s = a.goTop(xbase::DeletedMode::Show); s.isOk() && !a.eof() && visited < 2000;
       s = a.skip(1, xbase::DeletedMode::Show), ++visited) {
    for (size_t i = 0; i < a.fieldDefs().size(); ++i) {
      (void)a.get(static_cast<int>(i));
      (void)a.getRaw(static_cast<int>(i));
    }
  }
  (void)a.goBottom();
  (void)a.skip(-3);
  if (a.appendBlank().isOk() && !a.fieldDefs().empty()) {
    (void)a.putRaw(0, "Fuzz");
    (void)a.put(0, xbase::FieldValue(std::string("Größe")));
    (void)a.commit();
  }
  (void)a.goTo(1);
  (void)a.deleteRecord();
  (void)a.pack();
  (void)a.goTop();
  return 0;
}
