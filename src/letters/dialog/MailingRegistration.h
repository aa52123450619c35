// Makes the mailings reachable: the dialog "Email versenden" for its menu
// command 516, and the hand-over of a PDF batch to it (PDF mode).
#pragma once

#include <filesystem>
#include <functional>

#include "mail/SmtpSettings.h"
#include "output/PdfPerMember.h"

namespace zev::fw {
class ProgramShell;
}  // namespace zev::fw
namespace zev::app {
class MainWindow;
}  // namespace zev::app

namespace zev::letters {

class MailingDialog;

// `adjust` may change the transport settings of every mailing (the tests'
// certificate authority).
void registerMailing(fw::ProgramShell& shell, std::function<void(mail::SmtpSettings&)> adjust = {});

// What a PDF batch calls when its PDFs are made: the dialog opens (or comes
// to the front) with one recipient per PDF, each to get their own;
// nullptr when it cannot take them now (it is sending).
MailingDialog* mailPdfs(app::MainWindow& app, const output::PdfRun& run, const std::filesystem::path& folder);

}  // namespace zev::letters
