#include "members/dialog/AdviceFileDialog.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/BrowseGrid.h"
#include "members/AdviceFile.h"
#include "members/dialog/MemberDialogRefresh.h"
#include "members/dialog/RecordDialogParts.h"
#include "payments/dialog/ClerkStamp.h"
#include "payments/dialog/RecordButtons.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Value;
constexpr const char* kHinweis = "Hinweis";

}  // namespace

const std::vector<AdviceFileDialog::CodeField>& AdviceFileDialog::codeFields() {
  static const std::vector<CodeField> fields = {
      {kDoku1, kDoku1Text, "DOKU1", "RBDK", 1032},       {kDoku2, kDoku2Text, "DOKU2", "RBDK", 1035},
      {kErfolg1, kErfolg1Text, "ERFOLG1", "RBEG", 1042}, {kErfolg2, kErfolg2Text, "ERFOLG2", "RBEG", 1045},
      {kStreit1, kStreit1Text, "STREIT1", "RBGR", 1102}, {kStreit2, kStreit2Text, "STREIT2", "RBGR", 1105},
      {kStreit3, kStreit3Text, "STREIT3", "RBGR", 1108}, {kStreit4, kStreit4Text, "STREIT4", "RBGR", 1111}};
  return fields;
}

AdviceFileDialog::AdviceFileDialog(fw::Application& app, std::string mitgnr)
    : TabDialog(app, "DIALOG_15"), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Rechtsberatung");
}

AdviceFileDialog::~AdviceFileDialog() = default;

Status AdviceFileDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  if (!d.oMitglieder || !d.oMitglieder->area()) return Status::invalid("MITGLIED ist nicht geöffnet.");
  rbrakte_ = data::SharedTable::open(d.session(), d.cRBRAKTE);
  if (!rbrakte_ || !rbrakte_->lOK || rbrakte_->area()->fieldIndex("AKTENZ") < 0 ||
      rbrakte_->area()->fieldIndex("RBNAME") < 0)
    return Status::invalid("RBRAKTE kann nicht geöffnet werden.");
  source_ = std::make_unique<fw::NetTableSource>(rbrakte_, zev_.changeNotice());
  (void)source_->setOrder(1);
  setRecordSource(source_.get());
  return Status::ok();
}

void AdviceFileDialog::declare(fw::DialogLayout& d) {
  const std::string opponent = AdviceFile::opponentCaption(zev_.data().LMIETER);
  d.row().masked(kSearch, "Suchen", "@!", 40).combo(kOrder, "", 26,
                                                    {"Mitglieds-Nr., Aktenzeichen", "Name Rechtsberater", opponent,
                                                     "Verwalter", "Streitwohnung"});
  auto& page = d.page(kPageData, "Rechtsberater");
  std::string pic = zev_.sMitpic.empty() ? std::string(12, 'X') : zev_.sMitpic;
  auto& file = page.group(1900, "Akte");
  file.row().masked(kMitgnr, "Mitglieds-Nr.", pic, 13).edit(kAktenz, "Aktenzeichen", 12, 12);
  file.row().text(kMemberName, "", 70);
  file.row().text(kMemberAddress, "", 70);
  file.row().edit(kRbname, "Name Rechtsberater", 30, 30);
  file.row().edit(kAdrstrw, "Streitwohnung", 57, 57);
  file.row().edit(kPgegner, opponent, 50, 50);
  file.row().edit(kAnwaltpg, "Anwalt Prozeßgegner", 30, 30);
  file.row().edit(kVerwaltr, "Verwalter", 50, 50);
  file.row().edit(kMvablage, "Ablage Verein", 10, 10).date(kAblagedat, "Datum Ablage");
  file.row().number(kStreitw, "Streitwert", "@E 99999999.99");
  file.row().check(kOkay, "Vorgang erledigt").check(kLoesch, "Akte zum Jahreswechsel löschen");
  auto& dates = page.group(1901, "Termine");
  dates.row().date(kAngelegt, "Akte angelegt am").date(kWvorlage, "Wiedervorlage");
  dates.row().date(kVertdat, "Entscheidg. verteilt").date(kKostdat, "Kostenantrag vom");
  dates.row().date(kOkdat, "genehmigt am").date(kNotokdat, "abgelehnt am");
  dates.row().date(kAbschl, "Abschluß am").button(kResubmissions, "&Wiedervorlage").combo(kDue, "", 50);
  auto& codes = page.group(1902, "Kennziffern");
  // Each code with its lookup button and its text, two to a row.
  const char* captions[] = {"Fehlende Dokumente", "Erfolgskennziffern", "Gründe Rechtsstreit", ""};
  const auto& cf = codeFields();
  for (size_t i = 0; i + 1 < cf.size(); i += 2)
    codes.row()
        .edit(cf[i].id, captions[i / 2], 3, 4)
        .picker(cf[i].pick)
        .note(cf[i].textId, 20)
        .edit(cf[i + 1].id, "", 3, 4)
        .picker(cf[i + 1].pick)
        .note(cf[i + 1].textId, 20);
  page.row().text(kStamp, "", 40);
  d.page(kPageList, "Übersicht").row().browse(kList, "", 165, 20);
  auto& memo = d.page(kPageMemo, "Bemerkungen");
  memo.row().text(kMemoTitle, "", 80);
  memo.row().memo(kMemo, "Bemerkungen", 80, 16);
  declareRecordButtons(d, kBtnNew, kBtnEdit, kBtnSave, kBtnCancel, kBtnDelete);
}

