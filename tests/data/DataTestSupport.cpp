#include "DataTestSupport.h"

#include "support/Clerk.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::test {

Workstation::Workstation(Platform& platform, const std::filesystem::path& programDir,
                         const std::filesystem::path& dataDir, const std::string& user, const std::string& sb)
    : config(platform, programDir, dataDir, programDir / ("user-" + user + ".ini")),
      app(platform, config, nullptr, ui) {
  signOnClerk(app, programDir, dataDir, programDir / "temp" / user, user, sb);
}

void createTable(const std::filesystem::path& file, const std::string& fields) {
  auto defs = xbase::FieldListParser::parse(fields);
  ASSERT_TRUE(defs.isOk()) << defs.status().message();
  xbase::Environment env;
  ZEV_ASSERT_OK(env.createTable(file, *defs));
}

}  // namespace zev::test
