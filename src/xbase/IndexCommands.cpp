#include "xbase/IndexCommands.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "base/UserFolders.h"
#include "xbase/Environment.h"
#include "xbase/ExpressionKeySource.h"
#include "xbase/StandardIndexes.h"
#include "xbase/TemporaryIndexBag.h"
#include "xbase/index/CdxFile.h"
#include "xbase/index/IndexFileBag.h"
#include "xbase/index/NtxFile.h"

namespace zev::xbase {
namespace {

// Progress is reported (and the cancel flag read) every this many records.
constexpr uint64_t kProgressStep = 10;

// A table walk that reports its progress and stops when asked to.
class ProgressScan final : public TableScan {
 public:
  ProgressScan(TableScan& inner, const IndexProgress& progress, const std::atomic<bool>* cancel, uint64_t base,
               uint64_t total)
      : inner_(inner), progress_(progress), cancel_(cancel), base_(base), total_(total) {}

  Status scan(const std::function<Status(const RecordSource& rec)>& visit) override {
    uint64_t done = 0;
    return inner_.scan([&](const RecordSource& rec) -> Status {
      ZEV_RETURN_IF_ERROR(visit(rec));
      if (++done % kProgressStep == 0) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed))
          return Status::cancelled("Der Indexaufbau wurde abgebrochen.");
        if (progress_) progress_(base_ + done, total_);
      }
      return Status::ok();
    });
  }

 private:
  TableScan& inner_;
  const IndexProgress& progress_;
  const std::atomic<bool>* cancel_;
  uint64_t base_, total_;
};

idx::BuildOptions buildOptions(const std::atomic<bool>* cancel) {
  idx::BuildOptions o;
  o.cancel = cancel;
  return o;
}

bool isCancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

idx::IndexFileBag* fileBagOf(IndexBag* bag) {
  if (auto* t = dynamic_cast<TemporaryIndexBag*>(bag)) bag = &t->inner();
  return dynamic_cast<idx::IndexFileBag*>(bag);
}

bool isTemporary(IndexBag* bag) { return dynamic_cast<TemporaryIndexBag*>(bag) != nullptr; }

std::string comparable(const std::filesystem::path& p) {
  return std::filesystem::absolute(p).lexically_normal().string();
}

// Index of the attached file with that path, or -1.
int attachedIndex(WorkArea& area, const std::filesystem::path& file) {
  const std::string want = comparable(file);
  for (size_t i = 0; i < area.indexCount(); ++i)
    if (comparable(area.index(i)->path()) == want) return static_cast<int>(i);
  return -1;
}

std::filesystem::path structuralCdx(const WorkArea& area) {
  auto cdx = area.path();
  cdx.replace_extension(".CDX");
  return area.environment().platform().resolveCase(cdx);
}

Result<std::string> checkedTagName(std::string_view raw) {
  std::string name = toUpperAscii(trim(raw));
  bool ok = !name.empty() && name.size() <= 10 && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) ok = false;
  if (!ok)
    return Status::invalid("Der Tag-Name \"" + std::string(raw) +
                           "\" ist nicht möglich (1 bis 10 Buchstaben, Ziffern oder _, vorn keine Ziffer).");
  return name;
}

Status needsExclusive(const WorkArea& area, const char* what) {
  if (area.isReadOnly()) return Status::invalid("Die Tabelle " + area.table().name() + " ist nur zum Lesen geöffnet.");
  if (!area.isExclusive())
    return Status::invalid(std::string(what) + " braucht die Tabelle " + area.table().name() +
                           " exklusiv; sie ist gemeinsam geöffnet.");
  if (!area.unmaintainedIndex().empty())
    return Status::unsupported("Die Indexdatei " + area.unmaintainedIndex().filename().string() +
                               " kann nicht gepflegt werden.");
  return Status::ok();
}