std::string AdviceFileDialog::field(const char* name) const { return shownText(source_.get(), nRecord, name); }

std::string AdviceFileDialog::codeText(const char* typ, int control) {
  return codeTableText(zev_, typ, getText(control));
}

std::string AdviceFileDialog::memberText(const std::string& nr, bool address) {
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  if (nr.empty() || !m.setOrder("IMITGNR").isOk()) return {};
  auto f = common::seekMemberNumber(m, nr);
  if (!f.isOk() || !*f) return {};
  if (address) return AdviceFile::flatAddress(m);
  std::string text = xbase::fieldText(m, "NAME") + ", " + xbase::fieldText(m, "VNAME");
  if (!xbase::fieldText(m, "TELEF").empty()) text += " - Tel. " + xbase::fieldText(m, "TELEF");
  return text;
}

void AdviceFileDialog::onInitDialog() {
  const int never = fw::kNeverEditable;
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{
           {kAktenz, "AKTENZ"}, {kRbname, "RBNAME"}, {kAdrstrw, "ADRSTRW"}, {kPgegner, "PGEGNER"},
           {kAnwaltpg, "ANWALTPG"}, {kVerwaltr, "VERWALTR"}, {kMvablage, "MVABLAGE"}, {kAblagedat, "ABLAGEDAT"},
           {kStreitw, "STREITW"}, {kAngelegt, "ANGELEGT"}, {kWvorlage, "WVORLAGE"}, {kVertdat, "VERTDAT"},
           {kKostdat, "KOSTDAT"}, {kOkdat, "OKDAT"}, {kAbschl, "ABSCHL"}, {kNotokdat, "NOTOKDAT"}, {kMemo, "PROBLEM"}})
    bind(id, f);
  bind(kMitgnr, "MITGNR", never);
  // "J" in OKAY and LOESCH is a ticked box.
  for (const auto& [id, f] : std::vector<std::pair<int, const char*>>{{kOkay, "OKAY"}, {kLoesch, "LOESCH"}})
    addControl(id, nullptr, [this, id = id, f = f](int64_t rec) {
      setCheck(id, rec > 0 && toUpperAscii(field(f)) == "J");
      return Value();
    }, [this, id = id, f = f](int64_t rec, const Value&) -> Status {
      auto r = saveField(rec, Value(std::string(isChecked(id) ? "J" : "N")), f);
      return r.isOk() ? Status::ok() : r.status();
    });
  for (const CodeField& c : codeFields()) {
    bind(c.id, c.field);
    const char* typ = c.typ;
    const int id = c.id;
    addControl(c.textId, nullptr, [this, typ, id](int64_t) { return Value(codeText(typ, id)); }, nullptr, never);
    addControl(c.pick, fw::kAlwaysEditable);
  }
  addControl(kMemberName, nullptr, [this](int64_t) {
    std::string nr = trimmed(getText(kMitgnr));
    return Value(memberText(nr.empty() ? mitgnr_ : nr, false));
  }, nullptr, never);
  addControl(kMemberAddress, nullptr, [this](int64_t) {
    std::string nr = trimmed(getText(kMitgnr));
    return Value(memberText(nr.empty() ? mitgnr_ : nr, true));
  }, nullptr, never);
  addControl(kMemoTitle, nullptr, [this](int64_t) {
    std::string nr = field("MITGNR");
    xbase::WorkArea& m = *zev_.data().oMitglieder->area();
    data::KeptPosition keep(m);
    if (nr.empty() || !m.setOrder("IMITGNR").isOk()) return Value(std::string());
    auto f = common::seekMemberNumber(m, nr);
    if (!f.isOk() || !*f) return Value(std::string());
    return Value("zum Mitglied:  " + xbase::fieldText(m, "NAME") + ",  " + xbase::fieldText(m, "VNAME"));
  }, nullptr, never);
  payments::bindClerkStamp(*this, *source_, zev_, kStamp);

  const std::string opponent = AdviceFile::opponentCaption(zev_.data().LMIETER) + " - Prozeßgegner";
  std::vector<fw::BrowseColumn> cols = {
      fw::BrowseColumn::field("MITGNR", "Mitglieds-Nr.", 95), fw::BrowseColumn::field("AKTENZ", "Aktenzeichen", 95),
      fw::BrowseColumn::field("WVORLAGE", "Wiedervorlage", 105, 'D'),
      fw::BrowseColumn::field("RBNAME", "Name Rechtsberater", 160),
      fw::BrowseColumn::computed("Name Mitglied", 160, [this](xbase::WorkArea& a) {
        xbase::WorkArea& m = *zev_.data().oMitglieder->area();
        data::KeptPosition keep(m);
        if (!m.setOrder("IMITGNR").isOk()) return Value(std::string());
        auto f = common::seekMemberNumber(m, xbase::fieldText(a, "MITGNR"));
        return Value(f.isOk() && *f ? xbase::fieldText(m, "NAME") + ", " + xbase::fieldText(m, "VNAME") : std::string());
      }),
      fw::BrowseColumn::field("PGEGNER", opponent, 170), fw::BrowseColumn::field("VERWALTR", "Verwalter", 130),
      fw::BrowseColumn::field("ADRSTRW", "Streitwohnung", 180)};
  if (fw::BrowseGrid* grid = newBrowse(kList, rbrakte_->area(), cols, "RBRAKTE")) {
    grid->bDblClkBlock = [this](int64_t, int, int) { setActivePage(kPageData); };
    setFollowingGrid(grid);
    addControl(kList, fw::kEditWhileViewing);
  }
  addControl(kSearch, masked(kSearch), nullptr, nullptr, fw::kEditWhileViewing);
  addControl(kOrder, fw::kEditWhileViewing);
  seekControl(kSearch, [this](const std::string& text, int, int) {
    seekTypedText(*this, zev_, *source_, curSel(kOrder) + 1, text);
  }, 1.0);
  for (int id : {kBtnNew, kBtnEdit, kBtnDelete, kResubmissions, kDue}) addControl(id, fw::kEditWhileViewing);
  for (int id : {kBtnSave, kBtnCancel}) addControl(id, fw::kEditInEditModes);
  setCurSel(kOrder, 0);
  nRecord = source_->phantomRecord();
  if (auto f = common::seekMemberNumber(*rbrakte_->area(), mitgnr_); f.isOk() && *f) nRecord = rbrakte_->area()->recNo();
  TabDialog::onInitDialog();
  collectResubmissions();
}

