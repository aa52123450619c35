#include "framework/ChartModel.h"

namespace zev::fw {

bool ChartModel::save(const std::string& path, std::string* problem) const {
  if (panels.empty()) {
    if (problem) *problem = "Keine Grafik vorhanden, bitte zuerst die Statistik erstellen.";
    return false;
  }
  if (!saveImage) {
    if (problem) *problem = "Die Grafik kann nur in einem geöffneten Fenster gespeichert werden.";
    return false;
  }
  return saveImage(path, problem);
}

}  // namespace zev::fw
