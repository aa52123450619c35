#include "letters/dialog/MailingDialog.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/EditPicker.h"
#include "framework/ProgressBar.h"
#include "letters/dialog/MailAccountDialog.h"
#include "letters/dialog/TextBlockDialog.h"
#include "letters/mailing/MailAccountStore.h"
#include "letters/mailing/RecipientList.h"
#include "letters/mailing/RecipientStore.h"
#include "lists/PickedMembers.h"

namespace zev::letters {
namespace {

namespace fs = std::filesystem;

const fw::DbViewRegistry& tableViews() {
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    TextBlockDialog::registerMaintenance(r);
    return r;
  }();
  return registry;
}

constexpr int kTextBlockView = 15;
constexpr int kEventView = 66;
constexpr int kPollMs = 250;

std::vector<fs::path> splitAttachments(const std::string& text) {
  std::vector<fs::path> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t semi = text.find(';', at);
    std::string one(trim(text.substr(at, semi == std::string::npos ? std::string::npos : semi - at)));
    if (!one.empty()) out.emplace_back(one);
    if (semi == std::string::npos) break;
    at = semi + 1;
  }
  return out;
}

}  // namespace

MailingDialog::MailingDialog(fw::Application& app)
    : Dialog(app, "EMAIL_VERSAND"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<const common::ProgramContext&>(app)) {
  setCaptionText("Email versenden");
  data::AppData& data = shell_.data();
  selection_ = std::make_unique<selection::SelectionPage>(*this, selection::SelectionPageOptions{data, &tableViews()});
  place_ = std::make_unique<mailing::MailingPlace>(mailing::MailingPlace{
      data.session(), program_.tableFacts(), fs::path(data.DPFAD), fs::path(data.CSYSDIR), shell_.config().data(),
      data.cUserid});
}

MailingDialog::~MailingDialog() = default;

void MailingDialog::declare(fw::DialogLayout& d) {
  auto& v = d.page(1000, "Verwaltung");
  auto& konto = v.group(1100, "Absender");
  konto.row().combo(kAbsenderListe, "Absender", 40).button(kKonto, "Konto...");
  konto.row().edit(kAbsender, "Absenderadresse", 40, 80);
  auto& an = v.group(1200, "Empfänger und Anhang");
  an.row().combo(kAnhangListe, "Anhang", 40).edit(kAnhang, "Dateien", 30, 500);
  an.row().combo(kAdressbuch, "Adressbuch", 40);
  an.row().memo(kEmpfaenger, "Empfänger", 50, 4).text(kAdressen, "", 14);
  auto& nachricht = v.group(1300, "Nachricht");
  nachricht.row().edit(kBetreff, "Betreff", 50, 100);
  nachricht.row().memo(kNachricht, "Nachricht", 50, 6);
  nachricht.row().edit(kTextBlock, "Textbaustein", 3, 3).picker(kTextPicker);
  nachricht.row().edit(kHistorieId, "Historie-ID", 4, 4).picker(kHistoriePicker).edit(kHistorieText,
                                                                                       "Bemerkung zur ID", 30, 40);
  nachricht.row().check(kMassenversand, "Massenversand").check(kVerschluesselt, "Email verschlüsselt senden");
  v.row().text(kZaehler, "", 14).text(kMitglied, "Mitgl.Nr.", 12);
  v.row().progress(kFortschritt, "", 50);
  v.row().button(kSenden, "Senden").button(kSpeichern, "Speichern").button(kAbbrechen, "Abbrechen")
      .button(kSchliessen, "Schließen");

  auto& sel = d.page(2000, "Selektion");
  sel.row().radio(kEinzeln, "Mitglieder einzeln", 3).radio(kLtSelektion, "Mitglieder lt. Selektion", 3);
  sel.row().memo(kNummern, "Mitglieds-Nr.", 50, 2).text(kAnzahl, "Anzahl", 6);
  selection_->declareInto(sel);
  sel.row().button(kEmpfaengerBilden, "Empfänger").button(kAbbrechen2, "Abbrechen");
}

void MailingDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  setCheck(kLtSelektion, true);
  setCheck(kMassenversand, true);
  enable(kMassenversand, false);
  // Encryption is the transport's rule (STARTTLS or TLS, [SMTP]); the box
  // only shows it.
  setCheck(kVerschluesselt, true);
  enable(kVerschluesselt, false);
  setReadOnly(kEmpfaenger, true);
  setReadOnly(kAbsender, true);
  setItems(kAnhangListe, lookupTexts("MAIL"));
  setItems(kAdressbuch, lookupTexts("EADR"));
  enable(kAbbrechen, false);
  enable(kAbbrechen2, false);
  packRecipients();
  loadAccounts("");
}

// The rows of replaced lists leave MAILEMPF. While another workstation
// uses the table they stay until the dialog opens the next time; the
// status bar says so, and the dialog works as usual.
void MailingDialog::packRecipients() {
  Status packed = mailing::MailingRun::packRecipients(*place_);
  if (packed.isOk()) return;
  if (packed.code() == StatusCode::ShareConflict)
    (void)app().showStatusHint(
        "MAILEMPF wird an einem anderen Arbeitsplatz benutzt und wird beim nächsten Öffnen aufgeräumt.");
  else
    ui().info("Hinweis", "MAILEMPF kann nicht aufgeräumt werden: " + packed.message());
}

std::vector<std::string> MailingDialog::lookupTexts(const std::string& type) {
  std::vector<std::string> out;
  data::AppData& data = shell_.data();
  xbase::WorkArea* t = data.oTabelle ? data.oTabelle->area() : nullptr;
  if (!t) return out;
  const int order = t->orderNumber();
  const uint32_t rec = t->eof() ? 0 : t->recNo();
  if (t->setOrder("ITYP").isOk()) {
    auto f = t->seek(xbase::SeekKey::ofText(utf8ToCp850(type)));
    for (; f.isOk() && !t->eof(); (void)t->skip()) {
      auto typ = t->getText("TYP");
      if (!typ.isOk() || trim(*typ) != type) break;
      auto text = t->getText("TABTEXT");
      if (text.isOk() && !trim(*text).empty()) out.emplace_back(trim(*text));
    }
  }
  (void)t->setOrder(order);
  if (rec) (void)t->goTo(rec);
  return out;
}

void MailingDialog::loadAccounts(const std::string& choose) {
  senders_.clear();
  auto adremail = data::SharedTable::open(place_->session, (place_->dataDir / "ADREMAIL").string());
  if (adremail && adremail->lOK && adremail->area()) {
    auto list = mailing::MailAccountStore(*adremail).senders();
    if (list) senders_ = *list;
    adremail->release();
  }
  setItems(kAbsenderListe, senders_);
  int at = 0;
  for (size_t i = 0; i < senders_.size(); ++i)
    if (toLowerAscii(senders_[i]) == toLowerAscii(choose)) at = static_cast<int>(i);
  setCurSel(kAbsenderListe, senders_.empty() ? -1 : at);
  senderChanged();
}

// Choosing a sender loads its profile: the last message and its list.
void MailingDialog::senderChanged() {
  int i = curSel(kAbsenderListe);
  const std::string sender = i >= 0 && i < static_cast<int>(senders_.size()) ? senders_[static_cast<size_t>(i)] : "";
  setText(kAbsender, sender);
  testRecipient_.clear();
  // A PDF list not sent yet goes with the sender chosen now; once sent it is
  // the list of the sender that sent it, and another sender has its own.
  const bool keepPdfs = pdfMode() && std::none_of(recipients_.begin(), recipients_.end(),
                                                  [](const auto& r) { return r.recNo != 0; });
  if (pdfMode() && !keepPdfs) leavePdfMode();
  recipients_.clear();
  if (!sender.empty()) {
    auto adremail = data::SharedTable::open(place_->session, (place_->dataDir / "ADREMAIL").string());
    if (adremail && adremail->lOK && adremail->area()) {
      auto a = mailing::MailAccountStore(*adremail).read(sender);
      adremail->release();
      if (a && *a) {
        const mailing::MailAccount& m = **a;
        testRecipient_ = m.testRecipient;
        setText(kBetreff, m.subject);
        setText(kNachricht, m.text);
        if (!keepPdfs) setText(kAnhang, m.attachments);
        setText(kTextBlock, m.textBlock);
        setText(kHistorieId, m.historyId);
        setText(kHistorieText, m.remark);
      }
    }
    if (!keepPdfs) {
      auto stored = mailing::MailingRun::storedRecipients(*place_, sender);
      if (stored) recipients_ = *stored;
      else ui().info("Hinweis", stored.status().message());
    }
  }
  if (keepPdfs) {
    recipients_ = pdfList_;
    mailing::RecipientList::useTestRecipient(recipients_, testRecipient_);
  }
  showRecipients();
}

