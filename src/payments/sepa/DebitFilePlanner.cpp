#include "payments/sepa/DebitFilePlanner.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "base/StringUtil.h"
#include "payments/Iban.h"
#include "payments/SepaText.h"
#include "payments/sepa/RemittanceText.h"

namespace zev::payments::sepa {
namespace {

// The message id leaves room for "-" and the group digit.
constexpr size_t kMessageIdLength = kIdLength - 2;

std::string cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// A text for the file: SEPA characters (all ASCII then), no blanks around,
// at most n characters.
std::string sepaField(std::string_view text, size_t n) {
  std::string s = toSepaText(trim(text));
  return std::string(trimRight(cut(std::move(s), n)));
}

// An id part: SEPA characters without blanks.
std::string idPart(std::string_view text) {
  std::string s = toSepaText(trim(text));
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::string upperCode(std::string_view text) {
  std::string s = toUpperAscii(trim(text));
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

std::optional<PostalAddress> sepaAddress(const std::optional<PostalAddress>& a) {
  if (!a) return std::nullopt;
  PostalAddress out;
  out.street = sepaField(a->street, kNameLength);
  out.buildingNumber = sepaField(a->buildingNumber, kPostalFieldLength);
  out.postCode = sepaField(a->postCode, kPostalFieldLength);
  out.town = sepaField(a->town, kTownLength);
  out.country = upperCode(a->country);
  for (const auto& line : a->lines) {
    std::string l = sepaField(line, kNameLength);
    if (!l.empty()) out.lines.push_back(std::move(l));
  }
  return out;
}

Creditor sepaCreditor(const Creditor& c) {
  return {sepaField(c.name, kNameLength), compactIban(c.iban), upperCode(c.bic), upperCode(c.creditorId)};
}

// A debit as written, without its end-to-end id for the invoice writer
// (that is the payment-information id of its block).
DirectDebit makeDebit(const DebitFileRequest& request, const Creditor& creditor, const DebitOrder& o) {
  DirectDebit d;
  d.memberNumber = std::string(trim(o.memberNumber));
  std::string member(trimRight(o.memberNumber));
  if (request.writer == DebitWriter::Dues)
    d.endToEndId = cut(cut(creditor.creditorId, kIdLength) + "-MNR." + idPart(member), kIdLength);
  d.amount = o.amount;
  d.mandateId = member + "/" + std::string(trimRight(o.mandateSequence));
  d.signatureDate = o.mandateSignatureDate.isEmpty() ? request.today : o.mandateSignatureDate;
  AmendmentDecision amendment = decideAmendment(o.oldBankData);
  d.amendment = amendment.amendment;
  d.debtorName = sepaField(trimRight(o.accountHolder), kNameLength);
  d.debtorIban = compactIban(o.iban);
  d.debtorBic = upperCode(o.bic);
  d.debtorAddress = sepaAddress(o.address);
  d.remittance = fitRemittanceText(trimRight(o.remittance));
  return d;
}

struct Row {
  const DebitOrder* order;
  int file;  // 1-based file of the split
};

DirectDebitDocument emptyDocument(const DebitFileRequest& request, const Creditor& creditor, int runningNumber,
                                  int fileNumber) {
  DirectDebitDocument doc;
  doc.version = request.version;
  doc.messageId = formMessageId(creditor.creditorId, request.clerkCode, request.slot, runningNumber, fileNumber);
  doc.createdUtc = request.createdUtc;
  doc.creditor = creditor;
  doc.collectionDate = request.collectionDate;
  return doc;
}

void addRow(const DebitFileRequest& request, const Creditor& creditor, DirectDebitDocument& doc, const Row& row) {
  SequenceType type = row.order->sequenceType;
  if (doc.blocks.empty() || doc.blocks.back().sequenceType != type) {
    PaymentBlock block;
    block.sequenceType = type;
    block.paymentInfoId = doc.messageId + "-" + std::to_string(groupDigit(type));
    doc.blocks.push_back(std::move(block));
  }
  PaymentBlock& block = doc.blocks.back();
  DirectDebit d = makeDebit(request, creditor, *row.order);
  if (request.writer == DebitWriter::Invoice) d.endToEndId = block.paymentInfoId;
  block.debits.push_back(std::move(d));
}

bool endsWithXml(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  return name.size() > 4 && equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".xml");
}

}  // namespace

AmendmentDecision decideAmendment(const std::optional<OldBankData>& old) {
  AmendmentDecision out;
  using Indicator = MandateAmendment::Indicator;
  if (!old || old->settled) {
    out.amendment.indicator = Indicator::False;
    return out;
  }
  if (!old->ibanIsOld && !old->bicIsOld && !old->mandateIsOld) {
    out.amendment.indicator = Indicator::NotWritten;
    return out;
  }
  out.amendment.indicator = Indicator::True;
  if (old->mandateIsOld) {
    out.amendment.originalMandateId =
        std::string(trimRight(old->memberNumber)) + "/" + std::string(trimRight(old->mandateSequence));
    out.oldMandate = true;
  }
  if (old->ibanIsOld || old->bicIsOld) {
    out.amendment.debtorAccountAtOtherBank = true;
    out.oldIban = out.oldBic = true;
  }
  return out;
}

int runningNumbersNeeded(const std::vector<DebitOrder>& orders, FileLayout layout) {
  if (layout == FileLayout::OneFileForAllGroups) return 1;
  std::set<SequenceType> types;
  for (const auto& o : orders) types.insert(o.sequenceType);
  return std::max<int>(1, static_cast<int>(types.size()));
}

std::string formMessageId(std::string_view creditorId, std::string_view clerkCode, std::string_view slot,
                          int runningNumber, int fileNumber) {
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "-%04d-%02d", runningNumber, fileNumber);
  std::string tail = "-" + idPart(slot) + numbers;
  std::string glid = idPart(creditorId);
  std::string clerk = idPart(clerkCode);
  size_t room = kMessageIdLength > tail.size() + 1 ? kMessageIdLength - tail.size() - 1 : 0;
  if (glid.size() + clerk.size() > room) clerk.resize(glid.size() < room ? room - glid.size() : 0);
  if (glid.size() > room) glid.resize(room);
  return glid + "." + clerk + tail;
}

std::filesystem::path debitFileName(const std::filesystem::path& entered, std::optional<SequenceType> type, int part) {
  std::string base = toLowerAscii(entered.filename().string());
  if (!type && part == 0) return entered.parent_path() / base;
  std::string stem = toUpperAscii(base);
  if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".XML") == 0) stem.resize(stem.size() - 4);
  if (type) stem += "_" + std::string(sequenceCode(*type));
  if (part > 0) {
    char nn[16];
    std::snprintf(nn, sizeof nn, "_%02d", part);
    stem += nn;
  }
  return entered.parent_path() / (stem + ".xml");
}

