#include "payments/sepa/DirectDebitXmlWriter.h"

#include <libxml/xmlwriter.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace zev::payments::sepa {
namespace {

constexpr const char* kNotProvided = "NOTPROVIDED";

struct SinkContext {
  const XmlSink* sink;
  Status status;
};

int writeToSink(void* context, const char* buffer, int len) {
  auto* ctx = static_cast<SinkContext*>(context);
  if (!ctx->status) return -1;
  ctx->status = (*ctx->sink)(std::string_view(buffer, static_cast<size_t>(len)));
  return ctx->status ? len : -1;
}

int closeSink(void*) { return 0; }

// The libxml2 text writer with the element helpers the document needs. The
// first failure is kept; every later call does nothing.
class Xml {
 public:
  explicit Xml(SinkContext& ctx) : ctx_(ctx) {
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(writeToSink, closeSink, &ctx, nullptr);
    if (out) writer_ = xmlNewTextWriter(out);  // owns `out` from here on
    if (!writer_) {
      if (out) xmlOutputBufferClose(out);
      ok_ = false;
      return;
    }
    xmlTextWriterSetIndent(writer_, 1);
    xmlTextWriterSetIndentString(writer_, BAD_CAST "  ");
  }
  ~Xml() {
    if (writer_) xmlFreeTextWriter(writer_);
  }
  Xml(const Xml&) = delete;
  Xml& operator=(const Xml&) = delete;

  void startDocument() {
    if (ok_) check(xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr));
  }
  void start(const char* name) {
    if (ok_) check(xmlTextWriterStartElement(writer_, BAD_CAST name));
  }
  void end() {
    if (ok_) check(xmlTextWriterEndElement(writer_));
  }
  void attribute(const char* name, std::string_view value) {
    std::string v(value);
    if (ok_) check(xmlTextWriterWriteAttribute(writer_, BAD_CAST name, BAD_CAST v.c_str()));
  }
  void text(std::string_view text) {
    std::string t(text);
    if (ok_) check(xmlTextWriterWriteString(writer_, BAD_CAST t.c_str()));
  }
  void element(const char* name, std::string_view text) {
    std::string t(text);
    if (ok_) check(xmlTextWriterWriteElement(writer_, BAD_CAST name, BAD_CAST t.c_str()));
  }
  // <a><b>...<leaf>text</leaf></b></a> for a path "a", "b", ..., "leaf".
  void path(std::initializer_list<const char*> names, std::string_view text) {
    auto last = names.end() - 1;
    for (auto it = names.begin(); it != last; ++it) start(*it);
    element(*last, text);
    for (auto it = names.begin(); it != last; ++it) end();
  }

  Status finish() {
    if (ok_) check(xmlTextWriterEndDocument(writer_));
    if (ok_) check(xmlTextWriterFlush(writer_));
    if (!ctx_.status) return ctx_.status;
    if (!ok_) return Status::ioError("Die SEPA-Datei konnte nicht aufgebaut werden (libxml2).");
    return Status::ok();
  }

 private:
  void check(int rc) {
    if (rc < 0) ok_ = false;
  }

  SinkContext& ctx_;
  xmlTextWriterPtr writer_ = nullptr;
  bool ok_ = true;
};

class DocumentWriter {
 public:
  DocumentWriter(Xml& xml, const DirectDebitDocument& doc)
      : x_(xml), doc_(doc), bicElement_(doc.version == PainVersion::Pain008_001_02 ? "BIC" : "BICFI") {}

  void write() {
    x_.startDocument();
    x_.start("Document");
    std::string ns(painNamespace(doc_.version));
    x_.attribute("xmlns", ns);
    x_.attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    x_.attribute("xsi:schemaLocation", ns + " " + std::string(painName(doc_.version)) + ".xsd");
    x_.start("CstmrDrctDbtInitn");
    groupHeader();
    for (const auto& block : doc_.blocks) paymentBlock(block);
    x_.end();
    x_.end();
  }

 private:
  void groupHeader() {
    x_.start("GrpHdr");
    x_.element("MsgId", doc_.messageId);
    x_.element("CreDtTm", isoUtcTimestamp(doc_.createdUtc));
    x_.element("NbOfTxs", std::to_string(doc_.transactionCount()));
    x_.element("CtrlSum", doc_.total().toPlainString());
    x_.path({"InitgPty", "Nm"}, doc_.creditor.name);
    x_.end();
  }

