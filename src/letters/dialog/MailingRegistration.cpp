#include "letters/dialog/MailingRegistration.h"

#include "app/MainWindow.h"
#include "common/Commands.h"
#include "framework/Application.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/MailingDialog.h"

namespace zev::letters {

void registerMailing(fw::ProgramShell& shell, std::function<void(mail::SmtpSettings&)> adjust) {
  shell.registerCommand(cmd::kMailing, [adjust](fw::Application& a) -> fw::Dialog* {
    auto* d = a.open<MailingDialog>();
    if (d && adjust) d->adjustSettings(adjust);
    return d;
  });
}

MailingDialog* mailPdfs(app::MainWindow& app, const output::PdfRun& run, const std::filesystem::path& folder) {
  auto* d = dynamic_cast<MailingDialog*>(app.openFunction(cmd::kMailing));
  return d && d->usePdfRun(run, folder) ? d : nullptr;
}

}  // namespace zev::letters
