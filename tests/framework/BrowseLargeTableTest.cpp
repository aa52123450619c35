// A browse grid over a table of a million members reads no more records
// than one over a thousand: only the rows it shows, whether it opens, pages,
// jumps to the end or is dragged to the middle; the scroll bar comes from
// the order's key count and key positions.
#include <gtest/gtest.h>

#include <cstdio>

#include "TableTestSupport.h"
#include "framework/QD_BROWSE.h"
#include "framework/QD_WDIALOG.h"

namespace zev::fw {
namespace {

using test::Workstation;

constexpr int kVisible = 20;

class LISTE : public QD_WDIALOG {
 public:
  LISTE(QD_APP& app, xbase::WorkArea* area) : QD_WDIALOG(app, "LISTE"), area_(area) {}
  void Declare(DialogLayout& d) override { d.row().browse(101, "Mitglieder", 60, kVisible); }
  void OnInitDialog() override {
    grid = NewBrowse(101, area_, {BrowseColumn::field("MITGNR", "Mitgliedsnr.", 95), BrowseColumn::field("NAME", "Name", 150)},
                     "LISTE", 0, QD_BROWSE::kNoFill);
    QD_WDIALOG::OnInitDialog();
  }
  QD_BROWSE* grid = nullptr;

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
    LISTE* l = w.app.Open<LISTE>(table->area());
    QD_BROWSE& g = *l->grid;

    ASSERT_TRUE(g.SetIndexOrder(1).isOk());
    EXPECT_EQ(g.Rows().size(), static_cast<size_t>(kVisible));
    EXPECT_LE(g.RowsRead(), static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.Get_nGesamt(), n);

    auto reads = [&](const std::function<void()>& step) {
      uint64_t rows = g.RowsRead(), visited = g.RecordsVisited();
      step();
      return Reads{g.RowsRead() - rows, g.RecordsVisited() - visited};
    };
    Reads end = reads([&] { g.End(); });
    EXPECT_LE(end.rows, static_cast<uint64_t>(kVisible));
    EXPECT_LE(end.visited, static_cast<uint64_t>(kVisible + 2));
    EXPECT_EQ(g.Rows().back().cells[0], number(n));
    EXPECT_EQ(g.Rows().size(), static_cast<size_t>(kVisible));
    endReads.push_back(end);

    Reads page = reads([&] { g.PageUp(); });
    EXPECT_LE(page.rows, static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.Rows().back().cells[0], number(n - kVisible));

    // Dragging the thumb to the middle goes by key position.
    int middle = g.ScrollRange() / 2;
    Reads drag = reads([&] { g.UserScrollTo(middle); });
    EXPECT_LE(drag.rows, static_cast<uint64_t>(kVisible));
    EXPECT_EQ(g.Rows().front().cells[0], number(int64_t{middle} * g.ScrollDivisor() + 1));
    EXPECT_EQ(g.ScrollPos(), middle);

    Reads down = reads([&] { g.Down(); });
    EXPECT_LE(down.rows, 1u);  // the current row moves within the page
    EXPECT_TRUE(g.Get_aSelRecords().empty());
  }
  // The same work on a thousand records and on a million.
  ASSERT_EQ(endReads.size(), 2u);
  EXPECT_EQ(endReads[0].rows, endReads[1].rows);
  EXPECT_EQ(endReads[0].visited, endReads[1].visited);
}

}  // namespace
}  // namespace zev::fw
