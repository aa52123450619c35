#include "ToolSupport.h"

#include "JsonText.h"
#include "xbase/FieldCodec.h"
#include "xbase/StandardIndexes.h"

namespace zev::tool {
namespace {

std::string hex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace

std::string escapeControls(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

void prepareEnvironment(xbase::Environment& env) {
  // The tool only looks; hard commits are left on for create.
  env.setHardCommit(true);
  xbase::StandardIndexes::install(env);
}

Result<xbase::WorkArea*> openTable(CommandContext& ctx, xbase::Environment& env, const std::string& table,
                                   xbase::OpenOptions options) {
  options.withoutDamagedIndex = true;
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * area, env.open(table, options));
  if (!area->fileProblem().empty()) ctx.err << "zevdb: Warnung: " << area->fileProblem() << "\n";
  if (!area->indexProblem().empty())
    ctx.err << "zevdb: Warnung: " << area->indexProblem() << " Die Tabelle ist ohne diese Indexdatei geöffnet.\n";
  return area;
}

int fail(CommandContext& ctx, const Status& status) {
  ctx.err << "zevdb: " << status.message() << "\n";
  return kExitFailed;
}

int usageError(CommandContext& ctx, const std::string& message, const char* usage) {
  ctx.err << "zevdb: " << message << "\nAufruf: zevdb " << usage << "\n";
  return kExitUsage;
}

Result<std::string> fieldAsJson(const xbase::WorkArea& area, int index) {
  ZEV_ASSIGN_OR_RETURN(auto v, area.get(index));
  if (v.isText()) return JsonText::string(v.text());
  if (v.isNumber()) return v.number().toString();
  if (v.isDate()) return JsonText::string(v.date().isEmpty() ? "" : v.date().toDtos());
  if (v.isLogical()) return std::string(v.logical() ? "true" : "false");
  return JsonText::string(hex(v.raw()));
}

Result<std::string> fieldAsText(const xbase::WorkArea& area, int index) {
  ZEV_ASSIGN_OR_RETURN(auto v, area.get(index));
  if (v.isText()) return escapeControls(v.text());
  if (v.isNumber()) return v.number().toString();
  if (v.isDate()) return v.date().isEmpty() ? std::string() : v.date().toGerman();
  if (v.isLogical()) return std::string(v.logical() ? "J" : "N");
  return hex(v.raw());
}

}  // namespace zev::tool