  void agent(const char* element, const std::string& bic) {
    x_.start(element);
    x_.start("FinInstnId");
    if (bic.empty()) x_.path({"Othr", "Id"}, kNotProvided);
    else x_.element(bicElement_, bic);
    x_.end();
    x_.end();
  }

  void paymentBlock(const PaymentBlock& block) {
    x_.start("PmtInf");
    x_.element("PmtInfId", block.paymentInfoId);
    x_.element("PmtMtd", "DD");
    x_.element("BtchBookg", "true");
    x_.element("NbOfTxs", std::to_string(block.debits.size()));
    x_.element("CtrlSum", block.total().toPlainString());
    x_.start("PmtTpInf");
    x_.path({"SvcLvl", "Cd"}, "SEPA");
    x_.path({"LclInstrm", "Cd"}, "CORE");
    x_.element("SeqTp", sequenceCode(block.sequenceType));
    x_.end();
    x_.element("ReqdColltnDt", isoDate(doc_.collectionDate));
    x_.path({"Cdtr", "Nm"}, doc_.creditor.name);
    x_.path({"CdtrAcct", "Id", "IBAN"}, doc_.creditor.iban);
    agent("CdtrAgt", doc_.creditor.bic);
    x_.element("ChrgBr", "SLEV");
    for (const auto& d : block.debits) transaction(d);
    x_.end();
  }

  void transaction(const DirectDebit& d) {
    x_.start("DrctDbtTxInf");
    x_.path({"PmtId", "EndToEndId"}, d.endToEndId);
    x_.start("InstdAmt");
    x_.attribute("Ccy", "EUR");
    x_.text(d.amount.toPlainString());
    x_.end();
    x_.start("DrctDbtTx");
    mandate(d);
    x_.start("CdtrSchmeId");
    x_.start("Id");
    x_.start("PrvtId");
    x_.start("Othr");
    x_.element("Id", doc_.creditor.creditorId);
    x_.path({"SchmeNm", "Prtry"}, "SEPA");
    x_.end();
    x_.end();
    x_.end();
    x_.end();
    x_.end();
    agent("DbtrAgt", d.debtorBic);
    x_.start("Dbtr");
    x_.element("Nm", d.debtorName);
    if (d.debtorAddress && addressRequired(d.debtorIban)) address(*d.debtorAddress);
    x_.end();
    x_.path({"DbtrAcct", "Id", "IBAN"}, d.debtorIban);
    if (!d.remittance.empty()) x_.path({"RmtInf", "Ustrd"}, d.remittance);
    x_.end();
  }

  void mandate(const DirectDebit& d) {
    using Indicator = MandateAmendment::Indicator;
    x_.start("MndtRltdInf");
    x_.element("MndtId", d.mandateId);
    x_.element("DtOfSgntr", isoDate(d.signatureDate));
    const MandateAmendment& a = d.amendment;
    if (a.indicator == Indicator::False) x_.element("AmdmntInd", "false");
    if (a.indicator == Indicator::True) {
      x_.element("AmdmntInd", "true");
      x_.start("AmdmntInfDtls");
      if (!a.originalMandateId.empty()) x_.element("OrgnlMndtId", a.originalMandateId);
      if (a.debtorAccountAtOtherBank) x_.path({"OrgnlDbtrAcct", "Id", "Othr", "Id"}, "SMNDA");
      x_.end();
    }
    x_.end();
  }

  // Structured elements in the schema's order; address lines after them
  // make the hybrid form.
  void address(const PostalAddress& a) {
    x_.start("PstlAdr");
    auto optional = [&](const char* name, const std::string& value) {
      if (!value.empty()) x_.element(name, value);
    };
    optional("StrtNm", a.street);
    optional("BldgNb", a.buildingNumber);
    optional("PstCd", a.postCode);
    optional("TwnNm", a.town);
    optional("Ctry", a.country);
    for (const auto& line : a.lines) optional("AdrLine", line);
    x_.end();
  }

  Xml& x_;
  const DirectDebitDocument& doc_;
  const char* bicElement_;
};

}  // namespace

std::string isoUtcTimestamp(const DateTime& utc) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.date.year(), utc.date.month(), utc.date.day(),
                utc.hour(), utc.minute(), utc.second());
  return buf;
}

std::string isoDate(Date date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return buf;
}

Status writeDirectDebitXml(const DirectDebitDocument& document, const XmlSink& sink) {
  // libxml2 wants its global state set up once before threads use it.
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });
  SinkContext ctx{&sink, Status::ok()};
  Xml xml(ctx);
  DocumentWriter(xml, document).write();
  return xml.finish();
}

}  // namespace zev::payments::sepa
