// Values of a new data set that depend on the association or the date of
// creation. Starting rows write them as "${NAME}"; `zevdb init` fills them.
//   ${VEREIN}       association number (2 characters)
//   ${VEREINSNAME}  name of the association
//   ${JAHR}         current accounting year (4 digits); ${JAHR-1} ... ${JAHR-3}, ${JAHR+1}
//   ${JAHRZIFFER}   last digit of the current accounting year
//   ${JAHRESBEGINN} 1 January of the current accounting year (YYYY-MM-DD)
//   ${HEUTE}        the day of creation (YYYY-MM-DD)
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zev::data {

class DataSetPlaceholders {
 public:
  // The standard set for a new data set created on `todayIso` (YYYY-MM-DD),
  // whose current accounting year is that date's year.
  static Result<DataSetPlaceholders> forNewDataSet(const std::string& verein, const std::string& vereinsname,
                                                  const std::string& todayIso);
  // Names of the standard placeholders.
  static const std::vector<std::string>& standardNames();
  // Every "${NAME}" in `text`, in order; InvalidArgument when one is not closed.
  static Result<std::vector<std::string>> namesIn(std::string_view text);

  void set(const std::string& name, const std::string& value) { values_[name] = value; }
  // `text` with every placeholder replaced; an unknown one is an error.
  Result<std::string> fill(std::string_view text) const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace zev::data
