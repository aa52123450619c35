// Address labels on an A4 sheet of 3 x 8: one member per label, filled in
// rows or columns, starting after the labels already used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "ReportTestSupport.h"
#include "report/PageImageRenderer.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "support/TempDir.h"

namespace zev::report {
namespace {

using namespace test;

std::string labelLayout(const std::string& order, int skip) {
  return "report title=\"Etiketten\"\n"
         "page size=A4 margins=0,0,0,0\n"
         "labels columns=3 rows=8 width=70 height=37 top=0.5 order=" +
         order + " skip=" + std::to_string(skip) +
         "\n"
         "font standard size=10\n"
         "band detail height=37\n"
         "  field 6 6 60 5 font=standard size=7 : MITGNR\n"
         "  field 6 12 60 5 : TRIM(NAME)+\", \"+VNAME\n"
         "  field 6 17 60 5 : STRASSE\n"
         "  field 6 24 60 5 bold : TRIM(PLZ)+\" \"+ORT\n"
         "  field 6 30 60 5 grow : BEMERK\n";
}

struct Placed {
  double x, y;
};

// Where each member number is printed, per sheet.
std::vector<std::map<std::string, Placed>> numbers(const ReportDocument& doc) {
  std::vector<std::map<std::string, Placed>> out;
  for (const auto& page : doc.pages) {
    out.emplace_back();
    for (const TextRun* t : textsOf(page))
      if (t->font.size == 7) out.back()[t->text] = {t->x, t->y};
  }
  return out;
}

class Labels : public ::testing::Test {
 protected:
  ReportDocument print(const std::string& order, int skip, int members) {
    Layout layout = parseOrFail(labelLayout(order, skip), "ETIKET.RRW");
    rows = sampleMembers(members);
    MemoryDataSource src = memberSource(rows);
    auto doc = ReportEngine(layout, Platform::system()).run(src, measurer, {});
    EXPECT_TRUE(doc.isOk()) << doc.status().message();
    return doc.isOk() ? std::move(*doc) : ReportDocument();
  }
  std::vector<MemberRow> rows;
  QtTextMeasurer measurer;
};

TEST_F(Labels, ThirtyMembersFillOneSheetAcrossAndSixOfTheNext) {
  ReportDocument doc = print("across", 0, 30);
  ASSERT_EQ(doc.pages.size(), 2u);
  auto placed = numbers(doc);
  EXPECT_EQ(placed[0].size(), 24u);
  EXPECT_EQ(placed[1].size(), 6u);
  for (int i = 0; i < 30; ++i) {
    int cell = i % 24, col = cell % 3, row = cell / 3;
    const Placed& p = placed[i / 24].at(rows[i].mitgnr);
    EXPECT_NEAR(p.x, col * 70 + 6, 0.01) << i;
    EXPECT_NEAR(p.y, 0.5 + row * 37 + 6, 0.01) << i;
  }
  // Nothing of a label reaches into the next one: the long remark is cut at
  // the label's lower edge.
  for (const auto& page : doc.pages)
    for (const TextRun* t : textsOf(page)) {
      double labelTop = 0.5 + std::floor((t->y - 0.5) / 37) * 37;
      EXPECT_LE(t->y + t->h, labelTop + 37 + 0.01) << t->text;
    }
}

TEST_F(Labels, UsedLabelsAreSkippedAndColumnsFilledDownwards) {
  ReportDocument doc = print("down", 5, 4);
  ASSERT_EQ(doc.pages.size(), 1u);
  auto placed = numbers(doc)[0];
  // Positions 5..8 down the columns: column 0 rows 5-7, then column 1 row 0.
  const Placed expected[] = {{6, 0.5 + 5 * 37 + 6}, {6, 0.5 + 6 * 37 + 6}, {6, 0.5 + 7 * 37 + 6}, {76, 0.5 + 6}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(placed.at(rows[i].mitgnr).x, expected[i].x, 0.01) << i;
    EXPECT_NEAR(placed.at(rows[i].mitgnr).y, expected[i].y, 0.01) << i;
  }
}

TEST_F(Labels, SheetImageForThePreview) {
  ReportDocument doc = print("across", 2, 20);
  auto img = PageImageRenderer::render(doc, 0, 1.25);
  ASSERT_TRUE(img.isOk());
  zev::test::TempDir dir;
  auto png = dir / "etiketten.png";
  ASSERT_TRUE(img->save(QString::fromStdString(png.string())));
  if (const char* out = std::getenv("ZEV_SCREENSHOT_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(out) / "report-etiketten.png",
                               std::filesystem::copy_options::overwrite_existing);
  // The two used labels at the top left stay white.
  const int w = static_cast<int>(140 / 25.4 * 120), h = static_cast<int>(37 / 25.4 * 120);
  int dark = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qGray(img->pixel(x, y)) < 128) ++dark;
  EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace zev::report
