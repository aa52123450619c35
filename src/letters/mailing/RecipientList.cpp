#include "letters/mailing/RecipientList.h"

#include <set>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::mailing {
namespace {

std::string field(const xbase::WorkArea& a, std::string_view name) {
  auto r = a.getText(name);
  return r.isOk() ? std::string(trim(*r)) : std::string();
}

}  // namespace

bool RecipientList::hasAddress(std::string_view address) {
  std::string_view a = trim(address);
  size_t at = a.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < a.size();
}

Result<RecipientList> RecipientList::ofMembers(xbase::WorkArea& mitglied, const std::vector<std::string>& numbers) {
  RecipientList out;
  std::set<std::string> seen;
  for (const std::string& picked : numbers) {
    std::string nr(trim(picked));
    if (nr.empty() || !seen.insert(nr).second) continue;
    auto found = common::seekMemberNumber(mitglied, nr);
    if (!found) return found.status();
    if (!*found) {
      out.unknown.push_back(nr);
      continue;
    }
    std::string address = field(mitglied, "EMAILADR");
    if (!hasAddress(address)) {
      out.withoutAddress.push_back(nr);
      continue;
    }
    out.recipients.push_back({address, field(mitglied, "MITGNR")});
  }
  return out;
}

Result<RecipientList> RecipientList::ofSelection(selection::MemberSelection& selection,
                                                 const std::function<bool()>& cancelled) {
  RecipientList out;
  Status s = selection.forEachSelected(
      [&](xbase::WorkArea& member) -> Result<bool> {
        std::string address = field(member, "EMAILADR");
        if (hasAddress(address)) out.recipients.push_back({address, field(member, "MITGNR")});
        else out.withoutAddress.push_back(field(member, "MITGNR"));
        return true;
      },
      cancelled);
  if (!s.isOk()) return s;
  return out;
}

RecipientList RecipientList::ofAddresses(const std::vector<std::string>& addresses) {
  RecipientList out;
  std::set<std::string> seen;
  for (const std::string& a : addresses) {
    std::string address(trim(a));
    if (hasAddress(address) && seen.insert(address).second) out.recipients.push_back({address, kUnknownMember});
  }
  return out;
}

RecipientList RecipientList::ofPdfRun(const output::PdfRun& run) {
  RecipientList out;
  for (const output::MemberPdf& pdf : run.pdfs) {
    if (!pdf.ready) continue;
    if (hasAddress(pdf.email)) out.recipients.push_back({std::string(trim(pdf.email)), pdf.memberNumber});
    else out.withoutAddress.push_back(pdf.memberNumber);
  }
  return out;
}

void RecipientList::useTestRecipient(std::vector<MailRecipient>& recipients, std::string_view testRecipient) {
  std::string test(trim(testRecipient));
  if (test.empty()) return;
  for (MailRecipient& r : recipients) r.address = test;
}

std::string RecipientList::caption(size_t count) { return std::to_string(count) + " Adressen"; }

std::string RecipientList::display(const std::vector<MailRecipient>& recipients) {
  std::string out;
  for (const MailRecipient& r : recipients) {
    if (!out.empty()) out += "\r\n";
    out += r.address + " (" + r.mitgnr + ")";
    if (!r.sent() && r.status != kStatusNotOk) out += " " + r.status;
    else if (r.sent()) out += " OK";
  }
  return out;
}

}  // namespace zev::mailing
