// The report data source over tables: the master table in a work area (in
// the order of an index tag, optionally within a key range), its related
// tables positioned by seeks for every master record, and the values of the
// control record as pseudo-fields. Layout expressions are dBASE expressions
// compiled once (xbase::expr) and evaluated per record; texts come out in
// UTF-8, numbers as exact decimals.
//
//   xbase::Environment env(platform);
//   xbase::StandardIndexes::install(env);
//   TableSourceOptions o;
//   o.master = dir / "BANKLI.DBF";
//   o.indexFile = "BANKLI.CDX";
//   o.order = "IRELSBA";
//   o.parameters = {{"VEREIN", "0101"}, {"PARAM1", "F"}};
//   auto source = TableDataSource::open(env, layout, o);
//   ReportEngine(layout, platform).run(**source, measurer);
//
// Control values: RRWRUNIN->VEREIN, RRWRUNIN->PARAM1, ... always; the bare
// name (VEREIN, PARAM1, ...) as well unless the master table has a field of
// that name, which then wins.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <functional>

#include "base/Status.h"
#include "report/Layout.h"
#include "report/ReportDataSource.h"
#include "xbase/Environment.h"
#include "xbase/expr/FunctionRegistry.h"

namespace zev::report {

struct TableSourceOptions {
  std::filesystem::path master;  // the master table (".DBF" may be left out)
  // An index file to attach (relative names are found in the master's
  // folder); the structural CDX is attached anyway. "" = none.
  std::string indexFile;
  std::string order;  // tag name; "" = natural order
  // Key range within the order (CP850 text as typed; date orders take
  // yyyymmdd, numeric orders a number). Applied when either is set.
  std::optional<std::string> scopeLow, scopeHigh;
  std::filesystem::path relatedTable;  // what "table=RI_ALIAS1" of a relation means
  std::filesystem::path layoutDir;     // related tables are looked for here after the master's folder
  // Control values by name, CP850 bytes as the control table holds them.
  std::vector<std::pair<std::string, std::string>> parameters;
  // The program's functions the layouts call (OUTPUTIBAN, ...), registered
  // before any expression is compiled.
  std::function<Status(xbase::expr::FunctionRegistry&)> functions;
};

class TableDataSource : public ReportDataSource, private ValueEvaluator {
 public:
  // The alias under which the control values can always be reached.
  static constexpr const char* kParameterAlias = "RRWRUNIN";

  // Opens the master table (shared, read-only) and the related tables of the
  // layout in `env`. Failures carry the German message for the person.
  static Result<std::unique_ptr<TableDataSource>> open(xbase::Environment& env, const Layout& layout,
                                                       const TableSourceOptions& options);
  ~TableDataSource() override;

  Result<bool> next() override;
  ValueEvaluator& evaluator() override { return *this; }
  int64_t recordCountHint() override { return countHint_; }

  xbase::WorkArea& master() { return *master_; }

 private:
  struct Relation;
  explicit TableDataSource(xbase::Environment& env);
  Status openMaster(const TableSourceOptions& options);
  Status openRelation(const LayoutRelation& r, const TableSourceOptions& options);
  void registerParameters(const std::vector<std::pair<std::string, std::string>>& parameters);
  Status positionRelations();

  Result<std::unique_ptr<CompiledValue>> compile(std::string_view expression) override;
  Result<ReportValue> evaluate(const CompiledValue& compiled) override;

  xbase::Environment& env_;
  xbase::WorkArea* master_ = nullptr;
  std::vector<std::unique_ptr<Relation>> relations_;
  xbase::expr::FunctionRegistry functions_;
  bool started_ = false;
  int64_t countHint_ = -1;
};

}  // namespace zev::report
