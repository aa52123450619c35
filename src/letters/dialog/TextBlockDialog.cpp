#include "letters/dialog/TextBlockDialog.h"

#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/ProgramShell.h"
#include "framework/TableViewDialog.h"
#include "framework/MemoField.h"
#include "letters/TextBlockStore.h"

namespace zev::letters {
namespace {

constexpr int kTextBlockView = 15;

}  // namespace

TextBlockDialog::TextBlockDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record)
    : OneCommandDialog(app, "TEXTE", opener, startMode, record) {
  setCaptionText("Textbaustein");
}

TextBlockDialog::~TextBlockDialog() = default;

Status TextBlockDialog::beforeCreate() {
  data::AppData& d = dynamic_cast<fw::ProgramShell&>(app()).data();
  table_ = data::SharedTable::open(d.session(), d.cTEXTSTND);
  if (!table_ || !table_->lOK) return Status::invalid("TEXTSTND kann nicht geöffnet werden.");
  (void)table_->setOrder("ITXTEXTS");
  source_ = std::make_unique<fw::NetTableSource>(table_, app().changeNotice());
  setRecordSource(source_.get());
  // With UPD04 "N" only a deletion is confirmed.
  if (d.oZev && d.oZev->area() && toUpperAscii(trim(d.oZev->area()->getText("UPD04").valueOr(""))) == "N")
    AskForAction = fw::kAskBeforeDelete;
  return Status::ok();
}

void TextBlockDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kNummer, "Kürzel Textbaustein", "XXX", 4);
  d.row().edit(kTitel, "Titel Textbaustein", 50, 50);
  d.row().check(kWord, "für Brief in Winword nutzen");
  d.row().memo(kText, "Text", 80, 18);
  d.row().text(kZeile, "Zeile:", 5).text(kSpalte, "Spalte:", 5);
  d.buttons().button(fw::IDOK, "O&K", true).button(fw::IDCANCEL, "Ab&brechen");
}

void TextBlockDialog::onInitDialog() {
  bind(kNummer, "TXTNR");
  bind(kTitel, "TITEL");
  bind(kWord, "FORWORD");
  // The text with the tab stops of its editor (TABTEXT): shown with the
  // block, set by the clerk on the strip above the text, saved with it.
  fw::MemoField* memo = findControl(kText) ? findControl(kText)->memo.get() : nullptr;
  addControl(
      kText, nullptr,
      [this, memo](int64_t record) {
        fw::RecordFields* f = fields();
        if (!f) return fw::Value();
        if (memo && f->fieldSpec("TABTEXT")) {
          const fw::Value tabs = f->readField(record, "TABTEXT");
          memo->setTabs(TextBlockStore::parseTabStops(tabs.isText() ? tabs.text() : std::string()));
        }
        return f->readField(record, "TEXT");
      },
      [this, memo](int64_t record, const fw::Value& v) -> Status {
        auto text = saveField(record, v, "TEXT");
        if (!text) return text.status();
        // A table of an older layout without TABTEXT keeps the text alone.
        fw::RecordFields* f = fields();
        if (!memo || !f || !f->fieldSpec("TABTEXT")) return Status::ok();
        return saveField(record, fw::Value(TextBlockStore::formatTabStops(memo->tabs())), "TABTEXT").status();
      });
  if (memo) {
    memo->setLineCounter(kZeile);
    memo->setColumnCounter(kSpalte);
    memo->setShowTabs(true);
    // A stop set on the strip is a change of the block like a typed one.
    memo->onTabsChanged = [this](const std::vector<int>&) {
      if (fw::Control* c = findControl(kText); c && isEditing()) c->modified = true;
    };
  }
  startCommand();
}

void TextBlockDialog::onDestroy() {
  if (table_) table_->release();
  EditDialog::onDestroy();
}

bool TextBlockDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_EDIT) numberBefore_ = std::string(trim(getText(kNummer)));
  if (code == fw::USR_NEW) numberBefore_.clear();
  if (code == fw::USR_SAVE_OK && isEditing()) return checkBeforeSave();
  return true;
}

bool TextBlockDialog::checkBeforeSave() {
  TextBlock block;
  block.number = std::string(trim(getText(kNummer)));
  block.title = std::string(trim(getText(kTitel)));
  block.forWord = isChecked(kWord);
  block.text = getText(kText);
  TextBlockStore store(*table_->area());
  auto refusal = store.check(block, numberBefore_);
  if (!refusal) {
    ui().error("Fehler", refusal.status().message());
    return false;
  }
  if (!*refusal) return true;
  ui().messageBox({"Hinweis", (*refusal)->message, Buttons::Ok, MessageIcon::Exclamation, 0});
  if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
  setFocus((*refusal)->field == TextBlockRefusal::Field::Number ? kNummer
           : (*refusal)->field == TextBlockRefusal::Field::Title ? kTitel
                                                                  : kText);
  return false;
}

void TextBlockDialog::registerMaintenance(fw::DbViewRegistry& registry) {
  registry.registerMaintenance(kTextBlockView, [](fw::TableViewDialog& view, int command, int64_t record) {
    auto* d = view.app().open<TextBlockDialog>(&view, fw::OneCommandDialog::modeOf(command), record);
    if (d) d->onDone = [&view](int64_t rec) { view.refresh(rec); };
  });
}

}  // namespace zev::letters
