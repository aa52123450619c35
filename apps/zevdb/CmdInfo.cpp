// zevdb info TABLE: header facts, fields, record count, memo file, index tags.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "IndexOptions.h"
#include "Commands.h"
#include "ToolSupport.h"
#include "xbase/FptMemoFile.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage = "info TABELLE [--index DATEI,...]";

std::string versionText(uint8_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  std::string s = buf;
  switch (v) {
    case 0x03: return s + " (dBASE ohne Memo)";
    case 0xF5: return s + " (FoxPro mit FPT-Memo)";
    case 0x83: return s + " (dBASE mit DBT-Memo)";
    case 0x8B: return s + " (dBASE IV mit DBT-Memo)";
    case 0x30:
    case 0x31:
    case 0x32: return s + " (Visual FoxPro)";
    default: return s + " (unbekannte Version)";
  }
}

std::string pad(std::string s, size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

std::string padLeft(std::string s, size_t n) { return s.size() < n ? std::string(n - s.size(), ' ') + s : s; }

}  // namespace

int runInfo(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {"index"}, {});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 1) return usageError(ctx, "Bitte genau eine Tabelle angeben.", kUsage);

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  xbase::OpenOptions options;
  options.readOnly = true;
  options.indexFiles = indexFilesOption(cl);
  auto opened = openTable(ctx, env, cl.positional()[0], options);
  if (!opened) return fail(ctx, opened.status());
  xbase::WorkArea& area = **opened;
  const xbase::Table& table = area.table();
  const xbase::DbfHeader& h = table.header();

  uint32_t deleted = 0;
  Status s;
  for (s = area.goTop(xbase::DeletedMode::Show); s.isOk() && !area.eof(); s = area.skip(1, xbase::DeletedMode::Show))
    if (area.isDeleted()) ++deleted;
  if (!s.isOk()) return fail(ctx, s);

  auto& o = ctx.out;
  o << "Tabelle:          " << table.path().string() << "\n";
  o << "Version:          " << versionText(h.version) << "\n";
  o << "Letzte Änderung:  " << (h.lastUpdate.isEmpty() ? std::string("-") : h.lastUpdate.toGerman()) << "\n";
  o << "Sätze:            " << table.knownCount() << " (im Kopf " << h.recCount << ", gelöscht markiert " << deleted
    << ")\n";
  o << "Kopflänge:        " << h.headerLength << "\n";
  o << "Satzlänge:        " << h.recordLength << "\n";
  o << "Kennungen:        Byte 28 = " << int(h.flags) << ", Byte 29 = " << int(h.codePageMark) << "\n";
  if (auto* memo = area.table().memo()) {
    std::string kind = memo->kind() == xbase::MemoKind::Dbt ? "DBT" : "FPT";
    if (auto* fpt = dynamic_cast<xbase::FptMemoFile*>(memo)) kind += fpt->isFlex() ? " (FLEX)" : "";
    o << "Memodatei:        " << memo->path().filename().string() << ", " << kind << ", Blockgröße "
      << memo->blockSize() << "\n";
  } else {
    o << "Memodatei:        keine\n";
  }
  o << "Felder (" << h.fields.size() << "):\n";
  o << "  Nr  Name        Typ  Länge  Dez  Position\n";
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const auto& f = h.fields[i];
    o << "  " << padLeft(std::to_string(i + 1), 2) << "  " << pad(f.name, 10) << "  " << f.type << "  "
      << padLeft(std::to_string(f.len), 6) << "  " << padLeft(std::to_string(f.dec), 3) << "  "
      << padLeft(std::to_string(f.offset), 8) << "\n";
  }
  if (!area.unmaintainedIndex().empty()) {
    o << "Indexdatei:       " << area.unmaintainedIndex().filename().string()
      << " (nicht geöffnet: keine Indexunterstützung)\n";
  }
  for (size_t b = 0; b < area.indexCount(); ++b) o << "Indexdatei:       " << area.index(b)->path().filename().string() << "\n";
  if (area.orderCount() > 0) {
    o << "Sortierungen:\n";
    for (int n = 1; n <= static_cast<int>(area.orderCount()); ++n) {
      auto* ord = area.orderAt(n);
      auto keys = ord->keyCount();
      if (!keys) return fail(ctx, keys.status());
      o << "  " << padLeft(std::to_string(n), 2) << "  " << describeOrder(*ord) << "  (Typ " << ord->keyType() << ", "
        << *keys << " Schlüssel)\n";
    }
  }
  return kExitOk;
}

}  // namespace zev::tool
