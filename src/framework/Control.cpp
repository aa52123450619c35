#include "framework/Control.h"

#include "framework/QD_BROWSE.h"
#include "framework/QD_MASKED.h"
#include "framework/QD_MEMOEDIT.h"
#include "framework/QD_OD_BUTTON.h"
#include "framework/QD_PROGRESS.h"

namespace zev::fw {

Control::Control(int id_, ControlKind kind_) : id(id_), kind(kind_) {}
Control::~Control() = default;
Control::Control(Control&&) noexcept = default;
Control& Control::operator=(Control&&) noexcept = default;

}  // namespace zev::fw
