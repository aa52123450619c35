#include "data/StructureUpgrade.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/StringUtil.h"
#include "data/DataSetCreator.h"
#include "data/IndexBuilder.h"
#include "data/IndexCatalogue.h"
#include "xbase/FileSwap.h"
#include "xbase/Table.h"

namespace zev::data {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

std::string shapeOf(const xbase::FieldDef& f) {
  std::string s = std::string(1, f.type) + " " + std::to_string(f.len);
  if (f.dec) s += " " + std::to_string(f.dec);
  return s;
}

// Copies a file in pieces and flushes the copy to disk.
Status copyFile(Platform& platform, const fs::path& from, const fs::path& to) {
  ZEV_ASSIGN_OR_RETURN(auto in, platform.open(from, OpenMode::ReadOnly));
  ZEV_ASSIGN_OR_RETURN(auto out, platform.open(to, OpenMode::CreateTruncate));
  std::string buf(1 << 20, '\0');
  uint64_t off = 0;
  for (;;) {
    size_t got = 0;
    ZEV_RETURN_IF_ERROR(in->read(off, buf.data(), buf.size(), &got));
    if (got == 0) break;
    ZEV_RETURN_IF_ERROR(out->write(off, buf.data(), got));
    off += got;
  }
  return out->sync();
}

Status syncFile(Platform& platform, const fs::path& p) {
  ZEV_ASSIGN_OR_RETURN(auto f, platform.open(p, OpenMode::ReadWrite));
  return f->sync();
}

}  // namespace

std::string TableChange::text() const {
  if (missing) return table + ": Tabelle angelegt";
  std::string s = table + ":";
  if (!problem.empty()) return s + " nicht geändert: " + problem;
  if (!addedFields.empty()) s += " Felder ergänzt: " + joined(addedFields);
  if (!widenedFields.empty()) s += std::string(addedFields.empty() ? "" : ";") + " verbreitert: " + joined(widenedFields);
  return s;
}

Result<TableChange> StructureUpgrade::compareTable(const fs::path& dir, const TableSpec& wanted) {
  Platform& platform = session_.platform();
  TableChange c;
  c.table = wanted.name;
  const fs::path path = platform.resolveCase(dir / (wanted.name + ".DBF"));
  if (!platform.exists(path)) {
    c.missing = true;
    return c;
  }
  xbase::OpenOptions o;
  o.readOnly = true;
  o.openStructuralIndex = false;
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * a, session_.env().open(path, o));
  std::map<std::string, xbase::FieldDef> have;
  for (const auto& f : a->table().fields()) have[toUpperAscii(f.name)] = f;
  (void)session_.env().close(a);  // opened to read only
  for (const auto& want : wanted.fields) {
    auto it = have.find(want.name);
    if (it == have.end()) {
      c.addedFields.push_back(want.name);
      continue;
    }
    const xbase::FieldDef& f = it->second;
    if (f.type != want.type) {
      c.problem = "Feld " + want.name + " hat den Typ " + std::string(1, f.type) + ", erwartet " +
                  std::string(1, want.type) + "; bitte von Hand anpassen";
      continue;
    }
    if (want.type == 'C' && f.len < want.width) {
      c.widenedFields.push_back(want.name + " " + shapeOf(f) + " -> " + want.shapeText());
    } else if (want.type == 'N' && (f.len < want.width || f.dec < want.decimals)) {
      c.widenedFields.push_back(want.name + " " + shapeOf(f) + " -> " + want.shapeText());
    }
  }
  return c;
}

Result<std::vector<TableChange>> StructureUpgrade::compare(const fs::path& dir) {
  if (!session_.platform().exists(session_.platform().resolveCase(dir / "ZEVSTAM1.DBF")))
    return Status::notFound("Im Ordner " + dir.string() + " liegt kein Datenbestand (ZEVSTAM1.DBF fehlt).");
  std::vector<TableChange> out;
  for (const auto& t : schema_.tables()) {
    if (t.kind != TableKind::Data) continue;
    ZEV_ASSIGN_OR_RETURN(TableChange c, compareTable(dir, t));
    if (c.missing || c.rewrite() || !c.problem.empty()) out.push_back(std::move(c));
  }
  return out;
}

