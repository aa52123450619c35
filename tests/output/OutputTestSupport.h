// What the output tests share: a new data set from the delivered template
// (made once per test program, copied for every test) with the delivered
// layouts, a clerk's workstation on it with a scripted person, the report
// runtime started as the program starts it, and readers for its results.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Money.h"
#include "data/DataSession.h"
#include "output/ReportRunContext.h"
#include "output/ReportRuns.h"
#include "support/FileText.h"
#include "support/NewDataSet.h"
#include "support/PdfText.h"
#include "support/ScriptedUi.h"
#include "support/StatusAssert.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"
#include "xbase/Environment.h"

namespace zev::test {

// A member as the list work table holds one.
struct ListMember {
  std::string mitgnr, anrede, name, vname, strasse, plz, ort;
  Money open;  // OSUBTRG
  Date gebdat;
};

// n members with German names (umlauts, ß) and amounts whose cents add up
// exactly only in decimal arithmetic; sorted by member number.
std::vector<ListMember> sampleListMembers(int n);

// The test platform whose monotonic clock can be slowed down, so that waits
// counted in seconds of the program give a slow machine more real time.
class OutputPlatform : public TestPlatform {
 public:
  int clockDivisor = 1;
  int64_t monotonicMillis() override { return TestPlatform::monotonicMillis() / clockDivisor; }
};

class OutputWorkplace {
 public:
  OutputWorkplace();
  ~OutputWorkplace();

  TempDir dir{"zevout"};
  std::filesystem::path data;     // the data set
  std::filesystem::path work;     // the clerk's work folder
  std::filesystem::path windows;  // the preview registry
  OutputPlatform platform;
  ScriptedUi ui;
  std::unique_ptr<data::DataSession> session;
  std::unique_ptr<output::ReportRunContext> ctx;

  // The list work table with the members (file in the work folder).
  std::filesystem::path writeMemberList(const std::vector<ListMember>& members, const std::string& name = "LISTMI01");
  // Runs the runtime as the program does and waits for it: the exit code.
  int runRuntime(const std::vector<std::string>& args);
  // Writes the control record of a report and runs it to the end; the
  // runtime's exit code.
  int runReport(const std::string& report, const output::FieldValues& values);
  // The runtime's answer to the last run (RRUNOUT next to its control
  // table, by default the data set's), joined by line breaks; "<keine
  // Antwort>" when there is none.
  std::string answer(const std::filesystem::path& folder = {}) const;

  int lastPid = 0;
};

}  // namespace zev::test
