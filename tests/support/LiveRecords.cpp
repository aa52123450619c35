#include "support/LiveRecords.h"

#include <gtest/gtest.h>

#include "xbase/Environment.h"
#include "xbase/OpenOptions.h"

namespace zev::test {

std::map<uint32_t, std::string> liveRecords(const std::filesystem::path& file, const std::string& field) {
  std::map<uint32_t, std::string> live;
  xbase::Environment env;
  xbase::OpenOptions o;
  o.readOnly = true;
  auto a = env.open(file, o);
  EXPECT_TRUE(a.isOk()) << a.status().message();
  if (!a.isOk()) return live;
  EXPECT_TRUE((*a)->goTop().isOk());
  while (!(*a)->eof()) {
    if (!(*a)->isDeleted()) live[(*a)->recNo()] = (*a)->getText(field).valueOr("<Fehler>");
    if (!(*a)->skip().isOk()) break;
  }
  return live;
}

}  // namespace zev::test
