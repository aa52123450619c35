#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>

#include "report/LayoutParser.h"
#include "report/PageImageRenderer.h"

namespace zev::report::test {
namespace {

// Fonts and painting need a QGuiApplication; the tests run without a
// display on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QGuiApplication(argc_, argv_);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[16] = "test_report";
  char* argv_[2] = {name_, nullptr};
  QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

std::vector<MemberRow> sampleMembers(int n) {
  static const char* names[] = {"Müller", "Schäfer", "Groß", "Özdemir", "Weiß", "Bäcker", "Schmidt-Rottluff",
                                "Krüger", "Hoffmann", "Jäger", "Nußbaum", "Lehmann", "Çelik", "Wagner"};
  static const char* vnames[] = {"Jürgen", "Anna", "Käthe", "Björn", "Zoë", "Hans-Peter", "Sören", "Ülkü", "Maria"};
  static const char* streets[] = {"Hauptstraße", "Am Gänseanger", "Königsallee", "Lindenstraße", "Mühlenweg"};
  static const char* places[] = {"Köln", "München", "Düsseldorf", "Lüneburg", "Görlitz", "Berlin"};
  std::vector<MemberRow> rows;
  for (int i = 0; i < n; ++i) {
    MemberRow r;
    int mandant = i * 3 / n;  // three blocks, so the rows stay sorted by mandant
    r.verein = std::to_string(mandant + 1);
    char nr[16];
    std::snprintf(nr, sizeof nr, "%s%06d", r.verein.c_str(), i + 1);
    r.mitgnr = nr;
    r.name = names[(i * 5) % 14];
    r.vname = vnames[(i * 5) % 9];
    r.strasse = std::string(streets[i % 5]) + " " + std::to_string(1 + i % 97);
    r.plz = std::to_string(10000 + (i * 7919) % 89999);
    r.ort = places[(i * 5 + i / 6) % 6];
    // 0,10 and 0,20 steps: a float sum of these drifts, cents do not.
    r.open = Money::fromCents((i % 4 == 0) ? 10 : (i % 4 == 1) ? 20 : (i * 1237) % 20000 - 5000);
    r.aufndat = zev::Date::fromYmd(1990 + i % 30, 1 + i % 12, 1 + i % 28);
    if (i % 10 == 3)
      r.bemerk = "Hinweis für " + r.vname + ": Zahlt in Raten; Rückfragen \"bitte\" über die Geschäftsstelle in " + r.ort +
                 ". Unterlagen liegen vor.";
    rows.push_back(std::move(r));
  }
  return rows;
}

MemoryDataSource memberSource(const std::vector<MemberRow>& rows) {
  MemoryDataSource src({"MITGNR", "NAME", "VNAME", "STRASSE", "PLZ", "ORT", "VEREIN", "OSUBTRG", "AUFNDAT", "BEMERK"});
  for (const auto& r : rows)
    src.addRow({ReportValue::ofText(r.mitgnr), ReportValue::ofText(r.name + "    "), ReportValue::ofText(r.vname),
                ReportValue::ofText(r.strasse), ReportValue::ofText(r.plz), ReportValue::ofText(r.ort),
                ReportValue::ofText(r.verein), ReportValue::ofNumber(r.open.toDecimal()),
                ReportValue::ofDate(r.aufndat), ReportValue::ofText(r.bemerk)});
  src.define("TRIM(NAME)+\", \"+VNAME", [](const MemoryDataSource& s) {
    std::string name = s.field("NAME").text;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return ReportValue::ofText(name + ", " + s.field("VNAME").text);
  });
  src.define("TRIM(PLZ)+\" \"+ORT", [](const MemoryDataSource& s) {
    return ReportValue::ofText(s.field("PLZ").text + " " + s.field("ORT").text);
  });
  return src;
}

Layout parseOrFail(const std::string& text, const std::string& name, const std::filesystem::path& dir) {
  auto layout = LayoutParser::parse(text, name, dir);
  EXPECT_TRUE(layout.isOk()) << layout.status().message();
  if (!layout.isOk()) return Layout();
  return std::move(*layout);
}

std::filesystem::path layoutPath(const std::string& name) {
  return std::filesystem::path(ZEV_SOURCE_DIR) / "tests" / "report" / "layouts" / name;
}

std::vector<const TextRun*> textsOf(const ReportPage& page) {
  std::vector<const TextRun*> out;
  for (const auto& p : page.items)
    if (const auto* t = std::get_if<TextRun>(&p)) out.push_back(t);
  std::stable_sort(out.begin(), out.end(), [](const TextRun* a, const TextRun* b) {
    return std::abs(a->y - b->y) > 0.01 ? a->y < b->y : a->x < b->x;
  });
  return out;
}

bool pageHasText(const ReportPage& page, const std::string& text) {
  for (const TextRun* t : textsOf(page))
    if (t->text == text) return true;
  return false;
}

std::vector<std::string> columnTexts(const ReportPage& page, double x) {
  std::vector<std::string> out;
  for (const TextRun* t : textsOf(page))
    if (std::abs(t->x - x) < 0.01) out.push_back(t->text);
  return out;
}

void keepScreenshot(const ReportDocument& doc, int pageIndex, const std::string& name) {
  const char* dir = std::getenv("ZEV_SCREENSHOT_DIR");
  if (!dir) return;
  auto img = PageImageRenderer::render(doc, pageIndex, 1.0);
  ASSERT_TRUE(img.isOk()) << img.status().message();
  EXPECT_TRUE(img->save(QString::fromStdString((std::filesystem::path(dir) / name).string())));
}

std::string asciiLabel(std::string_view text, size_t max) {
  std::string out;
  for (char c : text) {
    if (out.size() >= max) break;
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) out += c;
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  return out;
}

}  // namespace zev::report::test
