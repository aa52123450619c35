// A layout prints a member's IBAN with OUTPUTIBAN: masked but for its last
// five places where the association prints IBANs masked, whole otherwise.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "base/Platform.h"
#include "payments/PaymentPrintFunctions.h"
#include "report/TableDataSource.h"
#include "support/NewDataSet.h"
#include "support/TempDir.h"
#include "xbase/Environment.h"
#include "xbase/StandardIndexes.h"

namespace zev::report {
namespace {

TEST(PaymentFunctionsInLayouts, OutputIbanPrintsTheIbanMaskedOrWhole) {
  zev::test::TempDir dir;
  zev::test::copyTemplateDataSet(dir.path());
  {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    auto bank = env.open(dir.path() / "MITGBANK.DBF");
    ASSERT_TRUE(bank.isOk());
    ASSERT_TRUE((*bank)->appendBlank().isOk());
    ASSERT_TRUE((*bank)->putText("MITGNR", "1000001").isOk());
    ASSERT_TRUE((*bank)->putText("IBANNR", "DE89 3704 0044 0532 0130 00").isOk());
    ASSERT_TRUE((*bank)->commit().isOk());
  }
  Layout layout = test::parseOrFail(
      "report title=\"Konten\"\nband detail height=5\n  field 0 0 60 5 : OUTPUTIBAN(\"IBANNR\", IBANNR, 27)\n");
  struct Case {
    bool mask;
    const char* printed;
  } cases[] = {{true, "XXXX XXXX XXXX XXXX XX30 00"}, {false, "DE89 3704 0044 0532 0130 00"}};
  for (const auto& c : cases) {
    xbase::Environment env;
    xbase::StandardIndexes::install(env);
    TableSourceOptions o;
    o.master = dir.path() / "MITGBANK.DBF";
    o.functions = [&](xbase::expr::FunctionRegistry& r) { return payments::PaymentPrintFunctions::registerWith(r, c.mask); };
    auto source = TableDataSource::open(env, layout, o);
    ASSERT_TRUE(source.isOk()) << source.status().message();
    auto compiled = (*source)->evaluator().compile("OUTPUTIBAN(\"IBANNR\", IBANNR, 27)");
    ASSERT_TRUE(compiled.isOk()) << compiled.status().message();
    ASSERT_TRUE(*(*source)->next());
    auto v = (*source)->evaluator().evaluate(**compiled);
    ASSERT_TRUE(v.isOk());
    EXPECT_EQ(v->text, c.printed);
  }
}

}  // namespace
}  // namespace zev::report
