// A browse grid over a table of a million members reads no more records
// than one over a thousand: only the rows it shows, whether it opens, pages,
// jumps to the end or is dragged to the middle; the scroll bar comes from
// the order's key count and key positions.
#include <gtest/gtest.h>

#include <cstdio>

#include "framework/BrowseGrid.h"
#include "framework/Dialog.h"
#include "TableTestSupport.h"

namespace zev::fw {
namespace {

using test::Workstation;

constexpr int kVisible = 20;

class MemberGridDialog : public Dialog {
 public:
  MemberGridDialog(Application& app, xbase::WorkArea* area) : Dialog(app, "LISTE"), area_(area) {}
  void declare(DialogLayout& d) override { d.row().browse(101, "Mitglieder", 60, kVisible); }
  void onInitDialog() override {
    grid = newBrowse(101, area_, {BrowseColumn::field("MITGNR", "Mitgliedsnr.", 95), BrowseColumn::field("NAME", "Name", 150)},
                     "LISTE", 0, BrowseGrid::kNoFill);
    Dialog::onInitDialog();
  }
  BrowseGrid* grid = nullptr;

 private:
  xbase::WorkArea* area_;
};

std::string number(int64_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "01%010lld", static_cast<long long>(i));
  return buf;
}

// A member table of `n` records with the member-number tag, made with the
// engine as fast as it goes: exclusive, without syncing.
void makeMembers(const std::filesystem::path& file, int64_t n) {
  auto defs = xbase::FieldListParser::parse("MITGNR C 12, NAME C 25");
  ASSERT_TRUE(defs.isOk());
  xbase::Environment env;
  xbase::StandardIndexes::install(env);
  env.setHardCommit(false);
  ASSERT_TRUE(env.createTable(file, *defs).isOk());
  xbase::OpenOptions o;
  o.exclusive = true;
  auto area = env.open(file, o);
  ASSERT_TRUE(area.isOk());
  for (int64_t i = 1; i <= n; ++i) {
    ASSERT_TRUE((*area)->appendBlank().isOk());
    ASSERT_TRUE((*area)->putRaw("MITGNR", number(i)).isOk());
    ASSERT_TRUE((*area)->putRaw("NAME", "Mitglied").isOk());
  }
  xbase::IndexOnOptions tag;
  tag.tag = "IMITGNR";
  tag.key = "MITGNR";
  ASSERT_TRUE(xbase::IndexCommands::indexOn(**area, tag).isOk());
  ASSERT_TRUE(env.closeAll().isOk());
}

struct Reads {
  uint64_t rows;
  uint64_t visited;
};

TEST(LargeTable, TheGridReadsOnlyTheRowsItShows) {
  std::vector<Reads> endReads;
  for (int64_t n : {int64_t{1000}, int64_t{1000000}}) {
    SCOPED_TRACE(std::to_string(n) + " Datensätze");
    test::TempDir dir{"zevlarge"};
    makeMembers(dir / "MITGL.DBF", n);
    Workstation w{dir.path()};
    auto table = w.open(dir / "MITGL.DBF");
    MemberGridDialog* l = w.app.open<MemberGridDialog>(table->area());
    BrowseGrid& g = *l->grid;

    ASSERT_TRUE(g.setIndexOrder(1).isOk());
    EXPECT_EQ(g.rows().size(), static_cast<size_t>(kVisible));
    EXPECT_LE(g.rowsRead(), static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.totalCount(), n);

    auto reads = [&](const std::function<void()>& step) {
      uint64_t rows = g.rowsRead(), visited = g.recordsVisited();
      step();
      return Reads{g.rowsRead() - rows, g.recordsVisited() - visited};
    };
    Reads end = reads([&] { g.end(); });
    EXPECT_LE(end.rows, static_cast<uint64_t>(kVisible));
    EXPECT_LE(end.visited, static_cast<uint64_t>(kVisible + 2));
    EXPECT_EQ(g.rows().back().cells[0], number(n));
    EXPECT_EQ(g.rows().size(), static_cast<size_t>(kVisible));
    endReads.push_back(end);

    Reads page = reads([&] { g.pageUp(); });
    EXPECT_LE(page.rows, static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.rows().back().cells[0], number(n - kVisible));

    // Dragging the thumb to the middle goes by key position.
    int middle = g.scrollRange() / 2;
    Reads drag = reads([&] { g.userScrollTo(middle); });
    EXPECT_LE(drag.rows, static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.rows().front().cells[0], number(int64_t{middle} * g.scrollDivisor() + 1));
    EXPECT_EQ(g.scrollPos(), middle);

    Reads down = reads([&] { g.down(); });
    EXPECT_LE(down.rows, 1u);  // the current row moves within the page
    EXPECT_TRUE(g.selectedRecords().empty());
  }
  // The same work on a thousand records and on a million.
  ASSERT_EQ(endReads.size(), 2u);
  EXPECT_EQ(endReads[0].rows, endReads[1].rows);
  EXPECT_EQ(endReads[0].visited, endReads[1].visited);
}

}  // namespace
}  // namespace zev::fw
