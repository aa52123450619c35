// A demo data set: a new data set from the template (every table, index and
// starting row, ZEV4W.INI, the report layouts) filled with an invented
// association in Cologne: its address and SEPA master row, a demo clerk with
// rights, the three passwords, and a number of members with second persons,
// direct-debit accounts with valid IBANs, dues bookings in the journal and
// notes. The member tables are filled without index updates and their
// tags are then built in one go from the records (optionally every row is
// written with its index updates, as a clerk's program does: the same
// files, only much slower). The same seed and day give the same data set.
//
//   DemoOptions o;
//   o.members = 300;
//   auto made = DemoDataSet::create(session, schema, templateDir, dir, o);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Date.h"
#include "base/Status.h"
#include "data/DataSession.h"
#include "data/DataSetSchema.h"

namespace zev::demo {

struct DemoOptions {
  int members = 300;
  uint64_t seed = 4711;
  Date today;                                     // empty: the platform's today
  std::string verein = "01";
  std::string name = "Mieterverein am Rhein e.V.";
  std::string user = "DEMO";                      // the clerk with all rights (RECHTE)
  std::string password = "demo";                  // the three passwords of the association
  bool login = true;                              // asked at start (ZEVSTAM1.UPD12)
  int passwordIterations = 600000;                // PBKDF2 iterations of the stored passwords
  bool indexEveryRow = false;                     // member rows with their index updates, one by one
};

struct DemoReport {
  int members = 0;        // MITGLIED rows
  int active = 0;         // of them without an end of membership
  int accounts = 0;       // MITGBANK rows
  int secondPersons = 0;  // MIPERSON rows
  int bookings = 0;       // JOURNAL rows
  int notes = 0;          // MITGVERW rows
};

class DemoDataSet {
 public:
  // The largest member count (the member-number picture has six running digits).
  static constexpr int kMaxMembers = 999999;

  // Creates the data set in `dir` (made when missing). A folder that holds
  // a data set already is refused and left alone.
  static Result<DemoReport> create(data::DataSession& session, const data::DataSetSchema& schema,
                                   const std::filesystem::path& templateDir, const std::filesystem::path& dir,
                                   const DemoOptions& options);
};

}  // namespace zev::demo
