// The reorganisation as the dialog ReorganisationDialog drives it: the choice of an
// application group (or all tables), the switch "Datenbanken
// reorganisieren" (pack the tables), and the run that packs and rebuilds the
// index files. It runs only in maintenance mode, when no other workstation
// is left.
//
//   open()   other dialogs closed, permanent tables released, only ZEVSTAM1
//            open, main window disabled; the catalogue's own index built when
//            missing; the choice list filled.
//   start()  collects the tables of the chosen group; packs (with the
//            switch: every catalogued table but the directories BEZIRK,
//            STA14, ZEVPLZ and ZEVBLZ, whatever group was chosen); deletes the
//            index files of the collected tables and builds them anew.
//   close()  tables released, main window enabled, permanent tables open
//            again, rights determined.
//
// An index file is deleted only while its table is held exclusively: on a
// file system that lets a file be deleted while another process has it open,
// that process would otherwise go on writing into the deleted file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "data/IndexCatalogue.h"

namespace zev::data {

struct ReorgHooks {
  std::function<void()> closeOtherDialogs;
  std::function<void(bool enabled)> enableMainWindow;
  std::function<void()> determineRights;
};

class IndexReorganisation {
 public:
  static constexpr const char* kAll = "Alle Datenbanken";

  explicit IndexReorganisation(AppData& app, ReorgHooks hooks = {});

  Status open();
  void start();
  void close();

  // The dialog's state.
  const std::vector<std::string>& choices() const { return choices_; }  // list 101
  int selected = 0;                                                      // its selection
  bool lPack = false;                                                    // check box 110
  bool groupListVisible() const { return !app_.lDBFNTXAX; }
  std::string heading() const;                                           // text 104
  bool running() const { return running_; }                             // start button disabled

  // What the last run did (for the dialog's and the tests' eyes).
  const std::vector<std::string>& packedTables() const { return packed_; }
  const std::vector<std::string>& rebuiltTables() const { return rebuilt_; }

  // The tables the packing takes: every table of the catalogue copy but the
  // four directories.
  static std::vector<std::string> tablesToPack(const std::vector<AIndexRow>& aIndexAll);

 private:
  Status openCatalogue();
  void closeCatalogue();
  std::vector<std::string> collectTables() const;
  bool pack(const std::vector<std::string>& tables);
  bool rebuild(const std::vector<std::string>& tables);

  AppData& app_;
  ReorgHooks hooks_;
  SharedTable::Ptr catalogueTable_;
  IndexCatalogue catalogue_;
  std::vector<std::string> choices_;
  std::vector<std::string> choiceFolge_;  // FOLGE of each choice after the first
  bool running_ = false;
  std::vector<std::string> packed_, rebuilt_;
};

}  // namespace zev::data