void MailingDialog::showRecipients() {
  setText(kEmpfaenger, mailing::RecipientList::display(recipients_));
  setText(kAdressen, mailing::RecipientList::caption(recipients_.size()));
  const size_t sent = static_cast<size_t>(
      std::count_if(recipients_.begin(), recipients_.end(), [](const auto& r) { return r.sent(); }));
  setText(kZaehler, "Email:  " + std::to_string(sent));
}

void MailingDialog::buildRecipients() {
  mailing::RecipientList list;
  data::AppData& data = shell_.data();
  if (isChecked(kEinzeln)) {
    setText(kAnzahl, std::to_string(lists::pickedMemberNumbers(getText(kNummern)).size()));
    auto m = data::SharedTable::open(place_->session, (place_->dataDir / "MITGLIED").string());
    if (!m || !m->lOK || !m->area()) return;
    Status s = m->setOrder("IMITGNR");
    auto got = s.isOk() ? mailing::RecipientList::ofMembers(*m->area(), lists::pickedMemberNumbers(getText(kNummern)))
                        : Result<mailing::RecipientList>(s);
    m->release();
    if (!got) {
      ui().error("Fehler", got.status().message());
      return;
    }
    list = std::move(*got);
    for (const std::string& nr : list.unknown) ui().info("Hinweis", "Mitgl.Nr. " + nr + " unbekannt !");
  } else {
    auto sel = selection_->prepare();
    if (!sel) return;
    xbase::WorkArea* m = data.oMitglieder ? data.oMitglieder->area() : nullptr;
    if (!m) return;
    const int order = m->orderNumber();
    (void)m->setOrder("IMITGNR");
    auto got = mailing::RecipientList::ofSelection(**sel);
    (void)m->setOrder(order);
    if (!got) {
      ui().error("Fehler", got.status().message());
      return;
    }
    list = std::move(*got);
  }
  mailing::RecipientList::useTestRecipient(list.recipients, testRecipient_);
  recipients_ = std::move(list.recipients);
  leavePdfMode();
  std::string found = std::to_string(recipients_.size()) + " Adressen gefunden.";
  if (!list.withoutAddress.empty())
    found += "\r\n" + std::to_string(list.withoutAddress.size()) + " Mitglieder ohne Emailadresse bleiben außen vor.";
  ui().info("Hinweis", found);
  showRecipients();
  setActivePage(1000);
}

void MailingDialog::addressBookChosen() {
  int i = curSel(kAdressbuch);
  auto book = lookupTexts("EADR");
  if (i < 0 || i >= static_cast<int>(book.size())) return;
  // An address-book entry joins the list (or starts a new one after a
  // list of members).
  auto add = mailing::RecipientList::ofAddresses({book[static_cast<size_t>(i)]});
  mailing::RecipientList::useTestRecipient(add.recipients, testRecipient_);
  // An address-book entry has no PDF: it ends the PDF mode with a new list.
  if (pdfMode()) {
    leavePdfMode();
    recipients_.clear();
  }
  if (!recipients_.empty() && recipients_.front().recNo != 0) recipients_.clear();
  for (auto& r : recipients_) r.recNo = 0;
  for (auto& r : add.recipients) recipients_.push_back(r);
  showRecipients();
}

void MailingDialog::attachmentChosen() {
  int i = curSel(kAnhangListe);
  auto files = lookupTexts("MAIL");
  if (i < 0 || i >= static_cast<int>(files.size())) return;
  std::string now(trim(getText(kAnhang)));
  setText(kAnhang, now.empty() ? files[static_cast<size_t>(i)] : now + ";" + files[static_cast<size_t>(i)]);
}

