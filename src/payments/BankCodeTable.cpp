#include "payments/BankCodeTable.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "xbase/FileSwap.h"
#include "xbase/IndexCommands.h"

namespace zev::payments {
namespace fs = std::filesystem;
namespace {

struct TagDef {
  std::string tag, key, forCondition;
  bool unique = false, descending = false;
};

// Closes an area of the environment when it goes out of scope.
struct AreaCloser {
  xbase::Environment& env;
  xbase::WorkArea* area = nullptr;
  ~AreaCloser() {
    if (area) (void)env.close(area);
  }
  Status close() {
    Status s = area ? env.close(area) : Status::ok();
    area = nullptr;
    return s;
  }
};

Status putRecord(xbase::WorkArea& a, const BankCodeRecord& r) {
  ZEV_RETURN_IF_ERROR(a.putText("BLZ", r.blz));
  ZEV_RETURN_IF_ERROR(a.putText("MERKMAL", std::string(1, r.merkmal)));
  ZEV_RETURN_IF_ERROR(a.putText("BANKNAME", r.name));
  ZEV_RETURN_IF_ERROR(a.putText("PLZ", r.plz));
  ZEV_RETURN_IF_ERROR(a.putText("ORT", r.ort));
  ZEV_RETURN_IF_ERROR(a.putText("BANKKURZ", r.kurz));
  ZEV_RETURN_IF_ERROR(a.putText("PAN", r.pan));
  ZEV_RETURN_IF_ERROR(a.putText("BIC", r.bic));
  ZEV_RETURN_IF_ERROR(a.putText("PRUEFZIFF", r.pruefMethode));
  ZEV_RETURN_IF_ERROR(a.putText("BBSATZNR", r.satzNr));
  ZEV_RETURN_IF_ERROR(a.putText("AENDKZ", std::string(1, r.aenderung)));
  ZEV_RETURN_IF_ERROR(a.putText("DELETEKZ", std::string(1, r.loeschung)));
  return a.putText("BLZFOLLOW", r.nachfolger);
}

fs::path withExtension(fs::path p, const char* upper) {
  const bool lower = !p.extension().empty() && p.extension().string()[1] >= 'a';
  std::string ext = upper;
  if (lower) ext = toLowerAscii(ext);
  p.replace_extension(ext);
  return p;
}

}  // namespace

Result<BankCodeRecord> BankCodeTable::read(const xbase::WorkArea& a) {
  BankCodeRecord r;
  struct Field {
    const char* name;
    std::string* target;
  };
  std::string merkmal, aend, loesch;
  const Field fields[] = {{"BLZ", &r.blz},       {"MERKMAL", &merkmal},     {"BANKNAME", &r.name},
                          {"PLZ", &r.plz},       {"ORT", &r.ort},           {"BANKKURZ", &r.kurz},
                          {"PAN", &r.pan},       {"BIC", &r.bic},           {"PRUEFZIFF", &r.pruefMethode},
                          {"BBSATZNR", &r.satzNr}, {"AENDKZ", &aend},       {"DELETEKZ", &loesch},
                          {"BLZFOLLOW", &r.nachfolger}};
  for (const auto& f : fields) {
    // Tables from older releases may lack the columns the program does
    // not need for its lookups.
    if (!a.field(f.name)) continue;
    auto v = a.getText(f.name);
    if (!v) return v.status();
    *f.target = std::string(trim(*v));
  }
  r.merkmal = merkmal.empty() ? '1' : merkmal[0];
  r.aenderung = aend.empty() ? 'U' : aend[0];
  r.loeschung = loesch.empty() ? '0' : loesch[0];
  return r;
}

Result<BankCodeLoad> BankCodeTable::load(xbase::Environment& env, const fs::path& zevblzPath,
                                         const BankCodeDirectory& directory,
                                         const std::function<void(uint64_t, uint64_t)>& progress) {
  Platform& platform = env.platform();
  const fs::path target = platform.resolveCase(zevblzPath);
  if (!platform.exists(target)) return Status::notFound("Die Tabelle " + target.string() + " fehlt.");

  // The present table, held exclusively until the new one is in place.
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto old = env.open(target, exclusive);
  if (!old) {
    if (old.status().code() == StatusCode::ShareConflict)
      return Status::shareConflict("Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\n"
                                   "Bitte später noch einmal versuchen.");
    return old.status();
  }
  AreaCloser oldArea{env, *old};
  const std::vector<xbase::FieldDef> fields = (*old)->fieldDefs();
  std::vector<TagDef> tags;
  for (size_t i = 1; i <= (*old)->orderCount(); ++i) {
    const xbase::OrderSource* o = (*old)->orderAt(static_cast<int>(i));
    if (!equalsIgnoreCase(o->bagName(), target.stem().string())) continue;
    tags.push_back({o->tagName(), o->keyExpression(), o->forExpression(), o->isUnique(), o->isDescending()});
  }
  if (tags.empty()) tags = {{"IBLZ", "BLZ", "", false, false}, {"IORTBLZ", "ORT", "", false, false}};

  // The new table beside it.
  const fs::path fresh = target.parent_path() / (target.stem().string() + "_N" + target.extension().string());
  const fs::path freshIndex = withExtension(fresh, ".CDX");
  for (const fs::path& p : {fresh, freshIndex})
    if (platform.exists(p)) ZEV_RETURN_IF_ERROR(platform.remove(p));
  ZEV_RETURN_IF_ERROR(env.createTable(fresh, fields));
  xbase::OpenOptions own = exclusive;
  own.openStructuralIndex = false;
  auto created = env.open(fresh, own);
  if (!created) return created.status();
  AreaCloser newArea{env, *created};
  xbase::WorkArea& a = **created;
  BankCodeLoad load;
  const uint64_t total = directory.size();
  uint64_t done = 0;
  for (const BankCodeRecord& r : directory.records()) {
    ZEV_RETURN_IF_ERROR(a.appendBlank());
    ZEV_RETURN_IF_ERROR(putRecord(a, r));
    (r.leading() ? load.banks : load.branches)++;
    if (++done % 1000 == 0 && progress) progress(done, total);
  }
  ZEV_RETURN_IF_ERROR(a.flush());
  for (const TagDef& t : tags) {
    xbase::IndexOnOptions o;
    o.tag = t.tag;
    o.key = t.key;
    o.forCondition = t.forCondition;
    o.unique = t.unique;
    o.descending = t.descending;
    auto order = xbase::IndexCommands::indexOn(a, o);
    if (!order) return order.status();
  }
  ZEV_RETURN_IF_ERROR(a.commit());
  ZEV_RETURN_IF_ERROR(newArea.close());
  if (progress) progress(total, total);

  // Both files at once: a crash leaves the old or the new directory.
  const fs::path targetIndex = withExtension(target, ".CDX");
  ZEV_RETURN_IF_ERROR(xbase::FileSwap::commit(platform, xbase::FileSwap::markerFor(target),
                                              {{fresh, target}, {freshIndex, targetIndex}}));
  ZEV_RETURN_IF_ERROR(oldArea.close());
  return load;
}

std::string BankCodeTable::loadMessage(const BankCodeLoad& load) {
  return "Neue ZEVBLZ.dbf erstellt.\r\n" + std::to_string(load.banks) + " Bankleitzahlen, " +
         std::to_string(load.branches) + " Filialen.";
}

Result<std::optional<BankCodeRecord>> BankCodeTable::find(xbase::WorkArea& zevblz, std::string_view blz) {
  const std::string code(trim(blz));
  if (code.size() != 8) return std::optional<BankCodeRecord>();
  data::KeptPosition before(zevblz);
  ZEV_RETURN_IF_ERROR(zevblz.setOrder("IBLZ"));
  auto found = zevblz.seek(xbase::SeekKey::ofText(code));
  std::optional<BankCodeRecord> out, first;
  Status failure = found.status();
  for (bool more = found && *found; more && failure.isOk() && !zevblz.eof();) {
    auto r = read(zevblz);
    if (!r) {
      failure = r.status();
      break;
    }
    if (r->blz != code) break;
    if (!first) first = *r;
    if (r->leading()) {
      out = *r;
      break;
    }
    failure = zevblz.skip(1);
  }
  Status back = before.restore();
  if (!failure.isOk()) return failure;
  if (!back.isOk()) return back;
  // A table loaded by an older program may hold offices only.
  return out ? out : first;
}

Result<BankLookup> BankCodeTable::lookup(xbase::WorkArea& zevblz, std::string_view blz) {
  BankLookup out;
  const std::string code(trim(blz));
  auto found = find(zevblz, code);
  if (!found) return found.status();
  if (!*found) {
    out.message = "BLZ >" + code + "< nicht bekannt.";
    return out;
  }
  out.bank = **found;
  if (out.bank.markedForDeletion() && out.bank.hasSuccessor()) {
    out.kind = BankLookup::Kind::Successor;
    out.successor = out.bank.nachfolger;
    out.message = "BLZ zur Löschung vorgemerkt!\r\nNeue BLZ ist: " + out.successor + ", verwenden?";
  } else if (out.bank.bic.empty()) {
    out.kind = BankLookup::Kind::NoBic;
    out.message = "BLZ >" + code + "< nicht mehr gültig, keine BIC.";
  } else {
    out.kind = BankLookup::Kind::Found;
  }
  return out;
}

Result<std::vector<BankCodeRecord>> BankCodeTable::forTown(xbase::WorkArea& zevblz, std::string_view ort) {
  const std::string town(trim(ort));
  std::vector<BankCodeRecord> out;
  if (town.empty()) return out;
  data::KeptPosition before(zevblz);
  ZEV_RETURN_IF_ERROR(zevblz.setOrder("IORTBLZ"));
  auto found = zevblz.seek(xbase::SeekKey::ofText(utf8ToCp850(town)));
  Status failure = found.status();
  for (bool more = found && *found; more && failure.isOk() && !zevblz.eof();) {
    auto r = read(zevblz);
    if (!r) {
      failure = r.status();
      break;
    }
    if (r->ort != town) break;
    out.push_back(std::move(*r));
    failure = zevblz.skip(1);
  }
  Status back = before.restore();
  if (!failure.isOk()) return failure;
  if (!back.isOk()) return back;
  return out;
}

std::string BankCodeTable::noneForTown(std::string_view ort) {
  return "Keine BLZ zum Ort " + std::string(trim(ort)) + " vorhanden.";
}

}  // namespace zev::payments
