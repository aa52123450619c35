#include "payments/dialog/RateDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "framework/BrowseGrid.h"
#include "framework/DbViewRegistry.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "payments/RateRowCheck.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

using fw::Value;

}  // namespace

RateDialog::RateDialog(fw::Application& app, fw::Dialog* opener, char startMode, int64_t record, char art)
    : TabDialog(app, "TAB_BEITRAG", opener),
      zev_(static_cast<app::MainWindow&>(app)),
      startMode_(startMode),
      startRecord_(record),
      startArt_(art) {
  setCaptionText("Beiträge & Gebühren");
  lDisableParent = opener != nullptr;
}

RateDialog::~RateDialog() = default;

Status RateDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  table_ = data::SharedTable::open(d.session(), d.cBEITRAG);
  if (!table_ || !table_->lOK) return Status::invalid("BEITRAG kann nicht geöffnet werden.");
  (void)table_->setOrder("IAKBEITR");
  rates_ = std::make_unique<fw::NetTableSource>(table_, zev_.changeNotice());
  setRecordSource(rates_.get());
  // With UPD04 "N" only a deletion is confirmed.
  if (d.oZev && d.oZev->area() && toUpperAscii(trimmed(d.oZev->area()->getText("UPD04").valueOr(""))) == "N")
    AskForAction = fw::kAskBeforeDelete;
  return Status::ok();
}

void RateDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Beitrag");
  page.group(1020, "Art").row().radio(kBeitrag, "Beitrag", 1).radio(kGebuehr, "Gebühr", 1).radio(kPraemie, "Prämie", 1);
  page.row().masked(kKlasse, "Beitragsklasse", "!!", 3);
  page.row().number(kBetrag, "Betrag [ € ]", "@E 9999.99");
  page.row().date(kGueltig, "Gültig ab");
  page.row().edit(kText, "Info zum Beitrag", 20, 20);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 90, 14);
  d.buttons()
      .button(kBtnNew, "&Neu")
      .button(kBtnEdit, "&Ändern")
      .button(kBtnSave, "&Speichern")
      .button(kBtnCancel, "&Abbrechen")
      .button(kBtnDelete, "&Löschen")
      .button(fw::IDCANCEL, "Schl&ießen");
}

char RateDialog::art() const {
  if (isChecked(kGebuehr)) return 'G';
  if (isChecked(kPraemie)) return 'R';
  return 'B';
}

void RateDialog::setArt(char a) {
  setCheck(kBeitrag, a == 'B');
  setCheck(kGebuehr, a == 'G');
  setCheck(kPraemie, a == 'R');
  setLabel(kKlasse, RateRowCheck::className(a));
}

void RateDialog::onInitDialog() {
  // Classes are upper case.
  addControl(kKlasse, masked(kKlasse), [this](int64_t rec) { return rec > 0 ? rates_->readField(rec, "KLASSE") : Value(); },
             [this](int64_t rec, const Value& v) -> Status {
               auto r = saveField(rec, Value(toUpperAscii(trimmed(v.isText() ? v.text() : getText(kKlasse)))), "KLASSE");
               return r.isOk() ? Status::ok() : r.status();
             });
  bind(kBetrag, "BETRAG");
  bind(kText, "BTEXT");
  // The kind: the radio buttons show and write ART.
  addControl(kBeitrag, nullptr, [this](int64_t rec) {
    Value v = rec > 0 ? rates_->readField(rec, "ART") : Value();
    std::string a = v.isText() ? trimmed(v.text()) : std::string();
    setArt(a.empty() ? startArt_ : a[0]);
    return Value();
  }, [this](int64_t rec, const Value&) -> Status {
    auto r = saveField(rec, Value(std::string(1, art())), "ART");
    return r.isOk() ? Status::ok() : r.status();
  });
  addControl(kGebuehr, fw::kEditInEditModes);
  addControl(kPraemie, fw::kEditInEditModes);
  // The validity date, and DATKEY with it.
  addControl(kGueltig, masked(kGueltig), [this](int64_t rec) {
    return rec > 0 ? rates_->readField(rec, "GUELTIGVON") : Value();
  }, [this](int64_t rec, const Value& v) -> Status {
    Date d = v.isDate() ? v.date() : Date();
    auto a = saveField(rec, Value(d), "GUELTIGVON");
    if (!a.isOk()) return a.status();
    auto b = saveField(rec, Value(RateRowCheck::datKey(d)), "DATKEY");
    return b.isOk() ? Status::ok() : b.status();
  });
  bindClerkStamp(*this, *rates_, zev_, kStamp);
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("ART", "Typ", 40), fw::BrowseColumn::field("KLASSE", "Klasse", 55),
      fw::BrowseColumn::field("BETRAG", "Beitrag [ € ]", 90, 'N').withPicture("@E 9999.99"),
      fw::BrowseColumn::field("BTEXT", "Info", 170), fw::BrowseColumn::field("GUELTIGVON", "Gültig ab", 85, 'D')};
  if (fw::BrowseGrid* grid = newBrowse(kList, table_->area(), cols, "BEITRAGLISTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  if (startRecord_ > 0) {
    nRecord = startRecord_;
  } else {
    (void)table_->area()->goTop();
    nRecord = table_->area()->eof() ? rates_->phantomRecord() : table_->area()->recNo();
  }
  TabDialog::onInitDialog();
  int code = startMode_ == 'E' ? fw::USR_EDIT : startMode_ == 'N' ? fw::USR_NEW : startMode_ == 'L' ? fw::USR_DEL : 0;
  if (code) zev_.postMessage(hwnd(), fw::WM_DLGACTION, code, 0);
}

