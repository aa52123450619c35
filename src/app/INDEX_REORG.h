// The reorganisation dialog (command 503, slot 23, "DIALOG_INDEX"): choose
// an application group or all tables, optionally pack the tables, and build
// their index files anew. It runs only in maintenance mode; the work is the
// data layer's IndexReorganisation.
#pragma once

#include <memory>

#include "data/IndexReorganisation.h"
#include "framework/QD_WDIALOG.h"

namespace zev::app {

class INDEX_REORG : public fw::QD_WDIALOG {
 public:
  static constexpr int kGroups = 101, kHeading = 104, kStart = 106, kPack = 110;

  explicit INDEX_REORG(fw::QD_APP& app);
  ~INDEX_REORG() override;

  void Declare(fw::DialogLayout& d) override;
  void OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDestroy() override;

  data::IndexReorganisation& Model() { return *model_; }

 private:
  void start();
  std::unique_ptr<data::IndexReorganisation> model_;
};

}  // namespace zev::app
