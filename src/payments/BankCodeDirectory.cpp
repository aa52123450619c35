#include "payments/BankCodeDirectory.h"

#include "base/CodePage.h"
#include "base/FileIo.h"
#include "base/StringUtil.h"

namespace zev::payments {
namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A field of the record: positions are 1-based and inclusive.
std::string field(std::string_view line, size_t from, size_t to) {
  return codePageToUtf8(trim(line.substr(from - 1, to - from + 1)), CodePage::Latin1);
}

}  // namespace

Result<BankCodeDirectory> BankCodeDirectory::read(Platform& platform, const std::filesystem::path& file) {
  auto bytes = readFileBytes(platform, file);
  if (!bytes) {
    if (bytes.status().code() == StatusCode::NotFound)
      return Status::notFound("Die Bankleitzahlendatei " + file.string() + " wurde nicht gefunden.");
    return bytes.status().withContext("Bankleitzahlendatei " + file.string());
  }
  return parse(*bytes, file.string());
}

Result<BankCodeDirectory> BankCodeDirectory::parse(std::string_view bytes, const std::string& source) {
  BankCodeDirectory dir;
  size_t lineNo = 0;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty() || (line.size() == 1 && line[0] == '\x1a')) continue;
    auto bad = [&](const std::string& why) {
      return Status::corrupt(source + ", Zeile " + std::to_string(lineNo) + ": " + why);
    };
    if (line.size() != kRecordLength && line.size() != kOldRecordLength) {
      return bad("Satzlänge " + std::to_string(line.size()) + " statt " + std::to_string(kRecordLength) +
                 " Zeichen; keine Bankleitzahlendatei der Bundesbank?");
    }
    BankCodeRecord r;
    r.blz = std::string(line.substr(0, 8));
    if (!allDigits(r.blz)) return bad("Bankleitzahl >" + field(line, 1, 8) + "< ist nicht achtstellig numerisch.");
    r.merkmal = line[8];
    if (r.merkmal != '1' && r.merkmal != '2') return bad("Merkmal >" + field(line, 9, 9) + "< ist weder 1 noch 2.");
    r.name = field(line, 10, 67);
    r.plz = field(line, 68, 72);
    r.ort = field(line, 73, 107);
    r.kurz = field(line, 108, 134);
    r.pan = field(line, 135, 139);
    r.bic = field(line, 140, 150);
    r.pruefMethode = field(line, 151, 152);
    r.satzNr = field(line, 153, 158);
    r.aenderung = line[158];
    r.loeschung = line[159];
    r.nachfolger = field(line, 161, 168);
    if (r.loeschung != '0' && r.loeschung != '1') return bad("Löschkennzeichen >" + field(line, 160, 160) + "<.");
    if (!allDigits(r.nachfolger)) return bad("Nachfolge-Bankleitzahl >" + r.nachfolger + "< ist nicht numerisch.");
    if (r.leading()) {
      if (!dir.leading_.emplace(r.blz, dir.records_.size()).second)
        return bad("Bankleitzahl " + r.blz + " hat mehr als einen Satz mit Merkmal 1.");
    }
    dir.records_.push_back(std::move(r));
  }
  if (dir.records_.empty()) return Status::corrupt(source + ": Die Bankleitzahlendatei enthält keine Sätze.");
  return dir;
}

const BankCodeRecord* BankCodeDirectory::find(std::string_view blz) const {
  auto it = leading_.find(std::string(trim(blz)));
  return it == leading_.end() ? nullptr : &records_[it->second];
}

std::vector<const BankCodeRecord*> BankCodeDirectory::debitBanks() const {
  std::vector<const BankCodeRecord*> out;
  for (const auto& r : records_)
    if (r.leading() && !r.bic.empty() && !r.markedForDeletion() && r.aenderung != 'D') out.push_back(&r);
  return out;
}

}  // namespace zev::payments