void AdviceFileDialog::collectResubmissions() {
  // The box begins with a heading; the files follow, each chosen to be shown.
  due_.clear();
  std::vector<std::string> items{""};
  auto due = AdviceFile::dueOn(*rbrakte_->area(), zev_.platform().today());
  if (due) {
    for (const auto& f : due->files) {
      items.push_back(f.rbname + " - " + f.mitgnr + " " + f.aktenz + " - " + f.wvorlage.toGerman());
      due_.push_back(f.record);
    }
    if (due->more) ui().messageBox({kHinweis, AdviceFile::kTooMany, Buttons::Ok, MessageIcon::Information, 0});
  }
  items[0] = due_.empty() ? "Keine Wiedervorlage für heute."
                          : std::to_string(due_.size()) + (due_.size() == 1 ? " Akte" : " Akten") +
                                " zur Wiedervorlage heute";
  setItems(kDue, items);
  setCurSel(kDue, 0);
}

void AdviceFileDialog::onDestroy() {
  if (rbrakte_) rbrakte_->release();
  TabDialog::onDestroy();
}

void AdviceFileDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (int action = payments::RecordButtons::actionOf(id, kBtnNew, kBtnEdit, kBtnDelete, kBtnSave, kBtnCancel)) {
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, action, 0);
      return;
    }
  }
  // A code's list; the whole key of the row chosen is taken (the codes
  // are up to four characters).
  if (notifyCode == fw::BN_CLICKED)
    for (const CodeField& c : codeFields())
      if (c.pick == id) return openCodeLookup(*this, zev_, 5, c.typ, c.id, "TABNR", 4);
  if (notifyCode == fw::BN_CLICKED && id == kResubmissions) {
    collectResubmissions();
    return;
  }
  if (notifyCode == fw::CBN_SELCHANGE && id == kDue) {
    const int i = curSel(kDue) - 1;
    if (!isEditing() && i >= 0 && static_cast<size_t>(i) < due_.size())
      zev_.postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, gotoParam(due_[static_cast<size_t>(i)]));
    return;
  }
  if (notifyCode == fw::CBN_SELCHANGE && id == kOrder) {
    (void)source_->setOrder(curSel(kOrder) + 1);
    return;
  }
  if (notifyCode == fw::EN_CHANGE)
    for (const CodeField& c : codeFields())
      if (c.id == id) scatter({c.textId});
  TabDialog::onCommand(id, notifyCode);
}

