// Where windows open and where that is remembered: the per-user store's
// section [Fenster].
//
// Main window: <class>_SHOW, <class>_X, <class>_Y, <class>_CX, <class>_CY
// (each name followed by an optional suffix). Dialogs: <entry> holds the
// top-left corner packed as one number (x in the low 16 bits, y in the high
// 16 bits, each a signed 16-bit value so windows on a monitor left of or
// above the primary one come back where they were); <entry>_SIZE holds width
// and height packed the same way for dialogs the user may resize.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/SettingStore.h"

namespace zev::fw {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The show states the main window remembers.
inline constexpr int kShowNormal = 5;     // default
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinimized = 2;

struct MainPlacement {
  int show = kShowNormal;
  Rect rect;
};

class WindowPlacement {
 public:
  static constexpr const char* kSection = "Fenster";

  // Two signed 16-bit values in one number, as stored.
  static int64_t pack(int low, int high);
  static void unpack(int64_t packed, int& low, int& high);

  // The main window: the stored rectangle, pulled back when it starts beyond
  // the screen's width or height minus 100; without stored sizes the default
  // size centred on the screen.
  static MainPlacement restoreMain(SettingStore& store, const std::string& className, const std::string& suffix,
                                   const Rect& screen, int defaultWidth = 640, int defaultHeight = 480);
  static Status saveMain(SettingStore& store, const std::string& className, const std::string& suffix,
                         const MainPlacement& placement);

  // A dialog of the given size: the stored corner (and size, when resizable
  // and stored), else the parent's top-left corner; kept on the screen, and
  // centred on it when it does not fit.
  static Rect restoreDialog(SettingStore& store, const std::string& entry, int width, int height, bool resizable,
                            std::optional<Rect> parent, const Rect& screen);
  static Status saveDialog(SettingStore& store, const std::string& entry, const Rect& rect, bool resizable);

  // Moves a rectangle onto the screen; one larger than the screen is centred.
  static Rect keepOnScreen(Rect r, const Rect& screen);
};

}  // namespace zev::fw
