// SafeLink lives in base; the framework keeps its name.
#pragma once

#include "base/SafeLink.h"

namespace zev::fw {
using zev::SafeLink;
}  // namespace zev::fw