bool MailingDialog::usePdfRun(const output::PdfRun& run, const fs::path& folder) {
  if (run_) {
    ui().info("Hinweis", "Es werden gerade Emails versandt. Die PDF-Dateien aus >" + folder.string() +
                             "< bitte nach dem Versand noch einmal übergeben.");
    return false;
  }
  auto list = mailing::RecipientList::ofPdfRun(run);
  pdfList_ = list.recipients;
  recipients_ = std::move(list.recipients);
  mailing::RecipientList::useTestRecipient(recipients_, testRecipient_);
  pdfFolder_ = folder;
  showPdfList();
  setActivePage(1000);
  showRecipients();
  if (!list.withoutAddress.empty()) {
    std::string numbers;
    for (const std::string& nr : list.withoutAddress) numbers += (numbers.empty() ? "" : ", ") + nr;
    ui().info("Hinweis", std::to_string(list.withoutAddress.size()) +
                             " Mitglieder ohne Emailadresse bleiben außen vor (Mitgl.Nr. " + numbers + ").");
  }
  return true;
}

// The attachment edit shows the PDF files of the folder.
void MailingDialog::showPdfList() {
  std::string files;
  auto names = place_->session.platform().listDirectory(pdfFolder_);
  if (names)
    for (const std::string& n : *names)
      if (n.size() > 4 && toLowerAscii(n.substr(n.size() - 4)) == ".pdf") files += (files.empty() ? "" : ";") + n;
  setText(kAnhang, files);
  setReadOnly(kAnhang, true);
}

void MailingDialog::leavePdfMode() {
  if (!pdfMode()) return;
  pdfFolder_.clear();
  pdfList_.clear();
  setText(kAnhang, "");
  setReadOnly(kAnhang, false);
}

bool MailingDialog::mayMail() {
  if (program_.rights().mailing) return true;
  ui().info("Hinweis", "AnwenderIn ist nicht änderungsberechtigt ! ");
  return false;
}

mailing::MailingRequest MailingDialog::request() const {
  mailing::MailingRequest r;
  r.sender = getText(kAbsender);
  r.subject = getText(kBetreff);
  r.text = getText(kNachricht);
  r.textBlock = std::string(trim(getText(kTextBlock)));
  r.historyId = std::string(trim(getText(kHistorieId)));
  r.historyRemark = getText(kHistorieText);
  r.pdfFolder = pdfFolder_;
  if (pdfFolder_.empty()) r.attachments = splitAttachments(getText(kAnhang));
  return r;
}

void MailingDialog::send() {
  if (run_) return;  // a second "Senden" while one runs
  if (!mayMail()) return;
  mailing::MailingRequest r = request();
  if (trim(r.text).empty() && trim(r.textBlock).empty()) {
    ui().info("Hinweis", "Nachricht fehlt.");
    return;
  }
  if (!trim(r.textBlock).empty() && trim(r.text).empty()) setText(kNachricht, "   Textbaustein wird gesendet...");
  const size_t uncertain = static_cast<size_t>(
      std::count_if(recipients_.begin(), recipients_.end(), [](const auto& x) { return x.uncertain(); }));
  if (uncertain > 0)
    r.resendUncertain = ui().messageBox({"Frage",
                                         std::to_string(uncertain) +
                                             " Emails waren unterwegs, als das Programm endete; ob sie angekommen "
                                             "sind, ist nicht bekannt.\r\nDiese Emails noch einmal senden?",
                                         Buttons::YesNo, MessageIcon::Question, 1}) == Answer::Yes;
  run_ = std::make_unique<mailing::MailingRun>(*place_, std::move(r));
  if (adjust_) run_->adjustSettings(adjust_);
  Status s = run_->prepare(recipients_);
  if (!s.isOk()) {
    run_.reset();
    // A locked row was shown as a notice already.
    if (s.code() != StatusCode::Locked || s.message().find("Arbeitsplatz") != std::string::npos)
      ui().error("Fehler", s.message());
    return;
  }
  if (fw::ProgressBar* bar = control(kFortschritt).progress.get()) bar->setTotal(1);
  runningState(true);
  run_->start();
  setTimer(kPollTimer, kPollMs);
}

void MailingDialog::pollRun() {
  if (!run_) return;
  mailing::MailingProgress p = run_->poll();
  if (fw::ProgressBar* bar = control(kFortschritt).progress.get()) {
    const int64_t total = std::max<int64_t>(1, static_cast<int64_t>(p.total));
    if (bar->total() != total) bar->setTotal(total);
    bar->advanceTo(static_cast<int64_t>(p.done));
  }
  setText(kZaehler, "Email:  " + std::to_string(p.sent));
  setText(kMitglied, p.lastMember);
  if (p.running) return;
  killTimer(kPollTimer);
  last_ = run_->finish();
  run_.reset();
  recipients_ = last_.recipients;
  showRecipients();
  setText(kZaehler, "Email:  " + std::to_string(last_.sent));
  setText(kMitglied, last_.lastMember);
  if (fw::ProgressBar* bar = control(kFortschritt).progress.get())
    bar->advanceTo(static_cast<int64_t>(last_.sent + last_.failed));
  runningState(false);
  ui().info(last_.end == mailing::MailingResult::End::Ended ? "Fehler" : "Hinweis", last_.message);
}

