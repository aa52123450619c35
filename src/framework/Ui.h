// The Ui interface lives in base so that every layer can reach the person;
// the framework keeps its names.
#pragma once

#include "base/Ui.h"

namespace zev::fw {
using zev::Answer;
using zev::Buttons;
using zev::FileFilter;
using zev::FileRequest;
using zev::MessageRequest;
using zev::ProgressSink;
using zev::Ui;
using zev::WaitCursor;
}  // namespace zev::fw
