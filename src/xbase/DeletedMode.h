// Whether navigation passes over records marked deleted. Each work area has
// a setting (on by default: deleted records are hidden); single calls can
// override it.
#pragma once

namespace zev::xbase {

enum class DeletedMode {
  AreaSetting,  // use the work area's setting
  Hide,         // pass over deleted records
  Show,         // visit deleted records too
};

}  // namespace zev::xbase
