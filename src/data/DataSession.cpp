#include "data/DataSession.h"

#include "data/SharedTable.h"
#include "xbase/StandardIndexes.h"

namespace zev::data {

DataSession::DataSession(Platform& platform, Ui& ui, ErrorLog* errorLog)
    : platform_(platform), ui_(ui), errorLog_(errorLog), env_(platform) {
  xbase::StandardIndexes::install(env_);
  // A table or memo file cut short opens as far as it goes; the clerk is
  // told once per file and session to call the administrator, the log
  // keeps it for him.
  env_.setDamageNotice([this](const std::string& problem) {
    log("Datei beschädigt", problem);
    if (!damageShown_.insert(problem).second) return;
    (void)ui_.messageBox({"Datei beschädigt", problem + "\r\nBitte den Administrator verständigen.", Buttons::Ok,
                          MessageIcon::Exclamation, 0});
  });
}

// Nobody is left to tell at this point; every write was committed and
// reported when it was made.
DataSession::~DataSession() { (void)closeAllTables(); }

void DataSession::log(const std::string& text, const std::string& detail) {
  logged_.push_back(detail.empty() ? text : text + " , " + detail);
  if (errorLog_) errorLog_->log(text, detail);
}

void DataSession::endProgram() {
  endRequested_ = true;
  if (endProgram_) endProgram_();
}

void DataSession::postMainWindow(int message, int64_t wParam, int64_t lParam) {
  if (poster_) poster_(message, wParam, lParam);
}

Status DataSession::closeAllTables() {
  for (auto& e : registry_.takeAll())
    if (e.table) e.table->detach();
  return env_.closeAll();
}

std::string DataSession::tableFolder(int area, int nIndex) {
  if (lRepository) return "";
  xbase::WorkArea* a = env_.area(area);
  if (!a) return "";
  if (nIndex <= 0) {
    std::string dir = a->path().parent_path().string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
  }
  if (static_cast<size_t>(nIndex) > a->indexCount()) return "";
  auto p = a->index(static_cast<size_t>(nIndex - 1))->path();
  if (!p.has_extension()) p += ".NTX";
  return p.string();
}

}  // namespace zev::data
