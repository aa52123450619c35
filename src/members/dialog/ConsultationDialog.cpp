#include "members/dialog/ConsultationDialog.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "framework/MaskedField.h"
#include "members/Consultation.h"
#include "members/LookupTable.h"
#include "members/dialog/ConsultationPrint.h"
#include "members/dialog/RecordDialogParts.h"
#include "output/OutputChoice.h"
#include "output/WorkstationReportContext.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

ConsultationDialog::ConsultationDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : TabDialog(app, "BERATUNG_M11", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Beratungen");
  lDisableParent = opener != nullptr;
}

ConsultationDialog::~ConsultationDialog() = default;

Status ConsultationDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  beratung_ = data::SharedTable::open(d.session(), d.cBERATUNG);
  if (!beratung_ || !beratung_->lOK) return Status::invalid("BERATUNG kann nicht geöffnet werden.");
  eigentum_ = data::SharedTable::open(d.session(), d.cEIGENTUM);
  if (eigentum_ && !eigentum_->lOK) eigentum_.reset();
  (void)beratung_->area()->setOrder("IMIBERAT");
  source_ = std::make_unique<fw::NetTableSource>(beratung_, zev_.changeNotice());
  (void)source_->setOrder(1);
  setRecordSource(source_.get());
  // The member's end of membership: saving for a former member asks first.
  xbase::WorkArea& m = *d.oMitglieder->area();
  data::KeptPosition keep(m);
  if (m.setOrder("IMITGNR").isOk())
    if (auto f = common::seekMemberNumber(m, mitgnr_); f.isOk() && *f)
      ended_ = Consultation::askEnded(m.getDate("ENDEM").valueOr(Date()), zev_.platform().today());
  return Status::ok();
}

void ConsultationDialog::declare(fw::DialogLayout& d) {
  auto& page = d.page(kPageData, "Beratung");
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  page.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 13);
  page.row().text(kName, "", 60);
  page.row().masked(kBstelle, "Beratungsstelle", "!!!", 4).note(kBstelleText, 30);
  page.row().masked(kBeraterkz, "Rechtsberater", "!!!", 4).note(kBerater, 30);
  page.row().date(kBdatum, "Beratungsdatum");
  page.row().masked(kBgrund, "Grund", "!!!!", 5).note(kBgrundText, 30);
  page.row().masked(kEigentum, "Eigentumsobjekt", "XXXXXXXX", 9).note(kEigentumText, 40);
  page.row().edit(kBemerkung1, "Bemerkung", 80, 80);
  page.row().edit(kBemerkung2, "", 80, 80);
  page.row().edit(kBemerkung3, "", 80, 80);
  page.row().date(kAngelegt, "Erfasst am");
  page.row().edit(kSachb, "SB", 15, 15);
  page.row().edit(kMdt, "Mandant", 2, 1);
  page.row().browse(kList, "", 115, 10);
  page.row().combo(kPrinter, "Drucker", 36).button(kPrint, "&Drucken");
  auto& memo = d.page(kPageMemo, "Bemerkungen");
  memo.row().text(kMemoHeader, "", 80);
  memo.row().memo(kMemo, "", 80, 16);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string ConsultationDialog::field(const char* name) const { return shownText(source_.get(), nRecord, name); }

std::string ConsultationDialog::codeText(const char* typ, int control) {
  return codeTableText(zev_, typ, getText(control));
}

std::string ConsultationDialog::propertyText() {
  std::string key = getText(kEigentum);
  if (trim(key).empty() || !eigentum_) return {};
  xbase::WorkArea& e = *eigentum_->area();
  data::KeptPosition keep(e);
  if (!e.setOrder(1).isOk()) return {};
  auto f = common::seekMemberNumber(e, mitgnr_);
  for (; f.isOk() && *f && !e.eof(); (void)e.skip(1)) {
    if (trimmed(e.getText("MITGNR").valueOr("")) != mitgnr_) break;
    std::string k = padRight(trimmed(e.getText("OBJEKT").valueOr("")), 4) + trimmed(e.getText("LAGE").valueOr(""));
    if (trimmed(k) == trimmed(key))
      return trimmed(e.getText("STRASSE").valueOr("")) + " - " + trimmed(e.getText("ORT").valueOr(""));
    if (e.eof()) break;
  }
  return {};
}

void ConsultationDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  bind(kMitgnr, "MITGNR", never);
  bind(kBstelle, "BSTELLE");
  bind(kBeraterkz, "BERATERKZ");
  bind(kBdatum, "BDATUM");
  bind(kBgrund, "BGRUND");
  bind(kEigentum, "EIGENTUM");
  bind(kBemerkung1, "BEMERKUNG1");
  bind(kBemerkung2, "BEMERKUNG2");
  bind(kBemerkung3, "BEMERKUNG3");
  bind(kAngelegt, "ANGELEGT", never);
  bind(kSachb, "SACHB", never);
  bind(kMdt, "MDT", never);
  bind(kMemo, "BEMERKUNG");
  // The adviser's name goes with the code.
  addControl(kBerater, nullptr, [this](int64_t) { return Value(codeText("RBRT", kBeraterkz)); },
             [this](int64_t rec, const Value&) -> Status {
               auto r = saveField(rec, Value(codeText("RBRT", kBeraterkz)), "BERATER");
               return r.isOk() ? Status::ok() : r.status();
             },
             never);
  addControl(kBstelleText, nullptr, [this](int64_t) { return Value(codeText("RBST", kBstelle)); }, nullptr, never);
  addControl(kBgrundText, nullptr, [this](int64_t) { return Value(codeText("RBGR", kBgrund)); }, nullptr, never);
  addControl(kEigentumText, nullptr, [this](int64_t) { return Value(propertyText()); }, nullptr, never);
  addControl(kName, nullptr, [this](int64_t) {
    xbase::WorkArea& m = *zev_.data().oMitglieder->area();
    data::KeptPosition keep(m);
    if (!m.setOrder("IMITGNR").isOk()) return Value(std::string());
    auto f = common::seekMemberNumber(m, mitgnr_);
    if (!f.isOk() || !*f) return Value(std::string());
    std::string name = trimmed(m.getText("NAME").valueOr("")), vname = trimmed(m.getText("VNAME").valueOr(""));
    return Value(vname.empty() ? name : name + ", " + vname);
  }, nullptr, never);
  addControl(kMemoHeader, nullptr, [this](int64_t rec) {
    if (rec <= 0) return Value(std::string());
    Value d = source_->readField(rec, "BDATUM");
    std::string date = d.isDate() && !d.date().isEmpty() ? d.date().toGerman() : std::string();
    return Value(date + " - " + field("BERATER"));
  }, nullptr, never);
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitgl.Nr.", 90), fw::BrowseColumn::field("BSTELLE", "Beratungsstelle", 115),
      fw::BrowseColumn::field("BDATUM", "Beratungsdatum", 115, 'D'),
      fw::BrowseColumn::field("BERATER", "Rechtsberater", 160),
      fw::BrowseColumn::computed("Wochentag", 80, [this](xbase::WorkArea& a) {
        return Value(Consultation::weekday(a.getDate("BDATUM").valueOr(Date())));
      }),
      fw::BrowseColumn::computed("Grund", 200, [this](xbase::WorkArea& a) {
        std::string code = trimmed(a.getText("BGRUND").valueOr(""));
        xbase::WorkArea* t = zev_.data().oTabelle ? zev_.data().oTabelle->area() : nullptr;
        std::string text = t && !code.empty() ? LookupTable::text(*t, "RBGR", code).valueOr("") : std::string();
        return Value(code + "|" + text);
      }),
      fw::BrowseColumn::field("SACHB", "SB", 40)};
  if (fw::BrowseGrid* grid = newBrowse(kList, beratung_->area(), cols, "BERATUNG")) {
    grid->setScope(Value(utf8ToCp850(mitgnr_)), Value(utf8ToCp850(mitgnr_)));
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete, kPrint, kPrinter}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);

  // The member's newest consultation, or none: then a new one at once.
  xbase::WorkArea& a = *beratung_->area();
  nRecord = source_->phantomRecord();
  bool any = false;
  if (auto f = common::seekMemberNumber(a, mitgnr_); f.isOk() && *f) {
    nRecord = a.recNo();
    any = true;
  }
  TabDialog::onInitDialog();
  std::vector<std::string> printers;
  if (auto ctx = output::workstationReportContext(zev_.data(), zev_.userNumber(), {}, {})) {
    std::string remembered = output::rememberedPrinter(*ctx);
    if (!remembered.empty()) printers.push_back(remembered);
  }
  if (printers.empty() || printers.front() != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kPrinter, printers);
  setCurSel(kPrinter, 0);
  setTextColour(kSachb, fw::kGrey);
  if (!any && zev_.lUpd) zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_NEW, 0);
}

void ConsultationDialog::onDestroy() {
  if (beratung_) beratung_->release();
  if (eigentum_) eigentum_->release();
  TabDialog::onDestroy();
  if (onClosed) onClosed();
}

void ConsultationDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
    if (id == kPrint) {
      if (!isEditing()) print();
      return;
    }
  }
  if (notifyCode == fw::EN_CHANGE) {
    switch (id) {
      case kBstelle: scatter({kBstelleText}); break;
      case kBeraterkz: scatter({kBerater}); break;
      case kBgrund: scatter({kBgrundText}); break;
      case kEigentum: scatter({kEigentumText}); break;
      default: break;
    }
  }
  TabDialog::onCommand(id, notifyCode);
}

