#include "data/SharedTable.h"

#include <cctype>

#include "base/StringUtil.h"
#include "data/AppendedRow.h"
#include "data/DataTexts.h"
#include "xbase/AliasName.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/index/NtxFile.h"

namespace zev::data {
namespace {

// Releases the record locks after a write, whose outcome is told already; a
// lock that cannot be released (the network is gone) ends with the table's
// close.
void releaseLocks(xbase::WorkArea& a) { (void)a.unlockAll(); }

// Writes what is pending in an area that is let go (and closes it when
// asked): the problem, "" when there was none. Nothing else would tell it.
std::string letGo(xbase::Environment& env, xbase::WorkArea* a, bool close) {
  Status s = a->commit();
  releaseLocks(*a);
  if (close) {
    Status c = env.close(a);
    if (s.isOk()) s = c;
  }
  return s.isOk() ? std::string() : DataTexts::nachricht(1) + "\r\n" + s.message();
}

std::string tf(bool b) { return b ? "T" : "F"; }

bool hasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// The alias of a table file: the engine's rule, then a leading "#" dropped
// and "$" turned into "S"; a taken alias raises its last character.
std::string aliasFor(xbase::Environment& env, const std::filesystem::path& file) {
  std::string alias = xbase::AliasName::fromFileName(file.filename().string());
  if (alias.size() > 1 && alias[0] == '#') alias.erase(0, 1);
  for (char& c : alias)
    if (c == '$') c = 'S';
  while (env.area(alias)) alias = xbase::AliasName::next(alias);
  return alias;
}

// DOS error code of a failed open, as the log entries carry it.
int dosCode(const Status& s) {
  switch (s.code()) {
    case StatusCode::NotFound: return 2;
    case StatusCode::ShareConflict:
    case StatusCode::Locked: return 32;
    case StatusCode::IoError: return 5;
    default: return 0;
  }
}

}  // namespace

SharedTable::~SharedTable() = default;

SharedTable::Ptr SharedTable::open(DataSession& session, const std::string& cName, bool lShared, bool lNewArea,
                                  bool lReadOnly, std::vector<std::string> aIndex, std::string cDriver,
                                  std::source_location caller) {
  NetTableRequest r;
  r.cName = cName;
  r.lShared = lShared;
  r.lNewArea = lNewArea;
  r.lReadOnly = lReadOnly;
  r.aIndex = std::move(aIndex);
  r.cDriver = toUpperAscii(cDriver);
  return openNew(session, r, caller);
}

SharedTable::Ptr SharedTable::open(DataSession& session, const char* cName, bool lShared, bool lNewArea,
                                  bool lReadOnly, std::vector<std::string> aIndex, std::string cDriver,
                                  std::source_location caller) {
  return open(session, std::string(cName ? cName : ""), lShared, lNewArea, lReadOnly, std::move(aIndex),
             std::move(cDriver), caller);
}

SharedTable::Ptr SharedTable::open(DataSession& session, bool lShowErrorBox, const std::string& cName, bool lShared,
                                  bool lNewArea, bool lReadOnly, std::vector<std::string> aIndex, std::string cDriver,
                                  std::source_location caller) {
  NetTableRequest r;
  r.lShowErrorBox = lShowErrorBox;
  r.cName = cName;
  r.lShared = lShared;
  r.lNewArea = lNewArea;
  r.lReadOnly = lReadOnly;
  r.aIndex = std::move(aIndex);
  r.cDriver = toUpperAscii(cDriver);
  return openNew(session, r, caller);
}

SharedTable::Ptr SharedTable::open(DataSession& session, const NetTableRequest& request, std::source_location caller) {
  return openNew(session, request, caller);
}

SharedTable::Ptr SharedTable::open(DataSession& session, const std::vector<NetTableRequest::Arg>& args,
                                  std::source_location caller) {
  auto request = NetTableRequest::fromArgs(args);
  if (!request) {
    Ptr t(new SharedTable(session));
    t->caller_ = caller;
    t->cError = request.status().message() + t->callerText();
    session.log(request.status().message(), t->callerText());
    return t;
  }
  return openNew(session, *request, caller);
}

SharedTable::Ptr SharedTable::openNew(DataSession& session, const NetTableRequest& request, std::source_location caller) {
  Ptr self(new SharedTable(session));
  self->caller_ = caller;
  self->lShowErrorBox = request.lShowErrorBox;
  self->lShared = request.lShared;
  Platform& platform = session.platform();

  // 1. The name: upper case, ".DBF" unless the last four characters hold a dot.
  std::string given = std::string(trim(request.cName));
  std::string tail = given.size() > 4 ? given.substr(given.size() - 4) : given;
  bool addExtension = tail.find('.') == std::string::npos && (!session.lRepository || !request.cDriver.empty());
  std::string fileName = addExtension ? given + ".DBF" : given;
  self->cName = toUpperAscii(fileName);
  self->openPath_ = platform.resolveCase(fileName);

  // 2. File-share mode: the file must be there.
  if (!session.lRepository || !request.cDriver.empty() || session.lLocalInstallation) {
    if (given.empty() || !platform.exists(self->openPath_)) {
      self->fail("Datenbank " + self->cName + " wurde nicht gefunden!", DataTexts::errorTitle(),
                 DataTexts::tableMissing(self->cName));
      return self;
    }
  }

  for (;;) {
    // 4. Open already (by name, or the same file under another name)?
    auto& registry = session.registry();
    OpenTableRegistry::Entry* entry = registry.find(self->cName);
    if (!entry) {
      xbase::WorkArea* same = session.env().findByFile(self->openPath_);
      if (same) entry = registry.findByArea(same->number());
    }
    if (entry) {
      Ptr open = entry->table;
      if (open->lShared && !request.lShared) {
        if (request.lShowErrorBox &&
            session.ui().question(DataTexts::errorTitle(), DataTexts::tableBusy(self->cName)))
          continue;
        session.log("Datenbank " + self->cName + " konnte nicht geöffnet werden (Shareproblem (3))!",
                    self->terminationNote());
        self->cError = "Shareproblem (3)" + self->callerText();
        if (request.lShowErrorBox) session.endProgram();
        return self;
      }
      ++entry->count;
      session.env().select(open->Area);
      open->lOK = true;
      return open;
    }

    // 5. Open it, asking again while another workstation holds it.
    Status s = self->tryOpen(request);
    bool askedBefore = false;
    while (s.code() == StatusCode::ShareConflict) {
      if (!request.lShowErrorBox ||
          !session.ui().question(DataTexts::errorTitle(), DataTexts::tableBusy(self->cName))) {
        session.log("Datenbank " + self->cName + " konnte nicht geöffnet werden (Shareproblem (2))!",
                    self->terminationNote());
        if (request.lShowErrorBox) session.endProgram();
        return self;
      }
      askedBefore = true;
      s = self->tryOpen(request);
    }
    if (!s.isOk()) {
      if (askedBefore)
        session.log("Datenbank " + self->cName + " konnte nicht geöffnet werden (Shareproblem (1))!",
                    self->terminationNote());
      // A table that is there but cannot be read is told to the person; the
      // caller decides whether the program can go on without it.
      if (request.lShowErrorBox)
        session.ui().error(DataTexts::errorTitle(), DataTexts::nachricht(7) + self->cName + "\r\n" + s.message());
      return self;
    }
    break;
  }

  // 6. Register.
  session.registry().add(self->cName, self);

  // 7. Single-index files, at most 15.
  std::vector<std::string> files = request.aIndex;
  if (files.size() > kMaxIndexFiles) {
    std::string text = "Tabelle " + self->cName + ": Die Höchstzahl der Indexdateien wurde überschritten.\r\n" +
                       "Anzahl Soll: " + std::to_string(files.size()) + "\r\n" +
                       "geöffnet: " + std::to_string(kMaxIndexFiles);
    session.ui().messageBox({"Hinweis für den Entwickler", text, Buttons::Ok, MessageIcon::Exclamation, 0});
    session.log(text, self->callerText());
    files.resize(kMaxIndexFiles);
  }
  if (!files.empty()) {
    if (!session.lLocalInstallation) {
      for (auto& f : files) {
        if (!self->testIndex(f)) {
          self->release(true);
          self->lOK = false;
          return self;
        }
      }
    }
    Status s = self->attachIndexes(files);
    if (!s.isOk()) {
      self->cError = s.message() + self->callerText();
      self->indexFailure(DataTexts::indexCannotOpen(files.front()) + "\r\n" + s.message());
      self->release(true);
      self->lOK = false;
      return self;
    }
    self->aIndex = files;
  }

  // 8.
  self->lOK = true;
  return self;
}

std::string SharedTable::driverFor(const NetTableRequest& request) const {
  const std::string& d = request.cDriver;
  bool hint = d.size() == 3 && d != "ADS";
  if (!d.empty() && !hint) return d;
  if (d.empty() && hasDriveLetter(request.cName)) return "DBFCDX";
  Platform& platform = session_->platform();
  auto beside = [&](const char* ext) {
    auto p = openPath_;
    p.replace_extension(ext);
    return platform.exists(platform.resolveCase(p));
  };
  if (beside(".DBT")) return "DBFNTX";
  if (beside(".FPT") || beside(".CDX") || d == "CDX") return "DBFCDX";
  if (beside(".DBV") && session_->lMemoVariant) return cxFLEXFILE;
  if (d == "CDX") return "DBFCDX";
  if (d == "NTX") return "DBFNTX";
  return session_->cDefaultDriver;
}

Status SharedTable::tryOpen(const NetTableRequest& request) {
  DataSession& s = *session_;
  RDD = driverFor(request);
  xRDD = RDD;
  if (!request.lNewArea) {
    // The table takes the place of the current one.
    if (xbase::WorkArea* cur = s.env().current()) {
      if (auto* e = s.registry().findByArea(cur->number())) e->table->release(true);
      else if (std::string problem = letGo(s.env(), cur, true); !problem.empty()) notice(problem);
    }
  }
  Alias = aliasFor(s.env(), openPath_);
  xbase::OpenOptions o;
  o.exclusive = !request.lShared;
  o.readOnly = request.lReadOnly;
  o.alias = Alias;
  o.openStructuralIndex = RDD != "DBFNTX";
  auto opened = s.env().open(openPath_, o);
  if (!opened) {
    const Status& st = opened.status();
    cError = st.message() + " DosCode " + std::to_string(dosCode(st)) + " SubCode 1001\r\nArgs " + cName + ", " +
             Alias + "\r\nOp. DBUSEAREA" + callerText();
    if (request.lShowErrorBox)
      s.log(openPath_.filename().string() + " Fehler in QD_NETTABLE bei DBUSEAREA() Area->" +
                std::to_string(s.env().areas().size() + 1),
            ErrorLog::detailOf({RDD, cName, Alias, tf(request.lShared), tf(request.lReadOnly)}));
    return st;
  }
  area_ = *opened;
  Area = area_->number();
  Alias = area_->alias();
  return Status::ok();
}

Status SharedTable::attachIndexes(const std::vector<std::string>& files) {
  // The engine attaches index files when a table is opened: the area is
  // opened again, in the same mode, with the checked files.
  DataSession& s = *session_;
  xbase::OpenOptions o;
  o.exclusive = area_->isExclusive();
  o.readOnly = area_->isReadOnly();
  o.openStructuralIndex = RDD != "DBFNTX";
  for (const auto& f : files) o.indexFiles.emplace_back(f);
  std::string alias = Alias;
  ZEV_RETURN_IF_ERROR(s.env().close(area_));
  area_ = nullptr;
  o.alias = alias;
  auto opened = s.env().open(openPath_, o);
  if (!opened) {
    Area = 0;
    return opened.status();
  }
  area_ = *opened;
  Area = area_->number();
  return Status::ok();
}

xbase::WorkArea* SharedTable::area() const {
  if (!session_ || Area == 0 || !area_) return nullptr;
  return session_->env().area(Area) == area_ ? area_ : nullptr;
}

void SharedTable::release(bool lForce, bool lKeepOne) {
  if (!session_) return;
  auto& registry = session_->registry();
  OpenTableRegistry::Entry* entry = registry.findByTable(this);
  xbase::WorkArea* a = area();
  if (!entry) {
    if (a)
      if (std::string problem = letGo(session_->env(), a, true); !problem.empty()) notice(problem);
    area_ = nullptr;
    Area = 0;
    return;
  }
  if (lForce) entry->count = 0;
  else {
    --entry->count;
    if (lKeepOne && entry->count < 1) entry->count = 1;
  }
  if (entry->count <= 0) {
    Ptr keep = entry->table;  // the registry's reference goes with the entry
    registry.remove(entry->cName);
    if (a)
      if (std::string problem = letGo(session_->env(), a, true); !problem.empty()) notice(problem);
    area_ = nullptr;
    Area = 0;
    return;
  }
  if (a)
    if (std::string problem = letGo(session_->env(), a, false); !problem.empty()) notice(problem);
}

void SharedTable::detach() {
  area_ = nullptr;
  Area = 0;
}

std::string SharedTable::callerText() const {
  std::string fn = caller_.function_name();
  return "\r\n   Aufgerufen von: " + (fn.empty() ? std::string(caller_.file_name()) : fn) + " (" +
         std::to_string(caller_.line()) + ")";
}

std::string SharedTable::fileName() const {
  return toUpperAscii(openPath_.filename().string());
}

std::string SharedTable::terminationNote() const {
  return std::string("Programm wurde ") +
         (lShowErrorBox ? "nach Hinweis an User mit KillTask() beendet " : "nicht beendet ") + callerText();
}

void SharedTable::fail(const std::string& logText, const std::string& shownTitle, const std::string& shownText) {
  lOK = false;
  cError = logText + callerText();
  session_->log(logText, terminationNote());
  if (lShowErrorBox) {
    session_->ui().error(shownTitle, shownText);
    session_->endProgram();
  }
}

void SharedTable::indexFailure(const std::string& text) {
  bError = true;
  lOK = false;
  session_->log(text, "Doppelfehler, " + terminationNote());
  if (lShowErrorBox) {
    session_->ui().error(DataTexts::errorTitle(), text);
    session_->endProgram();
  }
}

bool SharedTable::readIndex(const std::string& cIndexFile) {
  if (!session_) return false;
  Platform& platform = session_->platform();
  std::filesystem::path p(cIndexFile);
  if (!p.has_extension()) p += ".NTX";
  if (!p.has_parent_path()) p = openPath_.parent_path() / p;
  p = platform.resolveCase(p);
  auto check = xbase::idx::NtxFile::checkFile(platform, p);
  using O = xbase::idx::NtxHeaderCheck::Outcome;
  if (check.outcome == O::CannotOpen) {
    indexFailure(DataTexts::indexCannotOpen(p.string()));
    return false;
  }
  if (check.notAnIndex()) {
    indexFailure(DataTexts::notAnIndex(p.string()));
    return false;
  }
  if (!check.ok()) {
    indexFailure(DataTexts::indexFaulty(p.string(), cName, 1) + " (" + check.reason + ")");
    return false;
  }
  indexKey_ = check.keyExpression;
  indexPath_ = p;
  return true;
}

bool SharedTable::testIndex(const std::string& cIndexFile) {
  if (!readIndex(cIndexFile)) return false;
  xbase::WorkArea* a = area();
  if (!a) return false;
  xbase::expr::CompileOptions o;
  o.sourceIsCp850 = true;
  o.platform = &session_->platform();
  o.resolver = &session_->env();
  auto key = xbase::expr::KeyExpression::compile(indexKey_, *a, o);
  if (!key || key->type() == 'L') {
    indexFailure(DataTexts::indexFaulty(indexPath_.string(), cName, 2) +
                 (key ? std::string() : " (" + key.status().message() + ")"));
    return false;
  }
  return true;
}

void SharedTable::notice(const std::string& text) {
  if (session_) session_->ui().notice(text);
}

bool SharedTable::lockCurrent(const std::string& cPrefix) {
  xbase::WorkArea* a = area();
  if (!a) return false;
  Status s = a->lockCurrent();
  if (s.isOk()) return true;
  if (s.code() == StatusCode::Locked) notice(cPrefix + DataTexts::nachricht(3));
  else notice(cPrefix + DataTexts::nachricht(3) + "\r\n" + s.message());
  return false;
}

bool SharedTable::changeCurrent(const std::string& cPrefix, const std::function<Status(xbase::WorkArea&)>& write) {
  if (!lockCurrent(cPrefix)) return false;
  xbase::WorkArea& a = *area();
  Status s = write(a);
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) {
    (void)a.revert();  // the failure is told; the record is read again where it can be
    notice(DataTexts::nachricht(1) + "\r\n" + s.message());
  }
  releaseLocks(a);
  return s.isOk();
}

