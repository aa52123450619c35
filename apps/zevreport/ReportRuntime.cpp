#include "ReportRuntime.h"

#include <iostream>

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "base/StringUtil.h"
#include "output/OpenModes.h"
#include "output/ReportWindowRegistry.h"
#include "output/RunAnswer.h"
#include "report/PrinterOutput.h"
#include "xbase/Environment.h"

namespace zev::reportapp {
namespace {

std::string code(const output::ControlRecord& r) { return std::string(trim(r.RI_PRINTER)); }

}  // namespace

ReportRuntime::ReportRuntime(Platform& platform, RuntimeArguments args, int64_t pid, bool screen, bool previews)
    : platform_(platform), args_(std::move(args)), pid_(pid), screen_(screen), previews_(previews) {}

Result<std::vector<output::ControlRecord>> ReportRuntime::readJobs() {
  std::filesystem::path table = platform_.resolveCase(args_.controlTable);
  std::string tableName = table.stem().string();
  xbase::Environment env(platform_);
  auto area = env.open(table, output::readOnlyTable());
  if (!area) return Status(area.status().code(), "Datenbank " + table.string() + ": " + area.status().message());
  std::vector<output::ControlRecord> jobs;
  if (args_.record > 0) {
    ZEV_RETURN_IF_ERROR((*area)->goTo(args_.record));
    std::string name;
    if (!(*area)->eof() && !(*area)->isDeleted()) {
      auto rec = output::ControlRecord::read(**area);
      if (!rec) return rec.status();
      // The whole texts of fields that hold only what fits.
      for (const auto& [field, text] : args_.values)
        if (std::string* member = rec->textField(field)) *member = text;
      name = std::string(trim(rec->RI_REPORT));
      if (!name.empty()) jobs.push_back(std::move(*rec));
    }
    if (jobs.empty())
      return Status::notFound("Der Report " + (name.empty() ? std::to_string(args_.record) : name) +
                              " ist in der Datenbank " + tableName + ".DBF nicht vorhanden!");
    return jobs;
  }
  for (Status s = (*area)->goTop(); !(*area)->eof(); s = (*area)->skip(1)) {
    if (!s.isOk()) return s;
    auto rec = output::ControlRecord::read(**area);
    if (!rec) return rec.status();
    rec->RI_DISPERR = false;  // a batch answers in RRUNOUT
    if (!trim(rec->RI_REPORT).empty()) jobs.push_back(std::move(*rec));
  }
  return jobs;
}

int ReportRuntime::run() {
  auto jobs = readJobs();
  answer_ = args_.record == 0;
  if (!jobs) {
    answer_ = true;
    fail(nullptr, jobs.status());
  } else {
    for (const auto& rec : *jobs) {
      if (!rec.RI_DISPERR) answer_ = true;
      if (reportName_.empty()) reportName_ = std::string(trim(rec.RI_REPORT));
      Status s = runJob(rec);
      if (!s.isOk()) fail(&rec, s);
    }
  }
  if (answer_) {
    Status s = output::RunAnswer::write(platform_, platform_.resolveCase(args_.controlTable).parent_path(), pid_,
                                        reportName_, messages_);
    if (!s.isOk()) std::cerr << "zevreport: RRUNOUT: " << s.message() << "\n";
  }
  return windows_;
}

void ReportRuntime::fail(const output::ControlRecord* record, const Status& status) {
  ++errors_;
  std::string text = status.message();
  std::cerr << "zevreport: " << text << "\n";
  if (record && record->RI_DISPERR && args_.record > 0 && screen_) {
    QMessageBox::critical(nullptr, "Fehler", QString::fromStdString(text));
    return;
  }
  // A message that cannot be shown is answered, whatever the record asks.
  answer_ = true;
  messages_.push_back(record && args_.record == 0 ? std::string(trim(record->RI_REPORT)) + ": " + text : text);
}

Status ReportRuntime::runJob(const output::ControlRecord& record) {
  auto job = std::make_unique<ReportJob>(platform_, args_.layoutDir, record);
  std::string c = code(record);
  bool exportCode = c == "A" || c == "M" || c == "?" || c == "W";
  std::filesystem::path out = job->outputFile();
  if (exportCode && out.empty() && screen_) {
    // No file named: the person chooses one (or gives up, which is no error).
    QString name = QFileDialog::getSaveFileName(
        nullptr, QString::fromStdString(job->title()), QString(),
        "Exportdatei (*.csv *.txt);;dBASE-Tabelle (*.dbf);;Excel-Tabelle (*.xls);;PDF (*.pdf);;Alle Dateien (*)");
    if (name.isEmpty()) return Status::ok();
    out = name.toStdString();
  }
  // The printer and the preview need the laid-out pages; a PDF is laid out
  // and written page by page.
  ZEV_RETURN_IF_ERROR(job->prepare(c == "P" || c == "D"));
  if (c.empty()) return job->writePdf(out);
  if (exportCode) return job->writeExport(out, c == "W");
  if (c == "P") return print(*job);
  if (c == "D") {
    if (!previews_) return Status::unsupported("Vorschau ohne Bildschirm nicht möglich.");
    output::ReportWindowRegistry registry(platform_, output::ReportWindowRegistry::defaultFolder(platform_));
    auto reg = registry.registerWindow(job->title());
    std::unique_ptr<output::ReportWindowRegistry::Registration> registration;
    if (reg) registration = std::move(*reg);
    else std::cerr << "zevreport: Fensterliste: " << reg.status().message() << "\n";
    auto* window = new PreviewWindow(platform_, std::move(job), std::move(registration));
    window->show();
    ++windows_;
    return Status::ok();
  }
  return Status::invalid("Unbekannte Ausgabeart >" + c + "<.");
}

Status ReportRuntime::print(ReportJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  std::string wanted(trim(job.record().RI_WPTR));
  report::PageRange range;
  range.copies = std::max(1, job.record().RI_COPIES);
  range.last = std::max(0, job.record().RI_ENDPAGE);
  if (printerSetup_) {
    printerSetup_(printer);
  } else if (wanted == "?") {
    if (!screen_) return Status::unsupported("Druckerauswahl ohne Bildschirm nicht möglich.");
    // The dialog offers the copies of the control record and the pages of
    // the report; what the person chooses there is what is printed.
    const int pages = static_cast<int>(job.document().pages.size());
    printer.setCopyCount(range.copies);
    QPrintDialog dialog(&printer);
    dialog.setObjectName("printDialog");
    dialog.setWindowTitle(QString::fromStdString(job.title()));
    dialog.setMinMax(1, std::max(1, pages));
    if (dialog.exec() != QDialog::Accepted) return Status::ok();
    range.copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);  // the copies are painted, one after the other
    if (printer.printRange() == QPrinter::PageRange) {
      range.first = printer.fromPage();
      range.last = printer.toPage();
    }
  } else if (!wanted.empty()) {
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(wanted));
    if (info.isNull()) return Status::notFound("Drucker >" + wanted + "< nicht gefunden.");
    printer.setPrinterName(info.printerName());
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return Status::notFound("Kein Drucker eingerichtet.");
  }
  printer.setDocName(QString::fromStdString(job.title()));
  return report::PrinterOutput::print(job.document(), printer, range);
}

}  // namespace zev::reportapp
