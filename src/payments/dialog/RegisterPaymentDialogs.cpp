#include "payments/dialog/RegisterPaymentDialogs.h"

#include "app/MainWindow.h"
#include "common/Commands.h"
#include "payments/dialog/AccountCheckDialog.h"
#include "payments/dialog/BankDataDialog.h"
#include "payments/dialog/ContributionAdjustmentDialog.h"
#include "payments/dialog/DirectDebitDialog.h"
#include "payments/dialog/DunningDialog.h"
#include "payments/dialog/IbanConversionDialog.h"
#include "payments/dialog/StatementBookingDialog.h"

namespace zev::payments {

void registerPaymentDialogs(app::MainWindow& app, ReportSetup configure) {
  app.registerDialog(app::cmd::kDebitAccounts,
                     [](app::MainWindow& a) -> fw::Dialog* { return a.open<BankDataDialog>(a.cMitgnr); });
  app.registerDialog(app::cmd::kCheckAccounts,
                     [configure](app::MainWindow& a) -> fw::Dialog* { return a.open<AccountCheckDialog>(configure); });
  app.registerDialog(app::cmd::kBankCodeExchange,
                     [](app::MainWindow& a) -> fw::Dialog* { return a.open<IbanConversionDialog>(); });
  app.registerDialog(app::cmd::kDirectDebits,
                     [configure](app::MainWindow& a) -> fw::Dialog* { return a.open<DirectDebitDialog>(configure); });
  app.registerDialog(app::cmd::kDunning,
                     [configure](app::MainWindow& a) -> fw::Dialog* { return a.open<DunningDialog>(configure); });
  app.registerDialog(app::cmd::kDuesUpdate,
                     [](app::MainWindow& a) -> fw::Dialog* { return a.open<ContributionAdjustmentDialog>(); });
  app.registerDialog(app::cmd::kBookStatement,
                     [configure](app::MainWindow& a) -> fw::Dialog* { return a.open<StatementBookingDialog>(configure); });
}

}  // namespace zev::payments
