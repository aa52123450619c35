// Writes one direct-debit document as ISO 20022 pain.008 XML with libxml2's
// text writer: UTF-8 with the declaration
// `<?xml version="1.0" encoding="UTF-8"?>`, one element per line, children
// indented by two blanks, text escaped as XML requires. The element tree is
// that of pain.008.001.02 and pain.008.001.08 (`BIC` there, `BICFI` here);
// the two differ in nothing else that the program writes.
//
// The writer writes what the document holds: check it first
// (DirectDebitCheck.h). Whole files are written by DebitFileWriter.h, which
// never leaves a half-written file.
#pragma once

#include <functional>
#include <string_view>

#include "base/Status.h"
#include "payments/sepa/DirectDebitDocument.h"

namespace zev::payments::sepa {

// Receives the bytes of the document in pieces, in order; a failed Status
// stops the writing and is returned by writeDirectDebitXml.
using XmlSink = std::function<Status(std::string_view bytes)>;

Status writeDirectDebitXml(const DirectDebitDocument& document, const XmlSink& sink);

// "2026-03-02T08:15:00Z"
std::string isoUtcTimestamp(const DateTime& utc);
// "2026-03-02"
std::string isoDate(Date date);

}  // namespace zev::payments::sepa
