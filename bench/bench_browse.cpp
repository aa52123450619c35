// The browse grid over a member table of 1,000,000 records in member-number
// order (one CDX tag), shared as a clerk's workstation opens it: how long a
// page down and a jump to the end take, compared with reading one page of
// rows directly from the work area (go to a record and skip through the
// order, reading the two shown fields), measured in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "data/DataSession.h"
#include "data/SharedTable.h"
#include "framework/Application.h"
#include "framework/BrowseGrid.h"
#include "framework/Dialog.h"
#include "framework/MemorySettingStore.h"
#include "SilentUi.h"
#include "xbase/Environment.h"
#include "xbase/FieldListParser.h"
#include "xbase/IndexCommands.h"
#include "xbase/StandardIndexes.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int64_t kRecords = 1000000;
constexpr int kRows = 25;

class MemberGridDialog : public fw::Dialog {
 public:
  MemberGridDialog(fw::Application& app, xbase::WorkArea* area) : Dialog(app, "LISTE"), area_(area) {}
  void declare(fw::DialogLayout& d) override { d.row().browse(101, "Mitglieder", 60, kRows); }
  void onInitDialog() override {
    grid = newBrowse(101, area_,
                     {fw::BrowseColumn::field("MITGNR", "Mitgliedsnr.", 95), fw::BrowseColumn::field("NAME", "Name", 150)},
                     "", 0, fw::BrowseGrid::kNoFill);
  }
  fw::BrowseGrid* grid = nullptr;

 private:
  xbase::WorkArea* area_;
};

std::string number(int64_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "01%010lld", static_cast<long long>(i));
  return buf;
}

// The table, made once, and one workstation with the grid over it.
struct Setup {
  fs::path dir = fs::temp_directory_path() / ("zevbench-browse-" + std::to_string(::getpid()));
  bench::SilentUi ui;
  fw::MemorySettingStore settings;
  std::unique_ptr<data::DataSession> session;
  std::unique_ptr<fw::Application> app;
  data::SharedTable::Ptr table;
  MemberGridDialog* list = nullptr;

  Setup() {
    fs::create_directories(dir);
    fs::path file = dir / "MITGL.DBF";
    {
      xbase::Environment env;
      xbase::StandardIndexes::install(env);
      env.setHardCommit(false);
      (void)env.createTable(file, *xbase::FieldListParser::parse("MITGNR C 12, NAME C 25, ORT C 25"));
      xbase::OpenOptions o;
      o.exclusive = true;
      auto area = env.open(file, o);
      for (int64_t i = 1; i <= kRecords; ++i) {
        (void)(*area)->appendBlank();
        (void)(*area)->putRaw("MITGNR", number(i));
        (void)(*area)->putRaw("NAME", "Mitglied " + std::to_string(i % 9973));
      }
      xbase::IndexOnOptions tag;
      tag.tag = "IMITGNR";
      tag.key = "MITGNR";
      (void)xbase::IndexCommands::indexOn(**area, tag);
      (void)env.closeAll();
    }
    session = std::make_unique<data::DataSession>(Platform::system(), ui);
    xbase::StandardIndexes::install(session->env());
    app = std::make_unique<fw::Application>(Platform::system(), ui, settings);
    table = data::SharedTable::open(*session, false, file.string());
    list = app->open<MemberGridDialog>(table->area());
    (void)list->grid->setIndexOrder(1);
  }
  ~Setup() {
    app.reset();
    table.reset();
    session.reset();
    fs::remove_all(dir);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// Baseline: one page of rows read directly: go to a record, then read the
// two fields of kRows records skipping through the order.
void BM_ReadOnePageDirectly(benchmark::State& state) {
  xbase::WorkArea& a = *setup().table->area();
  (void)a.setOrder(1);
  std::mt19937 rnd(7);
  std::uniform_int_distribution<uint32_t> at(1, static_cast<uint32_t>(kRecords - kRows));
  for (auto _ : state) {
    (void)a.goTo(at(rnd));
    for (int i = 0; i < kRows; ++i) {
      benchmark::DoNotOptimize(a.getText("MITGNR"));
      benchmark::DoNotOptimize(a.getText("NAME"));
      (void)a.skip(1);
    }
  }
}
BENCHMARK(BM_ReadOnePageDirectly)->Unit(benchmark::kMicrosecond);

// Page down in the grid; at the end it starts again at the top.
void BM_GridPageDown(benchmark::State& state) {
  fw::BrowseGrid& g = *setup().list->grid;
  g.home();
  for (auto _ : state) {
    if (!g.pageDown()) g.home();
  }
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMicrosecond);

// The jump to the last record and back to the first (End then Home): two
// pages read, positioned by the order's ends.
void BM_GridEndAndHome(benchmark::State& state) {
  fw::BrowseGrid& g = *setup().list->grid;
  for (auto _ : state) {
    g.end();
    g.home();
  }
}
BENCHMARK(BM_GridEndAndHome)->Unit(benchmark::kMicrosecond);

// Dragging the scroll-bar thumb to a place: key position to record, one page.
void BM_GridThumbDrag(benchmark::State& state) {
  fw::BrowseGrid& g = *setup().list->grid;
  std::mt19937 rnd(11);
  std::uniform_int_distribution<int> pos(0, g.scrollRange() - 1);
  for (auto _ : state) g.userScrollTo(pos(rnd));
}
BENCHMARK(BM_GridThumbDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
