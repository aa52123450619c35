// Window TEXTE (template "TEXTBAUSTEIN"), the text-block editor
// "Textbaustein": number, title, "für Brief in Winword nutzen" and the text
// of a block of TEXTSTND. The text-block view opens it to change ("E"), add
// ("N") or delete ("L") one block and it closes after that command; the
// record is locked while it is changed. Saving refuses what
// TextBlockStore::check refuses, with the cursor in the field concerned.
// The text's tab stops (set on the strip above it) are kept in TABTEXT.
#pragma once

#include <functional>
#include <memory>

#include "framework/OneCommandDialog.h"
#include "framework/NetTableSource.h"

namespace zev::fw {
class DbViewRegistry;
}

namespace zev::letters {

class TextBlockDialog : public fw::OneCommandDialog {
 public:
  enum Id { kNummer = 1003, kTitel = 1004, kWord = 1005, kText = 1006, kZeile = 1008, kSpalte = 1009 };

  TextBlockDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record);
  ~TextBlockDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  bool beforeAction(int code, int64_t param) override;
  void onDestroy() override;

  // The text-block view (type 15) with this editor as its maintenance.
  static void registerMaintenance(fw::DbViewRegistry& registry);

 private:
  bool checkBeforeSave();

  data::SharedTable::Ptr table_;
  std::unique_ptr<fw::NetTableSource> source_;
  std::string numberBefore_;
};

}  // namespace zev::letters