std::string SharedTable::appendFailedText(const Status& s) const {
  return "Kann Datensatz nicht an " + fileName() + " anhängen.\r\n" + s.message();
}

bool SharedTable::appendBlank() {
  xbase::WorkArea* a = area();
  if (!a) return false;
  Status s = a->appendBlank();
  if (s.isOk()) return true;
  notice(appendFailedText(s));
  return false;
}

bool SharedTable::appendRecord(const std::function<Status(xbase::WorkArea&)>& write) {
  if (!appendBlank()) return false;
  xbase::WorkArea& a = *area();
  const uint32_t recNo = a.recNo();
  Status s = write(a);
  if (s.isOk()) s = a.commit();
  if (!s.isOk()) {
    std::string text = appendFailedText(s);
    Status back = takeBackAppendedRow(a);
    if (back.isOk()) back = a.commit();
    if (!back.isOk()) {
      text += "\r\n" + rowLeftBehindText(fileName(), recNo, back);
    }
    notice(text);
  }
  releaseLocks(a);
  return s.isOk();
}

bool SharedTable::deleteCurrent(const std::string& cPrefix) {
  return changeCurrent(cPrefix, [](xbase::WorkArea& a) { return a.deleteRecord(); });
}

Status SharedTable::unlock() {
  xbase::WorkArea* a = area();
  return a ? a->unlockAll() : Status::ok();
}

Status SharedTable::commit() {
  xbase::WorkArea* a = area();
  return a ? a->commit() : Status::ok();
}

Status SharedTable::setOrder(const std::string& tag) {
  xbase::WorkArea* a = area();
  if (!a) return Status::invalid("Die Tabelle " + cName + " ist nicht geöffnet.");
  return a->setOrder(tag);
}

}  // namespace zev::data