// Opens an index file for the area through the Environment's opener;
// `temporary` wraps it so that the file goes when the bag goes.
Result<std::unique_ptr<IndexBag>> openBag(WorkArea& area, const std::filesystem::path& file, bool shared,
                                          bool temporary) {
  Environment& env = area.environment();
  if (!env.hasIndexOpener())
    return Status::unsupported("Für " + area.alias() + " ist keine Indexunterstützung eingerichtet.");
  IndexOpenRequest request;
  request.file = file;
  request.area = &area;
  request.resolver = &env;
  request.platform = &env.platform();
  request.shared = shared;
  request.readOnly = false;
  request.structural = !temporary && comparable(file) == comparable(structuralCdx(area));
  request.records = &area.records();
  auto bag = env.indexOpener()(request);
  if (!bag) return bag.status();
  if (!fileBagOf(bag->get()))
    return Status::unsupported("Die Indexdatei " + file.filename().string() + " kann so nicht aufgebaut werden.");
  if (temporary) return std::unique_ptr<IndexBag>(new TemporaryIndexBag(std::move(bag).value(), env.platform()));
  return bag;
}

// A name "_" + seven letters in the temp folder that no file has.
std::filesystem::path temporaryFile(Platform& platform, const std::string& extension) {
  static uint64_t counter = 0;
  std::filesystem::path folder = UserFolders(platform).systemTemp();
  uint64_t seed = static_cast<uint64_t>(platform.monotonicMillis()) * 6364136223846793005ull + ++counter;
  for (;;) {
    std::string name = "_";
    uint64_t x = seed;
    for (int i = 0; i < 7; ++i) {
      name += static_cast<char>('A' + x % 26);
      x /= 26;
    }
    auto p = folder / (name + extension);
    if (!platform.exists(p)) return p;
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
  }
}

OrderSource* lastOrderOf(IndexBag& bag) { return bag.orderCount() ? bag.order(bag.orderCount() - 1) : nullptr; }

Status selectOrder(WorkArea& area, const OrderSource* order) {
  for (int n = 1; n <= static_cast<int>(area.orderCount()); ++n)
    if (area.orderAt(n) == order) {
      ZEV_RETURN_IF_ERROR(area.setOrder(n));
      return area.goTop();
    }
  return Status::notFound("Die neue Sortierung fehlt im Arbeitsbereich " + area.alias() + ".");
}

struct Target {
  std::filesystem::path file;
  bool compound = true;
  bool temporary = false;
};

// The compiled key and the tag description of an INDEX ON.
struct NewOrder {
  std::unique_ptr<ExpressionKeySource> keys;
  idx::TagSpec spec;
};

Result<NewOrder> prepare(WorkArea& area, const IndexOnOptions& o, const Target& target) {
  NewOrder n;
  std::string name = o.tag;
  if (!target.compound && trim(name).empty()) name = toUpperAscii(target.file.stem().string());
  ZEV_ASSIGN_OR_RETURN(auto tag, checkedTagName(name));
  std::string key = utf8ToCp850(trim(o.key));
  std::string condition = utf8ToCp850(trim(o.forCondition));
  if (key.empty()) return Status::invalid("Für den Index " + tag + " fehlt der Schlüsselausdruck.");
  KeyContext context;
  context.area = &area;
  context.resolver = &area.environment();
  context.platform = &area.environment().platform();
  auto keys = ExpressionKeySource::forNewOrder(
      key, condition, target.compound ? idx::KeyEncoder::Format::Cdx : idx::KeyEncoder::Format::Ntx, context);
  if (!keys) return keys.status().withContext(area.table().name() + ", " + tag);
  n.spec.name = tag;
  n.spec.keyExpression = key;
  n.spec.forExpression = condition;
  n.spec.keyType = (*keys)->type();
  n.spec.keyLength = (*keys)->keyLength();
  n.spec.decimals = (*keys)->decimals();
  n.spec.unique = o.unique;
  n.spec.descending = o.descending;
  n.keys = std::move(keys).value();
  return n;
}

