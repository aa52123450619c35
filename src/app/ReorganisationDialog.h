// Window INDEX_REORG, the reorganisation dialog (command 503, slot 23, "DIALOG_INDEX"): choose
// an application group or all tables, optionally pack the tables, and build
// their index files anew. It runs only in maintenance mode; the work is the
// data layer's IndexReorganisation.
#pragma once

#include <memory>

#include "data/IndexReorganisation.h"
#include "framework/Dialog.h"

namespace zev::app {

class ReorganisationDialog : public fw::Dialog {
 public:
  static constexpr int kGroups = 101, kHeading = 104, kStart = 106, kPack = 110;

  explicit ReorganisationDialog(fw::Application& app);
  ~ReorganisationDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onDestroy() override;

  data::IndexReorganisation& model() { return *model_; }

 private:
  void start();
  std::unique_ptr<data::IndexReorganisation> model_;
};

}  // namespace zev::app