Status StructureUpgrade::rewriteTable(const fs::path& dir, const TableSpec& wanted, const fs::path& backup) {
  Platform& platform = session_.platform();
  xbase::Environment& env = session_.env();
  const fs::path dbfPath = platform.resolveCase(dir / (wanted.name + ".DBF"));
  const fs::path cdxPath = platform.resolveCase(dir / (wanted.name + ".CDX"));
  const fs::path staged = dir / (wanted.name + ".zevneu.DBF");

  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  exclusive.openStructuralIndex = false;
  auto opened = env.open(dbfPath, exclusive);
  if (!opened) return opened.status().withContext(wanted.name + " muss exklusiv geöffnet werden (Programm überall beenden)");
  xbase::WorkArea& old = **opened;
  xbase::MemoFile* oldMemo = old.table().memo();
  const fs::path memoPath = oldMemo ? oldMemo->path() : fs::path();

  // The template's fields, each at least as wide as before, then the table's own.
  std::vector<xbase::FieldDef> fields = DataSetCreator::fieldDefs(wanted);
  const std::vector<xbase::FieldDef> oldFields = old.table().fields();
  for (auto& f : fields)
    for (const auto& o : oldFields)
      if (toUpperAscii(o.name) == f.name && o.type == f.type) {
        f.len = std::max(f.len, o.len);
        f.dec = std::max(f.dec, o.dec);
      }
  for (const auto& o : oldFields)
    if (!wanted.findField(toUpperAscii(o.name))) fields.push_back(o);

  xbase::CreateOptions co;
  if (oldMemo) co.memo = oldMemo->kind();
  const bool hasMemo = std::any_of(fields.begin(), fields.end(), [](const xbase::FieldDef& f) { return f.type == 'M'; });
  const fs::path stagedMemo = xbase::Table::memoPathFor(staged, co.memo);
  auto cleanup = [&] {
    ignoreCleanupError(platform.remove(staged));
    if (hasMemo) ignoreCleanupError(platform.remove(stagedMemo));
  };
  Status s = env.createTable(staged, fields, co);
  if (!s.isOk()) {
    (void)env.close(&old);
    return s;
  }
  auto made = env.open(staged, exclusive);
  if (!made) {
    (void)env.close(&old);
    cleanup();
    return made.status();
  }
  xbase::WorkArea& fresh = **made;
  // Every record under its own number, deleted ones marked again.
  const uint32_t count = old.recCount();
  for (uint32_t rec = 1; s.isOk() && rec <= count; ++rec) {
    s = old.goTo(rec);
    if (s.isOk()) s = fresh.appendBlank();
    for (size_t i = 0; s.isOk() && i < oldFields.size(); ++i) {
      auto v = old.get(static_cast<int>(i));
      s = v ? fresh.put(oldFields[i].name, *v) : v.status();
      if (!s.isOk()) s = s.withContext("Satz " + std::to_string(rec) + ", Feld " + oldFields[i].name);
    }
    if (s.isOk() && old.isDeleted()) s = fresh.deleteRecord();
  }
  if (s.isOk()) s = fresh.commit();
  Status closed = env.close(&fresh);
  if (s.isOk()) s = closed;
  (void)env.close(&old);  // read only: nothing to write back
  if (s.isOk()) s = syncFile(platform, staged);
  if (s.isOk() && hasMemo) s = syncFile(platform, stagedMemo);
  if (!s.isOk()) {
    cleanup();
    return s.withContext("Neuer Aufbau von " + wanted.name + " nicht geschrieben, die Tabelle ist unverändert");
  }

  // The old files into the backup folder, then the swap.
  for (const fs::path& p : {dbfPath, memoPath, cdxPath}) {
    if (p.empty() || !platform.exists(p)) continue;
    s = copyFile(platform, p, backup / p.filename());
    if (!s.isOk()) {
      cleanup();
      return s.withContext("Sicherung von " + p.filename().string() + " nach " + backup.string());
    }
  }
  ZEV_RETURN_IF_ERROR(platform.syncDirectory(backup));
  // The old tags describe the old records; without them the builder makes them anew.
  if (platform.exists(cdxPath)) ZEV_RETURN_IF_ERROR(platform.remove(cdxPath));
  std::vector<xbase::FileSwap::Move> moves;
  if (hasMemo) moves.emplace_back(stagedMemo, memoPath.empty() ? xbase::Table::memoPathFor(dbfPath, co.memo) : memoPath);
  moves.emplace_back(staged, dbfPath);
  s = xbase::FileSwap::commit(platform, xbase::FileSwap::markerFor(dbfPath), moves);
  if (!s.isOk()) return s.withContext(wanted.name + " nicht vollständig umgestellt; es wird beim nächsten Öffnen vollendet");
  // A memo file the new structure no longer needs stays in the backup.
  if (!hasMemo && !memoPath.empty()) ignoreCleanupError(platform.remove(memoPath));
  return Status::ok();
}