Result<OrderSource*> buildCompound(WorkArea& area, const IndexOnOptions& o, const Target& target, NewOrder order) {
  Platform& platform = area.environment().platform();
  const int attached = attachedIndex(area, target.file);
  IndexBag* bag = attached >= 0 ? area.index(static_cast<size_t>(attached)) : nullptr;
  bool created = false;
  if (!bag) {
    if (!platform.exists(target.file)) {
      ZEV_RETURN_IF_ERROR(idx::IndexFileBag::createCdx(platform, target.file));
      created = true;
    }
    auto opened = openBag(area, target.file, !target.temporary && !area.isExclusive(), target.temporary);
    if (!opened) {
      if (created) ignoreCleanupError(platform.remove(target.file));
      return opened.status();
    }
    bag = opened->get();
    ZEV_RETURN_IF_ERROR(area.attachIndex(std::move(opened).value()));
  }
  // A file made for this build goes again when the build fails.
  auto dropNewFile = [&] {
    if (!created) return;
    int i = attachedIndex(area, target.file);
    if (i >= 0) ignoreCleanupError(area.detachIndex(static_cast<size_t>(i)));
    ignoreCleanupError(platform.remove(target.file));
  };
  auto total = area.lastRec();
  if (!total) {
    dropNewFile();
    return total.status();
  }
  ProgressScan scan(area.records(), o.progress, o.cancel, 0, *total);
  auto added = fileBagOf(bag)->addOrder(order.spec, std::move(order.keys), scan, buildOptions(o.cancel));
  area.refreshOrders();
  if (!added) {
    dropNewFile();
    return added.status();
  }
  if (o.progress) o.progress(*total, *total);
  ZEV_RETURN_IF_ERROR(selectOrder(area, *added));
  return *added;
}

Result<OrderSource*> buildSingle(WorkArea& area, const IndexOnOptions& o, const Target& target, NewOrder order) {
  Platform& platform = area.environment().platform();
  // Built under a name of its own and renamed over the file only when done.
  const auto building = idx::IndexFileBag::sideFile(target.file);
  idx::NtxOpenOptions no;
  no.shared = false;
  no.keyType = order.spec.keyType;
  ZEV_RETURN_IF_ERROR(idx::NtxFile::create(platform, building, order.spec, no));
  auto total = area.lastRec();
  Status built = total.status();
  if (built) {
    auto bag = openBag(area, building, false, false);
    if (!bag) {
      built = bag.status();
    } else {
      ProgressScan scan(area.records(), o.progress, o.cancel, 0, *total);
      built = fileBagOf(bag->get())->rebuild(scan, buildOptions(o.cancel));
      if (built && isCancelled(o.cancel)) built = Status::cancelled("Der Indexaufbau wurde abgebrochen.");
      if (built) built = (*bag)->flush();
    }
  }
  if (!built) {
    ignoreCleanupError(platform.remove(building));
    return built;
  }
  const int attached = attachedIndex(area, target.file);
  if (attached >= 0) {
    auto old = area.detachIndex(static_cast<size_t>(attached));
    if (!old) {
      ignoreCleanupError(platform.remove(building));
      return old.status();
    }
  }
  Status moved = platform.rename(building, target.file);
  if (!moved) {
    ignoreCleanupError(platform.remove(building));
    return moved;
  }
  ZEV_ASSIGN_OR_RETURN(auto opened, openBag(area, target.file, !target.temporary && !area.isExclusive(), target.temporary));
  OrderSource* added = lastOrderOf(*opened);
  ZEV_RETURN_IF_ERROR(area.attachIndex(std::move(opened)));
  if (o.progress) o.progress(*total, *total);
  ZEV_RETURN_IF_ERROR(selectOrder(area, added));
  return added;
}

