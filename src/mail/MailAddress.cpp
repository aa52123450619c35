#include "mail/MailAddress.h"

#include "base/StringUtil.h"

namespace zev::mail {

bool MailAddress::isValidAddress(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
  if (address.find('@') != at) return false;
  for (char c : address) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127) return false;
    if (std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos) return false;
  }
  return true;
}

Status MailAddress::invalid(std::string_view text) {
  return Status::invalid("Ungültige E-Mail-Adresse: »" + std::string(text) + "«");
}

Result<MailAddress> MailAddress::parse(std::string_view text) {
  std::string_view t = trim(text);
  MailAddress result;
  size_t open = t.rfind('<');
  if (open != std::string_view::npos && !t.empty() && t.back() == '>') {
    result.address = std::string(t.substr(open + 1, t.size() - open - 2));
    std::string_view name = trim(t.substr(0, open));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    result.displayName = std::string(name);
  } else {
    result.address = std::string(t);
  }
  if (!isValidAddress(result.address)) return invalid(text);
  for (char c : result.displayName) {
    if (c == '\r' || c == '\n' || c == '\0') return invalid(text);
  }
  return result;
}

}  // namespace zev::mail
