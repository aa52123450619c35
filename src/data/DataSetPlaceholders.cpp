#include "data/DataSetPlaceholders.h"

#include <cctype>

#include <fmt/format.h>

namespace zev::data {

const std::vector<std::string>& DataSetPlaceholders::standardNames() {
  static const std::vector<std::string> names = {"VEREIN", "VEREINSNAME", "JAHR", "JAHR-1", "JAHR-2",
                                                 "JAHR-3", "JAHR+1", "JAHRZIFFER", "JAHRESBEGINN", "HEUTE"};
  return names;
}

Result<DataSetPlaceholders> DataSetPlaceholders::forNewDataSet(const std::string& verein, const std::string& vereinsname,
                                                             const std::string& todayIso) {
  if (verein.size() != 2 || !std::isdigit(static_cast<unsigned char>(verein[0])) ||
      !std::isdigit(static_cast<unsigned char>(verein[1])))
    return Status::invalid(fmt::format("Die Vereinsnummer \"{}\" muss aus zwei Ziffern bestehen.", verein));
  if (vereinsname.empty()) return Status::invalid("Der Vereinsname fehlt.");
  if (todayIso.size() != 10 || todayIso[4] != '-') return Status::invalid(fmt::format("Ungültiges Datum \"{}\".", todayIso));
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(todayIso[i]))) return Status::invalid(fmt::format("Ungültiges Datum \"{}\".", todayIso));
    year = year * 10 + (todayIso[i] - '0');
  }
  DataSetPlaceholders p;
  p.set("VEREIN", verein);
  p.set("VEREINSNAME", vereinsname);
  p.set("JAHR", std::to_string(year));
  p.set("JAHR-1", std::to_string(year - 1));
  p.set("JAHR-2", std::to_string(year - 2));
  p.set("JAHR-3", std::to_string(year - 3));
  p.set("JAHR+1", std::to_string(year + 1));
  p.set("JAHRZIFFER", std::to_string(year % 10));
  p.set("JAHRESBEGINN", fmt::format("{:04}-01-01", year));
  p.set("HEUTE", todayIso);
  return p;
}

Result<std::vector<std::string>> DataSetPlaceholders::namesIn(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = text.find("${", pos)) != std::string_view::npos) {
    size_t end = text.find('}', pos + 2);
    if (end == std::string_view::npos)
      return Status::invalid(fmt::format("Platzhalter ohne \"}}\" in \"{}\"", text));
    out.emplace_back(text.substr(pos + 2, end - pos - 2));
    pos = end + 1;
  }
  return out;
}

Result<std::string> DataSetPlaceholders::fill(std::string_view text) const {
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t start = text.find("${", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find('}', start + 2);
    if (end == std::string_view::npos)
      return Status::invalid(fmt::format("Platzhalter ohne \"}}\" in \"{}\"", text));
    std::string name(text.substr(start + 2, end - start - 2));
    auto it = values_.find(name);
    if (it == values_.end()) return Status::invalid(fmt::format("Unbekannter Platzhalter ${{{}}}", name));
    out.append(text.substr(pos, start - pos));
    out += it->second;
    pos = end + 1;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace zev::data
