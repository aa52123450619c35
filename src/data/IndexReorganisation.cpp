#include "data/IndexReorganisation.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "data/IndexBuilder.h"

namespace zev::data {
namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

IndexReorganisation::IndexReorganisation(AppData& app, ReorgHooks hooks) : app_(app), hooks_(std::move(hooks)) {}

std::string IndexReorganisation::heading() const {
  return app_.lDBFNTXAX ? "Reorganisation der ADS Tabellen" : "";
}

std::vector<std::string> IndexReorganisation::tablesToPack(const std::vector<AIndexRow>& aIndexAll) {
  static const char* const kKept[] = {"BEZIRK", "STA14", "ZEVPLZ", "ZEVBLZ"};
  std::vector<std::string> out;
  for (const auto& row : aIndexAll) {
    std::string t = IndexCatalogue::tableOf(row.cTable);
    if (t.empty()) continue;
    bool kept = std::any_of(std::begin(kKept), std::end(kKept), [&](const char* k) { return startsWithIgnoreCase(t, k); });
    if (kept || std::find(out.begin(), out.end(), t) != out.end()) continue;
    out.push_back(t);
  }
  return out;
}

Status IndexReorganisation::openCatalogue() {
  catalogueTable_ = SharedTable::open(app_.session(), false, app_.DPFAD + "INDEX");
  if (!catalogueTable_->lOK) return Status::notFound("Der Indexkatalog " + app_.DPFAD + "INDEX kann nicht geöffnet werden.");
  if (xbase::WorkArea* a = catalogueTable_->area(); a && a->orderCount() > 0)
    (void)a->setOrder("IFOINDEX");  // a catalogue without its tag is read in record order
  auto read = IndexCatalogue::read(*catalogueTable_->area());
  if (!read) return read.status();
  catalogue_ = std::move(*read);
  return Status::ok();
}

void IndexReorganisation::closeCatalogue() {
  if (catalogueTable_) catalogueTable_->release(true);
  catalogueTable_.reset();
}

Status IndexReorganisation::open() {
  call(hooks_.closeOtherDialogs);
  app_.closeDataBases();
  app_.oZev = SharedTable::open(app_.session(), app_.cZEVSTAM1);
  if (hooks_.enableMainWindow) hooks_.enableMainWindow(false);
  choices_ = {kAll};
  choiceFolge_.clear();
  selected = 0;
  if (app_.lDBFNTXAX) {
    lPack = true;
    return Status::ok();
  }
  IndexBuilder builder(app_.session());
  ZEV_RETURN_IF_ERROR(builder.ensureCatalogueIndex(app_.DPFAD + "INDEX.DBF", nullptr));
  ZEV_RETURN_IF_ERROR(openCatalogue());
  // One entry per run of rows with the same FOLGE: the first ANWGRUPPE of the run.
  const auto& rows = catalogue_.entries();
  for (size_t i = 0; i < rows.size();) {
    if (rows[i].folge.empty()) break;
    size_t j = i;
    std::string caption;
    while (j < rows.size() && rows[j].folge == rows[i].folge) {
      if (caption.empty()) caption = rows[j].anwGruppe;
      ++j;
    }
    if (!caption.empty()) {
      choices_.push_back(caption);
      choiceFolge_.push_back(rows[i].folge);
    }
    i = j;
  }
  return Status::ok();
}

std::vector<std::string> IndexReorganisation::collectTables() const {
  std::string folge = selected > 0 && static_cast<size_t>(selected) <= choiceFolge_.size()
                          ? choiceFolge_[static_cast<size_t>(selected - 1)]
                          : std::string();
  std::vector<std::string> out;
  for (const auto& e : catalogue_.entries()) {
    if (!folge.empty() && e.folge != folge) continue;
    if (!e.table.empty() && std::find(out.begin(), out.end(), e.table) == out.end()) out.push_back(e.table);
  }
  return out;
}

bool IndexReorganisation::pack(const std::vector<std::string>& tables) {
  DataSession& s = app_.session();
  std::vector<std::pair<SharedTable::Ptr, std::string>> done;
  auto progress = app_.ui().beginProgress("Reorganisation", 1, false);
  int64_t total = 0, counted = 0;
  for (const auto& t : tables) {
    xbase::OpenOptions o;
    o.readOnly = true;
    o.openStructuralIndex = false;
    if (auto a = s.env().open(app_.DPFAD + t + ".DBF", o)) {
      total += (*a)->lastRec().valueOr(0);
      (void)s.env().close(*a);  // opened to read only: nothing to write back
    }
  }
  for (const auto& t : tables) {
    // A catalogued table that the data set does not have holds nothing to pack.
    if (!app_.platform().exists(app_.platform().resolveCase(app_.DPFAD + t + ".DBF"))) continue;
    auto table = SharedTable::open(s, false, app_.DPFAD + t, false);
    if (!table->lOK) {
      app_.ui().messageBox({"Abbruch", "Kann Datentabelle " + t + " nicht reorganisieren!", Buttons::Ok,
                            MessageIcon::Stop, 0});
      return false;
    }
    counted += table->area()->lastRec().valueOr(0);
    progress->setBar(0, counted, total);
    Status st = table->area()->pack();
    table->release(true);
    if (!st.isOk()) {
      app_.ui().messageBox({"Abbruch", "Kann Datentabelle " + t + " nicht reorganisieren!\r\n" + st.message(),
                            Buttons::Ok, MessageIcon::Stop, 0});
      return false;
    }
    packed_.push_back(t);
  }
  return true;
}

bool IndexReorganisation::rebuild(const std::vector<std::string>& tables) {
  DataSession& s = app_.session();
  Platform& p = app_.platform();
  for (const auto& t : tables) {
    auto dbf = p.resolveCase(app_.DPFAD + t + ".DBF");
    auto cdx = p.resolveCase(app_.DPFAD + t + ".CDX");
    if (!p.exists(cdx)) continue;
    // Held exclusively while its index file goes, so no one writes into it.
    xbase::OpenOptions o;
    o.exclusive = true;
    o.openStructuralIndex = false;
    auto held = p.exists(dbf) ? s.env().open(dbf, o) : Result<xbase::WorkArea*>(nullptr);
    Status removed = held ? p.remove(cdx) : held.status();
    if (held && *held) (void)s.env().close(*held);  // held only to remove the index: nothing written
    if (!removed.isOk() || p.exists(cdx)) {
      app_.ui().messageBox({"Abbruch", "Kann " + t + " nicht löschen.\r\nWird von einem anderen Prozess blockiert!",
                            Buttons::Ok, MessageIcon::Stop, 0});
      break;
    }
    rebuilt_.push_back(t);
  }
  IndexBuilder builder(s);
  IndexBuilder::Options o;
  o.lEndOnCancel = false;
  o.cDriver = "DBFCDX";
  o.central = &app_.config().central();
  Status st = builder.init("INDEX", app_.DPFAD, o);
  if (!st.isOk()) {
    app_.ui().error("Fehler", st.message());
    return false;
  }
  app_.ui().info("Info", "Indexaufbau fertig.");
  return builder.lOK;
}

void IndexReorganisation::start() {
  if (running_) return;
  if (!app_.lAdminMode || !app_.lAppReady) {
    app_.ui().notice("System ist nicht im Wartungsmodus !!!");
    return;
  }
  running_ = true;
  packed_.clear();
  rebuilt_.clear();
  // An unreadable catalogue leaves nothing to rebuild; opening it again at
  // the end tells why.
  if (app_.AINDEXALL.empty()) (void)app_.readIndexCatalogue();
  std::vector<std::string> tables = collectTables();
  if (lPack) {
    for (const auto& t : tables) {
      xbase::OpenOptions o;
      o.readOnly = true;
      o.openStructuralIndex = false;
      auto a = app_.session().env().open(app_.platform().resolveCase(app_.DPFAD + t + ".DBF"), o);
      if (!a) {
        app_.ui().messageBox({"Hinweis", "Kann Datenbank " + app_.DPFAD + t + " nicht öffnen !", Buttons::Ok,
                              MessageIcon::Information, 0});
        running_ = false;
        return;
      }
      (void)app_.session().env().close(*a);  // opened to read only: nothing to write back
    }
  }
  closeCatalogue();
  bool ok = !lPack || pack(tablesToPack(app_.AINDEXALL));
  if (ok) rebuild(tables);
  if (Status s = openCatalogue(); !s.isOk())
    app_.ui().messageBox({"Hinweis", s.message(), Buttons::Ok, MessageIcon::Information, 0});
  running_ = false;
}

void IndexReorganisation::close() {
  closeCatalogue();
  if (app_.oZev) {
    app_.oZev->release(true);
    app_.oZev.reset();
  }
  if (hooks_.enableMainWindow) hooks_.enableMainWindow(true);
  app_.openDatabases(false);
  call(hooks_.determineRights);
}

}  // namespace zev::data