bool AdviceFileDialog::beforeAction(int code, int64_t) {
  if (code == fw::USR_DEL_OK) deletedMember_ = field("MITGNR");
  if (code != fw::USR_SAVE_OK) return true;
  if (mode() != fw::kModeSaveQuestion && mode() != fw::kModeEdit && mode() != fw::kModeNew) return true;
  if (Status s = AdviceFile::checkSave(getText(kAktenz)); !s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    if (mode() == fw::kModeSaveQuestion) setMode(previousMode());
    setActivePage(kPageData);
    setFocus(kAktenz);
    return false;
  }
  return true;
}

void AdviceFileDialog::afterAction(int code, int64_t) {
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && mode() == fw::kModeNew) {
    // A new file of the member shown, entered today, about the member's flat.
    setText(kMitgnr, mitgnr_);
    setText(kAngelegt, zev_.platform().today().toGerman());
    setText(kAdrstrw, memberText(mitgnr_, true));
    scatter({kMemberName, kMemberAddress});
  }
  if ((code == fw::USR_NEW || code == fw::USR_EDIT) && isEditing()) {
    setActivePage(kPageData);
    setFocus(kAktenz);
  }
  if (code == fw::USR_SAVE_OK && !isEditing() && lSave && nRecord > 0) {
    Status s = AdviceFile::afterSave(*zev_.data().oMitglieder->area(), *rbrakte_->area(),
                                     static_cast<uint32_t>(nRecord), common::clerkText(zev_.tableFacts()),
                                     zev_.platform().today());
    if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    scatter();
    refreshMemberDialog(zev_);
  }
  if (code == fw::USR_DEL_OK && !deletedMember_.empty() && !isEditing()) {
    Status s = AdviceFile::afterDelete(*zev_.data().oMitglieder->area(), *rbrakte_->area(), deletedMember_);
    if (!s.isOk()) ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    deletedMember_.clear();
    refreshMemberDialog(zev_);
  }
}

}  // namespace zev::members
