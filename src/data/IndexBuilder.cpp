#include "data/IndexBuilder.h"

#include <algorithm>
#include <map>

#include "base/StringUtil.h"
#include "data/DataTexts.h"

namespace zev::data {
namespace {

constexpr const char* kCatalogueTag = "IFOINDEX";

bool isCompound(const std::string& driver) { return driver != "DBFNTX"; }

bool hasExtension(const std::string& name) {
  std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : name;
  return tail.find('.') != std::string::npos;
}

}  // namespace

Result<std::string> IndexBuilder::fileStamp(const std::filesystem::path& file) {
  auto t = session_.platform().modificationTime(file);
  if (!t) return t.status();
  return t->date.toGerman() + t->timeText();
}

Status IndexBuilder::ensureCatalogueIndex(const std::filesystem::path& catalogue, IniFile* central) {
  Platform& p = session_.platform();
  std::filesystem::path table = p.resolveCase(catalogue);
  if (!p.exists(table)) return Status::notFound("Der Indexkatalog " + catalogue.string() + " fehlt.");
  std::filesystem::path cdx = table;
  cdx.replace_extension(".CDX");
  cdx = p.resolveCase(cdx);
  if (central) {
    std::filesystem::path keyPath = table;
    keyPath.replace_extension();
    std::string key = toUpperAscii(keyPath.string());
    auto stamp = fileStamp(table);
    if (!stamp) return stamp.status();
    if (p.exists(cdx) && central->getString("Indexklasse", key, "") != *stamp) ZEV_RETURN_IF_ERROR(p.remove(cdx));
    ZEV_RETURN_IF_ERROR(central->writeString("Indexklasse", key, *stamp));
  }
  if (p.exists(cdx)) return Status::ok();

  xbase::OpenOptions o;
  o.exclusive = true;
  auto opened = session_.env().open(table, o);
  if (!opened) return opened.status();
  TagRequest r;
  r.indexFile = cdx;
  r.tag = kCatalogueTag;
  r.key = IndexCatalogue::keyExpressionFor(**opened);
  Status s = tags_.build(**opened, r, {});
  Status c = session_.env().close(*opened);
  if (!s.isOk()) {
    (void)p.remove(cdx);  // the failed build is reported; a file left is built anew next time
    return s;
  }
  return c;
}

Status IndexBuilder::init(const std::string& catalogue, const std::filesystem::path& folder, const Options& options) {
  options_ = options;
  lOK = true;
  std::filesystem::path path = catalogue;
  if (!path.has_parent_path() || path.is_relative()) path = folder / path;
  if (!hasExtension(path.filename().string())) path += options.cTableExt.empty() ? ".DBF" : options.cTableExt;
  path = session_.platform().resolveCase(path);
  ZEV_RETURN_IF_ERROR(ensureCatalogueIndex(path, options.central));

  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = false;
  auto opened = session_.env().open(path, o);
  if (!opened) return opened.status();
  auto read = IndexCatalogue::read(**opened);
  (void)session_.env().close(*opened);  // opened to read only: nothing to write back
  if (!read) return read.status();
  return run(read->entries(), folder, false);
}

Status IndexBuilder::init(const std::vector<IndexRowDef>& rows, const std::filesystem::path& folder,
                      const Options& options) {
  options_ = options;
  lOK = true;
  std::vector<CatalogueEntry> entries;
  for (const auto& r : rows) {
    CatalogueEntry e;
    e.database = r.table;
    e.table = IndexCatalogue::tableOf(r.table);
    e.indexFile = toUpperAscii(trim(r.tag));
    e.index = r.key;
    e.key = IndexCatalogue::withoutUnique(r.key, &e.unique);
    e.rdd = toUpperAscii(trim(r.driver));
    entries.push_back(std::move(e));
  }
  return run(entries, folder, true);
}

std::string IndexBuilder::driverOf(const CatalogueEntry& row) const {
  std::string d = !row.rdd.empty() ? row.rdd : options_.cDriver;
  if (d.empty()) d = session_.cDefaultDriver;
  // Without the database server its tables are built with the compound driver.
  if (d == "ADS") d = "DBFCDX";
  return d;
}

std::filesystem::path IndexBuilder::tableFileFor(const std::string& database, const std::filesystem::path& folder) const {
  std::string name = std::string(trim(database));
  if (!hasExtension(name)) name += options_.cTableExt.empty() ? ".DBF" : options_.cTableExt;
  return session_.platform().resolveCase(folder / name);
}

std::filesystem::path IndexBuilder::indexFileFor(const Work& w, const CatalogueEntry& row,
                                             const std::filesystem::path& folder) const {
  if (isCompound(w.driver)) {
    auto cdx = w.tableFile;
    cdx.replace_extension(options_.cIndexExt.empty() ? ".CDX" : options_.cIndexExt);
    return session_.platform().resolveCase(cdx);
  }
  std::string ext = options_.cIndexExt.empty() ? ".NTX" : options_.cIndexExt;
  return session_.platform().resolveCase(folder / (row.indexFile + ext));
}

Status IndexBuilder::run(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& folder, bool rebuild) {
  Platform& p = session_.platform();
  built_ = 0;
  failed_.clear();
  cancelled_ = false;

  // The rows to build, grouped by table in catalogue order.
  std::vector<Work> work;
  std::map<std::string, size_t> byTable;
  for (const auto& row : entries) {
    if (row.indexFile.empty() || row.table.empty()) continue;
    auto tableFile = tableFileFor(row.database, folder);
    if (!p.exists(tableFile)) continue;
    auto it = byTable.find(row.table);
    if (it == byTable.end()) {
      Work w;
      w.table = row.table;
      w.tableFile = tableFile;
      w.driver = driverOf(row);
      it = byTable.emplace(row.table, work.size()).first;
      work.push_back(std::move(w));
    }
    Work& w = work[it->second];
    bool dup = std::any_of(w.rows.begin(), w.rows.end(), [&](const CatalogueEntry* e) {
      return e->indexFile == row.indexFile;
    });
    if (!dup) w.rows.push_back(&row);
  }

  // What is missing.
  for (auto& w : work) {
    if (isCompound(w.driver)) {
      auto cdx = indexFileFor(w, *w.rows.front(), folder);
      if (rebuild && p.exists(cdx)) ZEV_RETURN_IF_ERROR(p.remove(cdx));
      if (!p.exists(cdx)) {
        w.createdFile = true;
        continue;
      }
      // A CDX that lacks catalogued tags gets them; its other tags stay.
      auto have = tags_.tagsOf(cdx);
      if (!have) {
        session_.log("Indexdatei " + cdx.string() + " kann nicht gelesen werden", have.status().message());
        w.rows.clear();
        continue;
      }
      std::erase_if(w.rows, [&](const CatalogueEntry* e) {
        return std::find(have->begin(), have->end(), e->indexFile) != have->end();
      });
    } else {
      std::erase_if(w.rows, [&](const CatalogueEntry* e) {
        auto f = indexFileFor(w, *e, folder);
        if (rebuild && p.exists(f)) (void)p.remove(f);  // whether it is gone is asked next
        return p.exists(f);
      });
    }
  }
  std::erase_if(work, [](const Work& w) { return w.rows.empty(); });
  if (work.empty()) return Status::ok();

  uint64_t grandTotal = 0;
  for (auto& w : work) {
    xbase::OpenOptions o;
    o.readOnly = true;
    o.openStructuralIndex = false;
    if (auto a = session_.env().open(w.tableFile, o)) {
      w.records = (*a)->lastRec().valueOr(0);
      (void)session_.env().close(*a);  // opened to read only: nothing to write back
    }
    grandTotal += (static_cast<uint64_t>(w.records) + 100) * w.rows.size();
  }

  auto progress = session_.ui().beginProgress("Indexaufbau", 2, true);
  uint64_t done = 0;
  for (auto& w : work) {
    ZEV_RETURN_IF_ERROR(buildTable(w, folder, *progress, done, grandTotal));
    if (cancelled_) break;
  }
  progress.reset();
  if (cancelled_) {
    lOK = false;
    if (options_.lEndOnCancel) session_.postMainWindow(DataSession::kWmIndexCancel, 1);
  }
  return Status::ok();
}

void IndexBuilder::reportBadKey(const std::filesystem::path& folder, const Work& w, const CatalogueEntry& row) {
  std::string dir = folder.string();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  std::string text = "Indexschlüssel\r\n" + row.index + "\r\npasst nicht zur Datenbank \r\n" + dir + "/" + w.table +
                     "\r\n" + row.indexFile + " wurde nicht erzeugt!";
  failed_.push_back(w.table + " " + row.indexFile);
  session_.ui().error("Fehler", text);
}

Status IndexBuilder::buildTable(Work& w, const std::filesystem::path& folder, ProgressSink& progress, uint64_t& done,
                            uint64_t grandTotal) {
  Platform& p = session_.platform();
  xbase::OpenOptions o;
  o.exclusive = true;
  o.openStructuralIndex = isCompound(w.driver);
  auto opened = session_.env().open(w.tableFile, o);
  if (!opened) {
    // Someone else has the table open; its indexes wait for the next run.
    session_.log("Index von " + w.tableFile.string() + " nicht erzeugt", opened.status().message());
    for (const auto* row : w.rows) failed_.push_back(w.table + " " + row->indexFile);
    done += (static_cast<uint64_t>(w.records) + 100) * w.rows.size();
    return Status::ok();
  }
  xbase::WorkArea& area = **opened;
  uint32_t records = area.lastRec().valueOr(0);

  for (const CatalogueEntry* row : w.rows) {
    TagRequest r;
    r.indexFile = indexFileFor(w, *row, folder);
    r.compound = isCompound(w.driver);
    r.tag = row->indexFile;
    r.key = row->key;
    r.unique = row->unique;
    r.descending = row->descending;
    progress.setText(r.indexFile.filename().string() + (r.compound ? " TAG: " + r.tag : std::string()) + "\r\n" +
                     DataTexts::pleaseWait());
    progress.setBar(0, 0, records);
    progress.setBar(1, static_cast<int64_t>(done), static_cast<int64_t>(grandTotal));

    Status s = tags_.proveKey(area, r.key);
    if (s.isOk()) {
      uint64_t base = done;
      s = tags_.build(area, r, [&](uint64_t n, uint64_t total) {
        progress.setBar(0, static_cast<int64_t>(n), static_cast<int64_t>(total));
        progress.setBar(1, static_cast<int64_t>(base + n), static_cast<int64_t>(grandTotal));
        return !progress.cancelled();
      });
    }
    if (s.code() == StatusCode::Cancelled) {
      cancelled_ = true;
      session_.log("Fehler in QD_INDEX (vermutlich CANCEL gedrueckt), cOrderBagName", r.indexFile.string());
      // Cancelled by the person: the half-built index file goes (or is built
      // anew at the next start when it cannot be removed).
      (void)session_.env().close(&area);
      if (!r.compound || w.createdFile) (void)p.remove(r.indexFile);
      return Status::ok();
    }
    if (!s.isOk()) reportBadKey(folder, w, *row);
    else ++built_;
    (void)area.setOrder(0);  // record order for the next key: always there
    done += static_cast<uint64_t>(records) + 100;
    if (Status c = area.commit(); !c.isOk()) {
      (void)session_.env().close(&area);  // the failed commit is what is reported
      return c;
    }
  }
  return session_.env().close(&area);
}

}  // namespace zev::data