Result<OrderSource*> build(WorkArea& area, const IndexOnOptions& o, Target target) {
  ZEV_RETURN_IF_ERROR(area.flush());
  ZEV_ASSIGN_OR_RETURN(auto order, prepare(area, o, target));
  if (target.compound) return buildCompound(area, o, target, std::move(order));
  return buildSingle(area, o, target, std::move(order));
}

std::string orderText(const WorkArea& area, int number, bool key) {
  const OrderSource* o = number == 0 ? area.currentOrder() : area.orderAt(number);
  if (!o) return {};
  return cp850ToUtf8(key ? o->keyExpression() : o->forExpression());
}

}  // namespace

Result<OrderSource*> IndexCommands::indexOn(WorkArea& area, const IndexOnOptions& options) {
  ZEV_RETURN_IF_ERROR(needsExclusive(area, "INDEX ON"));
  Target t;
  t.file = resolve(area, options.file);
  t.compound = StandardIndexes::isCompound(t.file);
  return build(area, options, t);
}

Result<OrderSource*> IndexCommands::indexOnTemporary(WorkArea& area, const IndexOnOptions& options) {
  Target t;
  std::string ext = toUpperAscii(options.file.extension().string());
  t.compound = ext != ".NTX";
  t.file = temporaryFile(area.environment().platform(), t.compound ? ".CDX" : ".NTX");
  t.temporary = true;
  return build(area, options, t);
}

Status IndexCommands::reindex(WorkArea& area, const IndexProgress& progress, const std::atomic<bool>* cancel) {
  bool onlyTemporary = true;
  for (size_t i = 0; i < area.indexCount(); ++i) onlyTemporary = onlyTemporary && isTemporary(area.index(i));
  if (!onlyTemporary) ZEV_RETURN_IF_ERROR(needsExclusive(area, "REINDEX"));
  ZEV_RETURN_IF_ERROR(area.flush());
  auto records = area.lastRec();
  if (!records) return records.status();
  const uint64_t total = uint64_t{*records} * area.indexCount();
  for (size_t i = 0; i < area.indexCount(); ++i) {
    idx::IndexFileBag* bag = fileBagOf(area.index(i));
    if (!bag) return Status::unsupported("Die Indexdatei " + area.index(i)->path().filename().string() +
                                         " kann nicht neu aufgebaut werden.");
    ProgressScan scan(area.records(), progress, cancel, uint64_t{*records} * i, total);
    ZEV_RETURN_IF_ERROR(bag->rebuild(scan, buildOptions(cancel)));
    ZEV_RETURN_IF_ERROR(bag->flush());
  }
  if (progress) progress(total, total);
  return area.goTop();
}

