#include "data/NetTableRequest.h"

#include "base/StringUtil.h"

namespace zev::data {
namespace {

using Arg = NetTableRequest::Arg;

Status wrongType(const char* what) {
  return Status::invalid(std::string("QD_NETTABLE:New: falscher Parameter für ") + what + ".");
}

Status takeLogical(const Arg& a, bool& out, const char* what) {
  if (std::holds_alternative<std::monostate>(a)) return Status::ok();
  if (!std::holds_alternative<bool>(a)) return wrongType(what);
  out = std::get<bool>(a);
  return Status::ok();
}

}  // namespace

Result<NetTableRequest> NetTableRequest::fromArgs(const std::vector<Arg>& args) {
  NetTableRequest r;
  size_t i = 0;
  if (!args.empty()) {
    if (std::holds_alternative<bool>(args[0])) {
      r.lShowErrorBox = std::get<bool>(args[0]);
      i = 1;
    } else if (std::holds_alternative<std::string>(args[0])) {
      i = 0;
    } else {
      i = 1;
    }
  }
  auto at = [&](size_t k) -> Arg { return i + k < args.size() ? args[i + k] : Arg{}; };

  Arg name = at(0);
  if (!std::holds_alternative<std::string>(name)) return Status::invalid("QD_NETTABLE:New: Der Tabellenname fehlt.");
  r.cName = std::get<std::string>(name);
  ZEV_RETURN_IF_ERROR(takeLogical(at(1), r.lShared, "lShared"));
  ZEV_RETURN_IF_ERROR(takeLogical(at(2), r.lNewArea, "lNewArea"));
  ZEV_RETURN_IF_ERROR(takeLogical(at(3), r.lReadOnly, "lReadOnly"));

  Arg index = at(4);
  if (std::holds_alternative<std::vector<std::string>>(index)) {
    r.aIndex = std::get<std::vector<std::string>>(index);
  } else if (std::holds_alternative<IndexCallback>(index)) {
    const auto& cb = std::get<IndexCallback>(index);
    if (cb) r.aIndex = cb();
  } else if (std::holds_alternative<std::string>(index)) {
    const std::string& s = std::get<std::string>(index);
    if (!startsWithIgnoreCase(s, "DBF")) return wrongType("xIndex");
    r.cDriver = toUpperAscii(s);
  } else if (!std::holds_alternative<std::monostate>(index)) {
    return wrongType("xIndex");
  }

  Arg driver = at(5);
  if (std::holds_alternative<std::string>(driver)) r.cDriver = toUpperAscii(trim(std::get<std::string>(driver)));
  else if (!std::holds_alternative<std::monostate>(driver)) return wrongType("cDriver");
  return r;
}

}  // namespace zev::data