Result<int> StructureUpgrade::addCatalogueRows(const fs::path& dir) {
  Platform& platform = session_.platform();
  xbase::OpenOptions o;
  o.exclusive = true;
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * cat, session_.env().open(platform.resolveCase(dir / "INDEX.DBF"), o));
  auto read = IndexCatalogue::read(*cat);
  if (!read) {
    (void)session_.env().close(cat);
    return read.status();
  }
  std::set<std::pair<std::string, std::string>> have;
  for (const auto& e : read->entries()) have.insert({e.table, toUpperAscii(e.indexFile)});
  int added = 0;
  Status s;
  for (const CatalogueRow& r : schema_.catalogueRows()) {
    if (have.count({toUpperAscii(r.database), toUpperAscii(r.indexFile)})) continue;
    // A table listed for packing only is listed already when it has a tag row.
    if (r.indexFile.empty() &&
        std::any_of(have.begin(), have.end(), [&](const auto& h) { return h.first == toUpperAscii(r.database); }))
      continue;
    s = cat->appendBlank();
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string*>{"FOLGE", &r.folge}, {"DATABASE", &r.database},
          {"INDEXFILE", &r.indexFile}, {"INDEX", &r.index}, {"ANWGRUPPE", &r.anwGruppe},
          {"INDEXORDER", &r.indexOrder}, {"RDD", &r.rdd}}) {
      if (s.isOk() && cat->fieldIndex(name) >= 0) s = cat->putText(name, *value);
    }
    if (s.isOk() && cat->fieldIndex("UNIQUE") >= 0) s = cat->putLogical("UNIQUE", r.unique);
    if (s.isOk() && cat->fieldIndex("DESC") >= 0) s = cat->putLogical("DESC", r.descending);
    if (s.isOk()) s = cat->commit();
    if (!s.isOk()) break;
    ++added;
  }
  Status closed = session_.env().close(cat);
  if (!s.isOk()) return s.withContext("Indexkatalog INDEX");
  if (!closed.isOk()) return closed;
  return added;
}

Result<UpgradeReport> StructureUpgrade::apply(const fs::path& dir) {
  Platform& platform = session_.platform();
  ZEV_ASSIGN_OR_RETURN(std::vector<TableChange> changes, compare(dir));
  UpgradeReport report;
  report.changes = changes;
  for (const TableChange& c : changes) {
    const TableSpec* wanted = schema_.findTable(c.table);
    if (!c.problem.empty()) {
      report.problems.push_back(c.text());
    } else if (c.missing) {
      ZEV_RETURN_IF_ERROR(session_.env().createTable(dir / (c.table + ".DBF"), DataSetCreator::fieldDefs(*wanted)));
    } else if (c.rewrite()) {
      if (report.backup.empty()) {
        report.backup = dir / ("Sicherung" + platform.today().toDtos());
        ZEV_RETURN_IF_ERROR(platform.createDirectories(report.backup));
      }
      ZEV_RETURN_IF_ERROR(rewriteTable(dir, *wanted, report.backup));
    }
  }
  ZEV_ASSIGN_OR_RETURN(report.catalogueRows, addCatalogueRows(dir));
  IndexBuilder builder(session_);
  IndexBuilder::Options o;
  o.lEndOnCancel = false;
  ZEV_RETURN_IF_ERROR(builder.init("INDEX", dir, o));
  report.tagsBuilt = builder.tagsBuilt();
  for (const auto& f : builder.failedTags()) report.problems.push_back("Index " + f + " nicht erstellt");
  return report;
}

}  // namespace zev::data
