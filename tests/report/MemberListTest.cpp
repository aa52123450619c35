// A clerk prints the member list of 250 members: several pages, the page
// header on every page, the mandant's header again where a page begins in
// the middle of a mandant, sums per mandant, per page and in total that are
// exact to the cent, and "Seite x von y".
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ReportTestSupport.h"
#include "base/GermanFormat.h"
#include "report/LayoutParser.h"
#include "report/QtTextMeasurer.h"
#include "report/ReportEngine.h"
#include "report/ValueFormatter.h"

namespace zev::report {
namespace {

using namespace test;

class MemberList : public ::testing::Test {
 protected:
  void SetUp() override {
    auto l = LayoutParser::parseFile(Platform::system(), layoutPath("MITGLIST.RRW"));
    ASSERT_TRUE(l.isOk()) << l.status().message();
    layout = std::move(*l);
    rows = sampleMembers(250);
    options.printDate = Date::fromYmd(2024, 3, 15);
  }

  ReportDocument print() {
    MemoryDataSource src = memberSource(rows);
    ReportEngine engine(layout, Platform::system());
    auto doc = engine.run(src, measurer, options);
    EXPECT_TRUE(doc.isOk()) << doc.status().message();
    return doc.isOk() ? std::move(*doc) : ReportDocument();
  }

  static std::string amountText(Money m) { return ValueFormatter::formatNumberPattern(m.toDecimal(), "#.##0,00"); }

  Layout layout;
  std::vector<MemberRow> rows;
  ReportRunOptions options;
  QtTextMeasurer measurer;
};

// The detail column of member numbers sits at the left margin.
constexpr double kNumberColumn = 15;

TEST_F(MemberList, EveryMemberOnceAndHeadersOnEveryPage) {
  ReportDocument doc = print();
  ASSERT_GE(doc.pages.size(), 5u);
  std::multiset<std::string> listed;
  const std::string pages = std::to_string(doc.pages.size());
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    const ReportPage& page = doc.pages[p];
    SCOPED_TRACE("Seite " + std::to_string(p + 1));
    EXPECT_TRUE(pageHasText(page, "Mitgliederliste"));
    EXPECT_TRUE(pageHasText(page, "Stand: 15.03.2024"));
    EXPECT_TRUE(pageHasText(page, "Mitglieds-Nr."));
    EXPECT_TRUE(pageHasText(page, "Seite " + std::to_string(p + 1) + " von " + pages));
    for (const std::string& t : columnTexts(page, kNumberColumn))
      if (t.size() == 7 && t[0] >= '1' && t[0] <= '3') listed.insert(t);
    // Nothing is printed into the page footer's room or over the paper's edge.
    for (const TextRun* t : textsOf(page)) {
      EXPECT_LE(t->y + t->h, 297 - 12 + 0.01) << t->text;
      EXPECT_LE(t->x + t->w, 195 + 0.01) << t->text;
    }
  }
  ASSERT_EQ(listed.size(), rows.size());
  for (const auto& r : rows) EXPECT_EQ(listed.count(r.mitgnr), 1u) << r.mitgnr;
}

// Pages handed out one by one as they are laid out (the PDF written while
// the list is laid out) are the pages of the whole document, with the same
// "Seite x von y", also where each mandant begins its own page numbers.
TEST_F(MemberList, StreamedPagesAreThePagesOfTheWholeDocument) {
  for (bool resetPerMandant : {false, true}) {
    SCOPED_TRACE(resetPerMandant ? "page numbers per mandant" : "page numbers over the list");
    if (resetPerMandant) layout.groups[0].resetPage = true;
    ReportDocument whole = print();
    MemoryDataSource src = memberSource(rows);
    ReportEngine engine(layout, Platform::system());
    auto flow = engine.collect(src, options);
    ASSERT_TRUE(flow.isOk());
    std::vector<ReportPage> streamed;
    auto head = engine.stream(*flow, measurer, [&](ReportPage&& page) {
      streamed.push_back(std::move(page));
      return Status::ok();
    }, options);
    ASSERT_TRUE(head.isOk()) << head.status().message();
    EXPECT_TRUE(head->pages.empty()) << "no page kept beside the ones handed out";
    ASSERT_EQ(streamed.size(), whole.pages.size());
    for (size_t p = 0; p < streamed.size(); ++p) {
      EXPECT_EQ(streamed[p].number, whole.pages[p].number) << p;
      EXPECT_EQ(streamed[p].count, whole.pages[p].count) << p;
      std::vector<std::string> a, b;
      for (const TextRun* t : textsOf(streamed[p])) a.push_back(t->text);
      for (const TextRun* t : textsOf(whole.pages[p])) b.push_back(t->text);
      EXPECT_EQ(a, b) << "page " << p + 1;
    }
    if (resetPerMandant) EXPECT_LT(whole.pages.back().count, static_cast<int>(whole.pages.size()));
  }
}

TEST_F(MemberList, MandantHeaderRepeatsWhereAPageBeginsInsideTheMandant) {
  ReportDocument doc = print();
  std::map<std::string, std::string> mandantOf;
  for (const auto& r : rows) mandantOf[r.mitgnr] = r.verein;
  std::string lastMandant;
  int repeated = 0;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    auto numbers = columnTexts(doc.pages[p], kNumberColumn);
    std::vector<std::string> members;
    for (const auto& t : numbers)
      if (mandantOf.count(t)) members.push_back(t);
    if (members.empty()) continue;
    const std::string& first = mandantOf[members.front()];
    // Either a new mandant begins with its header, or the header is repeated:
    // every page with members names its mandant above the first of them.
    auto texts = textsOf(doc.pages[p]);
    bool headerAbove = false;
    for (const TextRun* t : texts) {
      if (t->text == members.front()) break;
      if (t->text == "Mandant") headerAbove = true;
    }
    EXPECT_TRUE(headerAbove) << "Seite " << p + 1;
    if (first == lastMandant) ++repeated;
    lastMandant = mandantOf[members.back()];
  }
  EXPECT_GT(repeated, 0);
}