void ConsultationDialog::onFocusChange(int fromId, int toId) {
  if (isEditing()) {
    // A code missing from its table is said at the field; the record can
    // still be saved.
    std::string code;
    if (fromId == kBstelle && !(code = trimmed(getText(kBstelle))).empty() && codeText("RBST", kBstelle).empty())
      zev_.notice().init(Consultation::unknownOffice(code), hwnd(), kBstelle);
    if (fromId == kBeraterkz && !(code = trimmed(getText(kBeraterkz))).empty() && codeText("RBRT", kBeraterkz).empty())
      zev_.notice().init(Consultation::unknownAdviser(code), hwnd(), kBeraterkz);
    if (fromId == kEigentum && !trim(getText(kEigentum)).empty() && propertyText().empty())
      zev_.notice().init("Kein Eigentumsobjekt.", hwnd(), kEigentum);
  }
  TabDialog::onFocusChange(fromId, toId);
}

void ConsultationDialog::proposeNew() {
  ConsultationDefaults d = Consultation::defaults(*beratung_->area(), eigentum_ ? eigentum_->area() : nullptr, mitgnr_);
  setText(kMitgnr, mitgnr_);
  setText(kBstelle, d.bstelle);
  setText(kBeraterkz, d.beraterkz);
  setText(kBdatum, d.bdatum.isEmpty() ? std::string() : d.bdatum.toGerman());
  setText(kEigentum, d.eigentum);
  setText(kAngelegt, zev_.platform().today().toGerman());
  setText(kSachb, common::clerkText(zev_.tableFacts()));
  setText(kMdt, common::mandantOf(mitgnr_, zev_.mandants()));
  scatter({kBstelleText, kBerater, kBgrundText, kEigentumText});
  setActivePage(kPageData);
  setFocus(kBstelle);
}

bool ConsultationDialog::beforeAction(int code, int64_t) {
  if (code != fw::USR_SAVE_OK) return true;
  if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
  const bool isNew = (mode() == fw::kModeSaveQuestion ? previousMode() : mode()) == fw::kModeNew;
  Value v;
  if (fw::MaskedField* m = masked(kBdatum)) {
    m->finishEntry();
    v = m->getValue();
  }
  auto back = [&](int control) {
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(control);
    return false;
  };
  if (!v.isDate() || v.date().isEmpty()) {
    ui().messageBox({kHinweis, Consultation::kNoDate, Buttons::Ok, MessageIcon::Exclamation, 0});
    return back(kBdatum);
  }
  if (isNew && ended_ &&
      ui().messageBox({"Frage", Consultation::kEndedQuestion, Buttons::YesNo, MessageIcon::Question, 0}) !=
          fw::Answer::Yes)
    return back(kBdatum);
  return true;
}

void ConsultationDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) proposeNew();
  if (code == fw::USR_SAVE_OK && !isEditing() && lSave && nRecord > 0) {
    // The sort key of the consultation: its date and the time of saving.
    Value d = source_->readField(nRecord, "BDATUM");
    const int secs = static_cast<int>(zev_.platform().now().secondsOfDay);
    std::string key = Consultation::sortKey(d.isDate() ? d.date() : Date(), secs);
    Status s = source_->lockRecord(nRecord);
    if (s.isOk()) s = source_->writeField(nRecord, "IFELD", Value(key));
    if (s.isOk()) s = source_->commit();
    source_->unlockRecord();
    if (!s.isOk())
      ui().messageBox({kHinweis, "Beratung" + std::string(" -Datensatz bereits gesperrt. ") + s.message(), Buttons::Ok,
                       MessageIcon::Exclamation, 0});
    else source_->notifyChange(fw::USR_EDIT, nRecord);
  }
}

void ConsultationDialog::print() {
  auto ctx = output::workstationReportContext(zev_.data(), zev_.userNumber(), [this] { zev_.localExec(); },
                                              reportSetup);
  if (!ctx) return;
  ConsultationPrintRequest r;
  r.mitgnr = mitgnr_;
  r.association = zev_.data().cVnr;
  r.mandant = common::mandantOf(mitgnr_, zev_.mandants());
  r.lMieter = zev_.data().LMIETER;
  r.printer = getText(kPrinter);
  ConsultationPrint p(*ctx, zev_.data());
  std::string notice;
  auto run = p.print(r, &notice);
  if (!notice.empty()) ui().messageBox({kHinweis, notice, Buttons::Ok, MessageIcon::Information, 0});
  if (!run && !run.status().message().empty())
    ui().messageBox({kHinweis, run.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
  if (run && !r.printer.empty()) (void)output::rememberPrinter(*ctx, r.printer);
}

}  // namespace zev::members
