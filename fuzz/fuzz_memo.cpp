// Fuzzes the memo readers and writers: the input is a memo file (first byte:
// FPT or DBT, next four bytes: the block numbers four records point to, the
// rest: the memo file). The engine reads every memo, rewrites one shorter and
// one longer, and reads them all again. Errors are fine; crashes, hangs and
// unbounded allocations are not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_dbf_platform.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zev;
  if (size < 5) return 0;
  const bool dbt = data[0] & 1;
  fuzz::MemoryPlatform platform;
  xbase::Environment env(platform);
  xbase::CreateOptions create;
  create.memo = dbt ? xbase::MemoKind::Dbt : xbase::MemoKind::Fpt;
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  {
    if (!env.createTable("/t/M.DBF", *xbase::FieldListParser::parse("NR N 3, TEXT M"), create).isOk()) return 0;
    auto a = env.open("/t/M.DBF", exclusive);
    if (!a) return 0;
    for (int i = 0; i < 4; ++i)
      if (!(*a)->appendBlank().isOk()) return 0;
    (void)env.closeAll();
  }
  // Point the records' memo fields (header 98 bytes, records of 14, the
  // memo field at 4) at the fuzzed blocks, and put the fuzzed memo file in.
  {
    auto file = platform.open("/t/M.DBF", OpenMode::ReadWrite);
    if (!file) return 0;
    for (int i = 0; i < 4; ++i) {
      std::string pointer = std::to_string(static_cast<unsigned>(data[1 + i]) * static_cast<unsigned>(i * i + 1));
      pointer = std::string(10 - pointer.size(), ' ') + pointer;
      (void)(*file)->write(98 + 14 * static_cast<uint64_t>(i) + 4, pointer.data(), pointer.size());
    }
  }
  platform.put(dbt ? "/t/M.DBT" : "/t/M.FPT", std::string(reinterpret_cast<const char*>(data) + 5, size - 5));

  auto a = env.open("/t/M.DBF", exclusive);
  if (!a) return 0;
  xbase::WorkArea& area = **a;
  for (Status s = area.goTop(); s.isOk() && !area.eof(); s = area.skip()) (void)area.getText("TEXT");
  if (area.goTo(1).isOk()) {
    (void)area.putText("TEXT", "kurz");
    (void)area.commit();
    (void)area.getText("TEXT");
  }
  if (area.goTo(2).isOk()) {
    (void)area.putText("TEXT", std::string(300, 'L'));
    (void)area.commit();
    (void)area.getText("TEXT");
  }
  for (Status s = area.goTop(); s.isOk() && !area.eof(); s = area.skip()) (void)area.getText("TEXT");
  return 0;
}
