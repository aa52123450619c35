#include "DataTestSupport.h"

#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"

namespace zev::test {

const data::DataSetSchema& templateSchema() {
  static const data::DataSetSchema* schema = [] {
    auto r = data::DataSetSchema::load(Platform::system(), std::filesystem::path(ZEV_SOURCE_DIR) / "datasets");
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return r.isOk() ? new data::DataSetSchema(std::move(*r)) : new data::DataSetSchema();
  }();
  return *schema;
}

void copyNewDataSet(const std::filesystem::path& dir) {
  static TempDir* master = [] {
    auto* d = new TempDir("zevdataset");
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    data::DataSetCreator creator(session, templateSchema());
    data::NewDataSetOptions o;
    o.verein = "12";
    o.name = "Mieterverein Musterstadt e.V.";
    o.today = Date::fromYmd(2026, 3, 2);
    auto r = creator.Create(d->path(), o);
    EXPECT_TRUE(r.isOk()) << r.status().message();
    return d;
  }();
  std::filesystem::create_directories(dir);
  for (const auto& e : std::filesystem::directory_iterator(master->path()))
    std::filesystem::copy_file(e.path(), dir / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
}

Workstation::Workstation(Platform& platform, const std::filesystem::path& programDir,
                         const std::filesystem::path& dataDir, const std::string& user, const std::string& sb)
    : config(platform, programDir, dataDir, programDir / ("user-" + user + ".ini")),
      app(platform, config, nullptr, ui) {
  app.SetDirectories(programDir.string(), dataDir.string());
  app.cVnr = "12";
  app.cUserid = user;
  app.cSb = sb;
  app.cDirTemp = (programDir / "temp" / user).string() + "/";
  app.AssignTableNames();
}

void createTable(const std::filesystem::path& file, const std::string& fields) {
  auto defs = xbase::FieldListParser::parse(fields);
  ASSERT_TRUE(defs.isOk()) << defs.status().message();
  xbase::Environment env;
  ZEV_ASSERT_OK(env.createTable(file, *defs));
}

}  // namespace zev::test
