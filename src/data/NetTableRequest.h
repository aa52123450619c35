// What an opening of a table asks for, and how the loose argument list of
// SharedTable():open([lShowErrorBox,] cName [, lShared [, lNewArea [,
// lReadOnly [, xIndex [, cDriver]]]]]) becomes one:
//   - a logical first argument is lShowErrorBox and the others follow;
//   - a text first argument is cName and the others shift one place left;
//   - any other first argument (callers pass the application object) is
//     ignored and the others follow as after a logical one;
//   - xIndex is a list of index file names, a callback that returns one, or
//     a driver name beginning "DBF" (then it is taken as cDriver);
//   - an empty argument (NIL) keeps the default.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/Status.h"

namespace zev::data {

struct NetTableRequest {
  bool lShowErrorBox = true;
  std::string cName;
  bool lShared = true;
  bool lNewArea = true;
  bool lReadOnly = false;
  std::vector<std::string> aIndex;  // single-index files to attach
  std::string cDriver;              // "DBFCDX", "DBFNTX", "ADS", or the hints "CDX"/"NTX"

  // One argument of the loose form. monostate is NIL (or an object that is ignored).
  using IndexCallback = std::function<std::vector<std::string>()>;
  using Arg = std::variant<std::monostate, bool, std::string, std::vector<std::string>, IndexCallback>;
  static Result<NetTableRequest> fromArgs(const std::vector<Arg>& args);
};

}  // namespace zev::data