Status IndexCommands::rebuildStructuralIndex(WorkArea& area, const std::vector<IndexOnOptions>& tags,
                                             const IndexProgress& progress, const std::atomic<bool>* cancel) {
  if (area.isReadOnly()) return Status::invalid("Die Tabelle " + area.table().name() + " ist nur zum Lesen geöffnet.");
  if (!area.isExclusive())
    return Status::invalid("Der Neuaufbau der Indexdatei braucht die Tabelle " + area.table().name() +
                           " exklusiv; sie ist gemeinsam geöffnet.");
  ZEV_RETURN_IF_ERROR(area.flush());
  Platform& platform = area.environment().platform();
  Target target;
  target.file = structuralCdx(area);
  std::vector<idx::IndexFileBag::NewTag> built;
  for (const auto& o : tags) {
    ZEV_ASSIGN_OR_RETURN(NewOrder order, prepare(area, o, target));
    built.push_back({order.spec, std::move(order.keys)});
  }
  ZEV_ASSIGN_OR_RETURN(uint32_t total, area.lastRec());
  // The tags are written into a file of their own, which takes the place of
  // the old one (damaged or not) only when it is complete. It keeps the
  // extension, so that it opens as what it is.
  auto scratch = target.file;
  scratch.replace_filename(target.file.stem().string() + "~" + target.file.extension().string());
  Status s = [&]() -> Status {
    ZEV_RETURN_IF_ERROR(idx::IndexFileBag::createCdx(platform, scratch));
    ZEV_ASSIGN_OR_RETURN(auto bag, openBag(area, scratch, false, false));
    ProgressScan scan(area.records(), progress, cancel, 0, total);
    ZEV_RETURN_IF_ERROR(fileBagOf(bag.get())->replaceOrders(std::move(built), scan, buildOptions(cancel)));
    return bag->flush();
  }();
  if (s) {
    const int attached = attachedIndex(area, target.file);
    if (attached >= 0) s = area.detachIndex(static_cast<size_t>(attached)).status();
  }
  if (s) s = platform.rename(scratch, target.file);
  if (!s) {
    ignoreCleanupError(platform.remove(scratch));
    return s;
  }
  ZEV_RETURN_IF_ERROR(platform.syncDirectory(target.file.parent_path().empty() ? std::filesystem::path(".")
                                                                                : target.file.parent_path()));
  ZEV_ASSIGN_OR_RETURN(auto opened, openBag(area, target.file, false, false));
  ZEV_RETURN_IF_ERROR(area.attachIndex(std::move(opened)));
  area.refreshOrders();
  if (progress) progress(total, total);
  return area.goTop();
}

Status IndexCommands::deleteTag(WorkArea& area, std::string_view tag) {
  const std::string name = toUpperAscii(trim(tag));
  for (size_t i = 0; i < area.indexCount(); ++i) {
    IndexBag* bag = area.index(i);
    for (size_t k = 0; k < bag->orderCount(); ++k) {
      if (bag->order(k)->tagName() != name) continue;
      if (!isTemporary(bag)) ZEV_RETURN_IF_ERROR(needsExclusive(area, "DELETE TAG"));
      idx::IndexFileBag* file = fileBagOf(bag);
      if (!file || !file->cdx() || bag->orderCount() == 1) return deleteIndexFile(area, bag->path());
      ZEV_RETURN_IF_ERROR(area.flush());
      Status s = file->deleteOrder(name);
      area.refreshOrders();
      return s;
    }
  }
  return Status::notFound("Die Sortierung " + name + " gibt es für " + area.alias() + " nicht.");
}

Status IndexCommands::deleteIndexFile(WorkArea& area, const std::filesystem::path& file) {
  Platform& platform = area.environment().platform();
  const auto path = resolve(area, file);
  const int attached = attachedIndex(area, path);
  if (attached >= 0) {
    const bool temporary = isTemporary(area.index(static_cast<size_t>(attached)));
    if (!temporary) ZEV_RETURN_IF_ERROR(needsExclusive(area, "Das Löschen einer Indexdatei"));
    ZEV_ASSIGN_OR_RETURN(auto bag, area.detachIndex(static_cast<size_t>(attached)));
    bag.reset();  // closes the file (a temporary one is deleted here)
    if (temporary) return Status::ok();
  } else if (comparable(path) == comparable(structuralCdx(area)) && !area.isExclusive()) {
    return needsExclusive(area, "Das Löschen einer Indexdatei");
  }
  if (!platform.exists(path)) return Status::notFound("Die Indexdatei " + path.filename().string() + " gibt es nicht.");
  return platform.remove(path);
}

std::string IndexCommands::indexKey(const WorkArea& area, int order) { return orderText(area, order, true); }

std::string IndexCommands::forCondition(const WorkArea& area, int order) { return orderText(area, order, false); }

std::filesystem::path IndexCommands::resolve(const WorkArea& area, const std::filesystem::path& file) {
  if (file.empty()) return structuralCdx(area);
  auto p = file.has_parent_path() ? file : area.path().parent_path() / file;
  if (!p.has_extension()) p += ".NTX";
  return area.environment().platform().resolveCase(p);
}

}  // namespace zev::xbase
