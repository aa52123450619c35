#include "payments/sepa/RemittanceText.h"

#include "base/StringUtil.h"
#include "payments/SepaText.h"

namespace zev::payments::sepa {
namespace {

// How far back from the limit a separator is looked for.
constexpr size_t kCutWindow = 40;

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string fitRemittanceText(std::string_view text) {
  std::string sepa = toSepaText(text);
  std::string_view s = trim(sepa);
  if (s.size() <= kRemittanceLength) return std::string(s);
  std::string_view head = s.substr(0, kRemittanceLength);
  // A separator right after the limit cuts nothing in half.
  if (s[kRemittanceLength] == ' ' || s[kRemittanceLength] == ',') return std::string(trimEnd(head));
  size_t blank = head.rfind(' ');
  if (blank != std::string_view::npos && blank >= kRemittanceLength - kCutWindow)
    return std::string(trimEnd(head.substr(0, blank)));
  return std::string(trimEnd(head));
}

std::string joinRemittanceLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& line : lines) {
    std::string_view l = trim(line);
    if (l.empty()) continue;
    if (!joined.empty()) joined += ", ";
    joined += l;
  }
  return fitRemittanceText(joined);
}

}  // namespace zev::payments::sepa
