// Shared pieces of the report tests: a Qt application for fonts and
// painting, sample member rows, and helpers that read laid-out pages and
// run the poppler tools on PDFs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Money.h"
#include "report/Layout.h"
#include "report/MemoryDataSource.h"
#include "report/ReportDocument.h"
#include "support/CommandRun.h"

namespace zev::report::test {

// One member row of the member list's work table.
struct MemberRow {
  std::string mitgnr, name, vname, strasse, plz, ort, verein;
  Money open;  // OSUBTRG
  zev::Date aufndat;
  std::string bemerk;  // memo
};

// n members over three mandants ("1", "2", "3"), sorted by mandant and
// member number, with German names (umlauts, ß) and amounts whose cents make
// a float sum drift.
std::vector<MemberRow> sampleMembers(int n);
// A data source over the rows with the columns MITGNR, NAME, VNAME, STRASSE,
// PLZ, ORT, VEREIN, OSUBTRG, AUFNDAT, BEMERK and the expressions
// TRIM(NAME)+", "+VNAME and TRIM(PLZ)+" "+ORT.
MemoryDataSource memberSource(const std::vector<MemberRow>& rows);

// The layout text with the file's name for messages; fails the test on an error.
Layout parseOrFail(const std::string& text, const std::string& name = "TEST.RRW",
                   const std::filesystem::path& dir = {});
std::filesystem::path layoutPath(const std::string& name);  // tests/report/layouts/<name>

// All text runs of a page, top to bottom, left to right.
std::vector<const TextRun*> textsOf(const ReportPage& page);
bool pageHasText(const ReportPage& page, const std::string& text);
// The texts of the runs at about the given left edge (mm), top to bottom.
std::vector<std::string> columnTexts(const ReportPage& page, double x);

// Saves the page as the documentation's screenshot docs/screenshots/<name>
// when ZEV_SCREENSHOT_DIR names the folder to write to.
void keepScreenshot(const ReportDocument& doc, int pageIndex, const std::string& name);

// A short name of letters, digits and blanks for parameterised tests.
std::string asciiLabel(std::string_view text, size_t max = 48);

// Runs a shell command and returns what it printed; fails the test when the
// command fails.
inline std::string runCommand(const std::string& command) { return zev::test::commandOutput(command); }

}  // namespace zev::report::test