TEST_F(MemberList, SumsAreExactToTheCent) {
  // Expected figures straight from the rows, in cents.
  std::map<std::string, Money> perMandant;
  std::map<std::string, int> countPerMandant;
  Money total;
  for (const auto& r : rows) {
    perMandant[r.verein] += r.open;
    ++countPerMandant[r.verein];
    total += r.open;
  }
  // A float sum of the same amounts is off: the cents are what protects us.
  double drift = 0;
  for (const auto& r : rows) drift += static_cast<double>(r.open.cents()) / 100.0;
  EXPECT_NE(drift * 100.0, static_cast<double>(total.cents()));

  MemoryDataSource src = memberSource(rows);
  ReportEngine engine(layout, Platform::system());
  auto flow = engine.collect(src, options);
  ASSERT_TRUE(flow.isOk()) << flow.status().message();
  EXPECT_EQ(flow->records, 250);
  int footers = 0;
  for (const FlowEntry& e : flow->entries) {
    if (e.type != FlowEntry::Type::Band) continue;
    const BandValues& b = e.band;
    if (b.band->kind == BandKind::GroupFooter) {
      const std::string mandant = b.values[2].text;
      EXPECT_EQ(b.values[4].number, perMandant[mandant].toDecimal()) << "Mandant " << mandant;
      EXPECT_EQ(b.values[3].number, Decimal::fromInt(countPerMandant[mandant]));
      ++footers;
    }
    if (b.band->kind == BandKind::Summary) {
      EXPECT_EQ(b.values[2].number, total.toDecimal());
      EXPECT_EQ(b.values[4].number, Decimal::fromInt(250));
    }
  }
  EXPECT_EQ(footers, 3);

  // On paper: the footer texts, the grand total in euro and the count.
  ReportDocument doc = print();
  const ReportPage& last = doc.pages.back();
  EXPECT_TRUE(pageHasText(last, amountText(total) + " €"));
  EXPECT_TRUE(pageHasText(last, "250"));
  int found = 0;
  for (const auto& [mandant, sum] : perMandant)
    for (const auto& page : doc.pages)
      if (pageHasText(page, amountText(sum))) {
        ++found;
        break;
      }
  EXPECT_EQ(found, 3);
}

TEST_F(MemberList, PageSumsAndCarryOver) {
  ReportDocument doc = print();
  std::map<std::string, Money> amountOf;
  for (const auto& r : rows) amountOf[r.mitgnr] = r.open;
  Money running;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    SCOPED_TRACE("Seite " + std::to_string(p + 1));
    const ReportPage& page = doc.pages[p];
    Money onPage;
    for (const auto& t : columnTexts(page, kNumberColumn))
      if (amountOf.count(t)) onPage += amountOf[t];
    // Header carry-over: everything before this page; footer: up to its end.
    auto carryHeader = columnTexts(page, 15 + 155);
    ASSERT_FALSE(carryHeader.empty());
    EXPECT_EQ(carryHeader.front(), amountText(running));
    running += onPage;
    auto pageSum = columnTexts(page, 15 + 27);
    ASSERT_EQ(pageSum.size(), 1u);
    EXPECT_EQ(pageSum.front(), amountText(onPage));
    EXPECT_EQ(carryHeader.back(), amountText(running));
  }
}

TEST_F(MemberList, RemarksWrapAndTakeRoomOnlyWhenPresent) {
  rows = sampleMembers(12);
  ReportDocument doc = print();
  ASSERT_EQ(doc.pages.size(), 1u);
  auto texts = textsOf(doc.pages[0]);
  // Member 4 has a remark: it wraps under the name and the next member
  // follows below it; members without remark follow each other at 9 - 4,5 mm.
  auto yOf = [&](const std::string& s) {
    for (const TextRun* t : texts)
      if (t->text == s) return t->y;
    ADD_FAILURE() << s << " fehlt";
    return 0.0;
  };
  EXPECT_NEAR(yOf(rows[2].mitgnr) - yOf(rows[1].mitgnr), 4.5, 0.01);
  double remarkRoom = yOf(rows[4].mitgnr) - yOf(rows[3].mitgnr);
  EXPECT_GT(remarkRoom, 9.0);  // two lines of remark
  int remarkLines = 0;
  for (const TextRun* t : texts)
    if (t->font.italic && t->y > yOf(rows[3].mitgnr) && t->y < yOf(rows[4].mitgnr)) ++remarkLines;
  EXPECT_EQ(remarkLines, 2);
}

TEST_F(MemberList, NoMembersStillGivesOnePageWithZeroTotals) {
  rows.clear();
  ReportDocument doc = print();
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_TRUE(pageHasText(doc.pages[0], "Seite 1 von 1"));
  EXPECT_TRUE(pageHasText(doc.pages[0], "0,00 €"));
  EXPECT_FALSE(pageHasText(doc.pages[0], "Mandant"));
}

TEST_F(MemberList, ACancelledRunStops) {
  int calls = 0;
  options.progress = [&](int64_t read) {
    ++calls;
    return read < 200;
  };
  MemoryDataSource src = memberSource(rows);
  ReportEngine engine(layout, Platform::system());
  auto doc = engine.run(src, measurer, options);
  ASSERT_FALSE(doc.isOk());
  EXPECT_EQ(doc.status().code(), StatusCode::Cancelled);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zev::report