void RateDialog::onDestroy() {
  if (table_) table_->release();
  TabDialog::onDestroy();
}

void RateDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    switch (id) {
      case kBeitrag: setArt('B'); break;
      case kGebuehr: setArt('G'); break;
      case kPraemie: setArt('R'); break;
      default: break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

bool RateDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_EDIT || code == fw::USR_NEW) shortMembershipAccepted_ = false;
  if (code == fw::USR_SAVE_OK &&
      (mode() == fw::kModeSaveQuestion || mode() == fw::kModeEdit || mode() == fw::kModeNew || mode() == fw::kModeCopy))
    return checkBeforeSave();
  return true;
}

bool RateDialog::checkBeforeSave() {
  Money betrag;
  if (fw::MaskedField* b = masked(kBetrag)) {
    b->finishEntry();
    Value v = b->getValue();
    if (v.isNumber()) betrag = Money::fromDecimal(v.number());
  }
  Date from;
  if (fw::MaskedField* g = masked(kGueltig)) {
    g->finishEntry();
    Value v = g->getValue();
    if (v.isDate()) from = v.date();
  }
  auto back = [&](RateRowCheck::Field f) {
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(f == RateRowCheck::Field::Betrag ? kBetrag : f == RateRowCheck::Field::Datum ? kGueltig : kKlasse);
    return false;
  };
  RateRowCheck c = RateRowCheck::run(art(), getText(kKlasse), betrag, from, shortMembershipAccepted_);
  if (c.kind == RateRowCheck::Kind::AskShortMembership) {
    if (ui().messageBox({"Frage", c.message, Buttons::YesNo, MessageIcon::Question, 0}) != fw::Answer::Yes)
      return back(c.field);
    shortMembershipAccepted_ = true;
    setText(kText, RateRowCheck::kShortMembershipText);
    c = RateRowCheck::run(art(), getText(kKlasse), betrag, from, true);
  }
  if (c.kind != RateRowCheck::Kind::Ok) {
    ui().messageBox({"Hinweis", c.message, Buttons::Ok, MessageIcon::Exclamation, 0});
    return back(c.field);
  }
  return true;
}

void RateDialog::afterAction(int code, int64_t) {
  if (!startMode_ || isEditing()) return;
  // A one-command dialog: done once the command is through.
  bool through = code == fw::USR_SAVE_OK || code == fw::USR_CANCEL || code == fw::USR_DEL_OK || code == fw::USR_DEL_NO;
  if (!through) return;
  auto call = onDone;
  int64_t record = nRecord;
  destroy();
  if (call) call(record);
}

void RateDialog::registerMaintenance(fw::DbViewRegistry& registry) {
  for (int type : {8, 9, 14}) {
    char art = type == 8 ? 'B' : type == 9 ? 'R' : 'G';
    registry.registerMaintenance(type, [art](fw::TableViewDialog& view, int command, int64_t record) {
      char mode = command == fw::USR_EDIT ? 'E' : 'N';
      auto* d = view.app().open<RateDialog>(&view, mode, record, art);
      if (d) d->onDone = [&view](int64_t rec) { view.refresh(rec); };
    });
  }
}

}  // namespace zev::payments

namespace zev::payments {

const fw::DbViewRegistry& RateDialog::viewsWithMaintenance(app::MainWindow& app) {
  // The program the views are opened in asks the password of a protected
  // table once per run.
  static app::MainWindow* program = nullptr;
  program = &app;
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    registerMaintenance(r);
    r.setPasswordCheck([](int level, const std::string& title) {
      if (!program) return false;
      bool& given = level == 1 ? program->lPassw1Given : program->lPassw2Given;
      if (!given) given = program->askPassword(level, title);
      return given;
    });
    return r;
  }();
  return registry;
}

}  // namespace zev::payments
