// Where the report runtime's preview windows make themselves known, so that
// a new run of the same report can close the old preview first.
//
// Each open preview holds one file "<id>.fenster" in a per-user folder; the
// file holds the window title (UTF-8) and stays locked by the preview's
// process for as long as the window is open. A file nobody holds locked is
// the leftover of a process that died and counts as closed (it is removed
// when seen). A close request is a file "<id>.schliessen" next to it, which
// the preview polls; the preview removes both files when it closes.
//
// No sockets and no shared state beyond plain files: it works for every
// process of the user, survives crashes, and needs nothing to be running.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Platform.h"

namespace zev::output {

class ReportWindowRegistry {
 public:
  struct OpenWindow {
    std::string id;
    std::string title;
  };

  // A preview window's entry; removed when destroyed.
  class Registration {
   public:
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    const std::string& id() const { return id_; }
    // True once another program asked this window to close.
    bool closeRequested() const;

   private:
    friend class ReportWindowRegistry;
    Registration(Platform& p, std::filesystem::path folder, std::string id, std::unique_ptr<File> file)
        : platform_(p), folder_(std::move(folder)), id_(std::move(id)), file_(std::move(file)) {}
    Platform& platform_;
    std::filesystem::path folder_;
    std::string id_;
    std::unique_ptr<File> file_;
  };

  ReportWindowRegistry(Platform& platform, std::filesystem::path folder);
  // The user's folder: $ZEV_REPORT_WINDOWS when set, else
  // $XDG_RUNTIME_DIR/zevreport, else the temporary folder + "zevreport-" +
  // user name.
  static std::filesystem::path defaultFolder(Platform& platform);
  const std::filesystem::path& folder() const { return folder_; }

  // The preview side.
  Result<std::unique_ptr<Registration>> registerWindow(const std::string& title);
  // The controlling side: the windows open now (leftovers removed).
  std::vector<OpenWindow> openWindows();
  std::vector<OpenWindow> openWindows(const std::string& title);
  Status requestClose(const std::string& id);

 private:
  bool isHeld(const std::filesystem::path& file);

  Platform& platform_;
  std::filesystem::path folder_;
};

}  // namespace zev::output
