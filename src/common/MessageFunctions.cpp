#include "common/MessageFunctions.h"

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::common {

Outcome workTableCreateError(int nCode, std::string_view cName) {
  if (nCode != 1 && nCode != 2) return Outcome::success();
  return Outcome::failure({"Hinweis an Entwickler",
                           "Fehler " + std::to_string(nCode) + " beim Anlegen von " + std::string(cName),
                           MessageIcon::Exclamation});
}

std::optional<UserMessage> runErrorQuestion(const std::vector<RunErrorRow>& rows, std::string_view cRun,
                                              std::string_view computer) {
  std::vector<const RunErrorRow*> found;
  for (const auto& r : rows) {
    std::string_view proc = trimRight(r.nameProc);
    // The run name as written; the computer name without regard to case.
    if (!cRun.empty() && proc.substr(0, cRun.size()) == cRun && equalsIgnoreCase(trim(r.pcName), trim(computer)))
      found.push_back(&r);
  }
  if (found.empty()) return std::nullopt;
  UserMessage q;
  q.icon = MessageIcon::Question;
  q.text = formatStr(Decimal::fromInt(static_cast<int64_t>(found.size())), 2) + " " +
           std::string(trimRight(found.back()->bemerkung)) + " (" + std::string(cRun) + ")\r\nFortfahren?";
  q.title = "Mitgl.Nr.: ";
  for (const auto* r : found) q.title += std::string(trimRight(r->mitgnr)) + "; ";
  return q;
}

bool runMayStart(const std::vector<RunErrorRow>& rows, std::string_view cRun, std::string_view computer,
                const std::function<bool(const UserMessage&)>& ask) {
  auto q = runErrorQuestion(rows, cRun, computer);
  return !q || ask(*q);
}

std::string callStackText(const std::vector<CallPlace>& stack) {
  std::string out;
  for (const auto& p : stack) {
    if (!out.empty()) out += "\r\n";
    out += p.procedure + "(" + std::to_string(p.line) + ")";
  }
  return out;
}

}  // namespace zev::common
