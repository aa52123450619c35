// A chart in a dialog: a table of figures and, beside it, charts drawn from
// them (bars or a line over named categories). The dialog fills it; the
// window draws it and installs `saveImage`, which writes what it shows to a
// picture file. Without a window nothing can be drawn, so saving refuses.
//
//   ChartModel& m = dialog.chart(1200);
//   m.table = {{"Zeile", "A ", "B "}, {"Mitglieder", "12", "3"}};
//   m.panels = {{ChartPanel::Kind::Bars, "Mitglieder je Klasse", {"A ", "B "}, {{"Mitglieder", {12, 3}}}}};
//   m.changed();
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zev::fw {

struct ChartSeries {
  std::string name;
  std::vector<double> values;  // one per category
};

struct ChartPanel {
  enum class Kind { Bars, Line };
  Kind kind = Kind::Bars;
  std::string title;
  std::vector<std::string> categories;
  std::vector<ChartSeries> series;
};

class ChartModel {
 public:
  // The figures: the first row holds the captions.
  std::vector<std::vector<std::string>> table;
  std::vector<ChartPanel> panels;

  // Tells the window to draw the figures anew.
  void changed() {
    if (onChange) onChange();
  }
  // Writes the picture to `path` (".png" or ".svg"); false with the reason
  // in `problem` when it cannot.
  bool save(const std::string& path, std::string* problem) const;

  std::function<void()> onChange;  // set by the dialog
  std::function<bool(const std::string& path, std::string* problem)> saveImage;  // set by the window
};

}  // namespace zev::fw
