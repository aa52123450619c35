#include "data/NetTableFunctions.h"

namespace zev::data {
namespace {

std::string shortForm(std::string_view path, bool tilde) {
  auto shorten = [&](std::string part, size_t max) {
    if (part.size() <= max) return part;
    return tilde ? part.substr(0, max - 2) + "~1" : part.substr(0, max);
  };
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    bool last = end == std::string_view::npos;
    std::string part;
    for (char c : path.substr(start, last ? std::string_view::npos : end - start))
      if (c != ' ') part += c;
    bool drive = part.size() == 2 && part[1] == ':';
    if (last) {
      size_t dot = part.rfind('.');
      if (dot != std::string::npos && dot > 0)
        part = shorten(part.substr(0, dot), 8) + "." + part.substr(dot + 1, 3);
      else
        part = shorten(part, 8);
    } else if (!drive) {
      part = shorten(part, 8);
    }
    out += part;
    if (last) break;
    out += path[end];
    start = end + 1;
  }
  return out;
}

}  // namespace

Status fastSkip(xbase::WorkArea& area, int64_t n) {
  if ((n <= 100 && n >= -100) || !area.hidesDeleted()) return area.skip(n);
  ZEV_RETURN_IF_ERROR(area.skip(n, xbase::DeletedMode::Show));
  if (!area.eof() && area.isDeleted()) return area.skip(1, xbase::DeletedMode::Hide);
  return Status::ok();
}

std::string shortPathName(std::string_view path) { return shortForm(path, true); }
std::string shortOpenName(std::string_view path) { return shortForm(path, false); }

}  // namespace zev::data
