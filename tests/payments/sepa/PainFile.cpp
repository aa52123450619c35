#include "PainFile.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdarg>
#include <map>
#include <mutex>

#include "support/TempDir.h"

namespace zev::payments::sepa::test {
namespace {

void collect(void* ctx, const char* fmt, ...) {
  char buf[1024];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  static_cast<std::string*>(ctx)->append(buf);
}

// The parsed schema of a version, read once per test program.
xmlSchemaPtr schemaFor(const std::string& version, std::string& problems) {
  static std::mutex mutex;
  // Kept for the whole program (never freed, so always reachable).
  static auto& schemas = *new std::map<std::string, xmlSchemaPtr>;
  std::lock_guard lock(mutex);
  auto it = schemas.find(version);
  if (it != schemas.end()) return it->second;
  std::string path = zev::test::fixturePath("sepa/xsd/" + version + ".xsd").string();
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
  xmlSchemaSetParserErrors(parser, collect, collect, &problems);
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  schemas[version] = schema;
  return schema;
}

}  // namespace

struct PainFile::Doc {
  xmlDocPtr doc = nullptr;
  std::string ns;
};

PainFile::PainFile(const std::filesystem::path& path) : doc_(std::make_unique<Doc>()) {
  doc_->doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc_->doc) {
    problems_ = "nicht lesbar: " + path.string();
    return;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc_->doc);
  if (root && root->ns && root->ns->href) doc_->ns = reinterpret_cast<const char*>(root->ns->href);
  std::string prefix = "urn:iso:std:iso:20022:tech:xsd:";
  if (doc_->ns.rfind(prefix, 0) != 0) {
    problems_ = "unbekannter Namensraum: " + doc_->ns;
    return;
  }
  version_ = doc_->ns.substr(prefix.size());
  xmlSchemaPtr schema = schemaFor(version_, problems_);
  if (!schema) {
    problems_ += "Schema nicht lesbar: " + version_;
    return;
  }
  xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidErrors(valid, collect, collect, &problems_);
  int rc = xmlSchemaValidateDoc(valid, doc_->doc);
  xmlSchemaFreeValidCtxt(valid);
  if (rc != 0 && problems_.empty()) problems_ = "ungültig (" + std::to_string(rc) + ")";
}

PainFile::~PainFile() {
  if (doc_->doc) xmlFreeDoc(doc_->doc);
}

std::string PainFile::text(const std::string& xpath) const {
  if (!doc_->doc) return "";
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc_->doc);
  xmlXPathRegisterNs(ctx, BAD_CAST "p", BAD_CAST doc_->ns.c_str());
  std::string expr = "string(" + xpath + ")";
  xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx);
  std::string out = r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
  xmlXPathFreeObject(r);
  xmlXPathFreeContext(ctx);
  return out;
}

int PainFile::count(const std::string& xpath) const {
  std::string n = text("count(" + xpath + ")");
  return n.empty() ? -1 : std::stoi(n);
}

}  // namespace zev::payments::sepa::test