Result<DebitFilePlan> planDebitFiles(const DebitFileRequest& request, const std::vector<DebitOrder>& orders) {
  if (orders.empty())
    return Status::notFound("Keine Lastschriften für Fach " + std::string(trim(request.slot)) + " gefunden.");
  if (!endsWithXml(request.fileName)) return Status::invalid("Wenn SEPA, muss die Dateiendung >.xml< heißen.");
  if (request.firstRunningNumber < 0)
    return Status::invalid("Die laufende Nummer der SEPA-Datei fehlt (Stammdaten SEPA).");

  // The slot in group order; the debits keep their order within a group.
  std::vector<const DebitOrder*> sorted;
  for (const auto& o : orders) sorted.push_back(&o);
  std::stable_sort(sorted.begin(), sorted.end(), [](const DebitOrder* a, const DebitOrder* b) {
    return groupDigit(a->sequenceType) < groupDigit(b->sequenceType);
  });
  int split = request.writer == DebitWriter::Dues ? std::max(0, request.splitSize) : 0;
  std::vector<Row> rows;
  for (size_t k = 0; k < sorted.size(); ++k)
    rows.push_back({sorted[k], split > 0 ? static_cast<int>(k) / split + 1 : 1});

  Creditor creditor = sepaCreditor(request.creditor);
  DebitFilePlan plan;
  plan.fileName = request.fileName;
  plan.checkOptions.duesWriterChecks = request.writer == DebitWriter::Dues;

  // One document per file number of the rows (which never decrease), the
  // documents numbered as they are written.
  auto addFiles = [&](const std::vector<Row>& fileRows, std::optional<SequenceType> type, int runningNumber) {
    int count = 0;
    for (size_t i = 0; i < fileRows.size(); ++i)
      if (i == 0 || fileRows[i].file != fileRows[i - 1].file) ++count;
    int written = 0;
    for (size_t i = 0; i < fileRows.size(); ++i) {
      if (i == 0 || fileRows[i].file != fileRows[i - 1].file) {
        ++written;
        PlannedFile planned;
        planned.path = debitFileName(request.fileName, type, count == 1 ? 0 : written);
        planned.document = emptyDocument(request, creditor, runningNumber, written);
        plan.files.push_back(std::move(planned));
      }
      addRow(request, creditor, plan.files.back().document, fileRows[i]);
    }
  };

  if (request.layout == FileLayout::OneFileForAllGroups) {
    addFiles(rows, std::nullopt, request.firstRunningNumber);
    plan.runningNumbersUsed = 1;
    return plan;
  }

  // One file per group, each group with a running number of its own.
  std::map<SequenceType, std::vector<Row>> groups;
  for (const auto& row : rows) groups[row.order->sequenceType].push_back(row);
  int runningNumber = request.firstRunningNumber;
  for (auto& [type, groupRows] : groups) {
    // A group that fits into one file stays in one file.
    if (split == 0 || static_cast<int>(groupRows.size()) <= split)
      for (auto& row : groupRows) row.file = 1;
    addFiles(groupRows, type, runningNumber++);
  }
  plan.runningNumbersUsed = runningNumber - request.firstRunningNumber;
  return plan;
}

std::vector<SepaProblem> checkDebitFilePlan(const DebitFilePlan& plan) {
  std::vector<SepaProblem> all;
  std::set<std::string> seen;
  for (const auto& file : plan.files)
    for (auto& p : checkDocument(file.document, plan.checkOptions))
      if (seen.insert(p.message).second) all.push_back(std::move(p));
  return all;
}

}  // namespace zev::payments::sepa
