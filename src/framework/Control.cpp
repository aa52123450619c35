#include "framework/Control.h"

#include "framework/BrowseGrid.h"
#include "framework/ChartModel.h"
#include "framework/ImageButton.h"
#include "framework/MaskedField.h"
#include "framework/MemoField.h"
#include "framework/ProgressBar.h"

namespace zev::fw {

Control::Control(int id_, ControlKind kind_) : id(id_), kind(kind_) {}
Control::~Control() = default;
Control::Control(Control&&) noexcept = default;
Control& Control::operator=(Control&&) noexcept = default;

}  // namespace zev::fw