void MailingDialog::onTimer(int id) {
  if (id == kPollTimer) pollRun();
}

void MailingDialog::save() {
  if (!mayMail()) return;
  mailing::MailAccount m;
  m.sender = getText(kAbsender);
  m.recipients = mailing::RecipientList::caption(recipients_.size());
  m.text = getText(kNachricht);
  m.attachments = getText(kAnhang);
  m.subject = getText(kBetreff);
  m.textBlock = getText(kTextBlock);
  m.historyId = getText(kHistorieId);
  m.remark = getText(kHistorieText);
  auto adremail = data::SharedTable::open(place_->session, (place_->dataDir / "ADREMAIL").string());
  if (!adremail || !adremail->lOK || !adremail->area()) return;
  Status s = mailing::MailAccountStore(*adremail).saveMessage(m, place_->session.platform().now().date,
                                                               program_.tableFacts().cSb);
  adremail->release();
  if (!s.isOk()) {
    if (s.code() != StatusCode::Locked) ui().info("Hinweis", s.message());
    return;
  }
  // The list with its statuses goes with the message.
  auto mailempf = data::SharedTable::open(place_->session, (place_->dataDir / "MAILEMPF").string());
  if (mailempf && mailempf->lOK && mailempf->area()) {
    bool stored = !recipients_.empty() &&
                  std::all_of(recipients_.begin(), recipients_.end(), [](const auto& r) { return r.recNo != 0; });
    Status st = stored ? Status::ok() : mailing::RecipientStore(*mailempf).replace(m.sender, recipients_);
    mailempf->release();
    if (!st.isOk()) {
      ui().error("Fehler", st.message());
      return;
    }
  }
  ui().info("Hinweis", "Daten unter >" + m.sender + "< gespeichert.");
}

void MailingDialog::runningState(bool running) {
  for (int id : {kSenden, kSpeichern, kSchliessen, kEmpfaengerBilden, kAbsenderListe, kKonto}) enable(id, !running);
  enable(kAbbrechen, running);
  enable(kAbbrechen2, running);
}

void MailingDialog::openLookup(int type, int target, const char* keyField) {
  fw::pickIntoEdit(shell_, *this, tableViews(), type, target, keyField);
}

void MailingDialog::openAccount() {
  if (!mayMail()) return;
  auto* d = app().open<MailAccountDialog>(this, getText(kAbsender));
  if (d) d->onSaved = [this](const std::string& sender) { loadAccounts(sender); };
}

void MailingDialog::onCloseRequest() {
  if (run_) return;  // closes after the run
  Dialog::onCloseRequest();
}

void MailingDialog::onCommand(int id, int notifyCode) {
  if (selection_->onCommand(id, notifyCode)) return;
  if (id == kNummern && notifyCode == fw::EN_CHANGE) {
    setText(kAnzahl, std::to_string(lists::pickedMemberNumbers(getText(kNummern)).size()));
    return;
  }
  if (notifyCode == fw::CBN_SELCHANGE) {
    if (id == kAbsenderListe) {
      senderChanged();
      return;
    }
    if (id == kAdressbuch) {
      addressBookChosen();
      return;
    }
    if (id == kAnhangListe) {
      attachmentChosen();
      return;
    }
  }
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kSenden: send(); return;
      case kSpeichern: save(); return;
      case kAbbrechen:
      case kAbbrechen2:
        if (run_) run_->stop();
        return;
      case kSchliessen:
        if (!run_) cancel();
        return;
      case kEmpfaengerBilden: buildRecipients(); return;
      case kKonto: openAccount(); return;
      case kTextPicker: openLookup(kTextBlockView, kTextBlock, "TXTNR"); return;
      case kHistoriePicker: openLookup(kEventView, kHistorieId, "ID"); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

}  // namespace zev::letters
