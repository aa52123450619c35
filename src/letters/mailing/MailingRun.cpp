#include "letters/mailing/MailingRun.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>

#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "letters/DataKeywords.h"
#include "letters/FactsFromTables.h"
#include "letters/MemoryMemberSource.h"
#include "letters/StandardKeywords.h"
#include "letters/TableMemberSource.h"
#include "letters/TextBlockStore.h"
#include "letters/TextMerge.h"
#include "letters/mailing/MailAccountStore.h"
#include "letters/mailing/RecipientList.h"
#include "letters/mailing/RecipientStore.h"
#include "letters/mailing/SendJournal.h"
#include "mail/AccountPasswordKey.h"
#include "mail/SmtpClient.h"

namespace zev::mailing {
namespace {

namespace fs = std::filesystem;
using xbase::WorkArea;

// A line of the text block may be this long before it is cut.
constexpr size_t kMailLineWidth = 220;

Result<data::SharedTable::Ptr> openShared(data::DataSession& session, const fs::path& dir, const char* name) {
  auto p = data::SharedTable::open(session, (dir / name).string());
  if (!p || !p->lOK || !p->area()) return Status::notFound(std::string("Folgende Datenbank kann nicht geöffnet werden: ") + name + ".DBF");
  return p;
}

}  // namespace

// The tables the merge reads, opened shared for prepare() and released
// after it; the program's own open tables get their order and record back.
struct MailingRun::Tables {
  data::DataSession& session;
  const fs::path dir;
  std::vector<data::SharedTable::Ptr> open;
  std::vector<data::KeptPosition> kept;

  Tables(data::DataSession& s, fs::path d) : session(s), dir(std::move(d)) {}
  ~Tables() {
    kept.clear();
    for (auto& t : open) t->release();
  }
  Result<WorkArea*> table(const char* name, const char* tag = "") {
    auto p = openShared(session, dir, name);
    if (!p) return p.status();
    open.push_back(*p);
    WorkArea* a = (*p)->area();
    kept.emplace_back(*a);
    if (*tag) ZEV_RETURN_IF_ERROR(a->setOrder(tag));
    return a;
  }
  WorkArea* optional(const char* name, const char* tag = "") {
    auto a = table(name, tag);
    return a ? *a : nullptr;
  }
};

MailingRun::MailingRun(MailingPlace& place, MailingRequest request) : place_(place), request_(std::move(request)) {}

MailingRun::~MailingRun() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (mailempf_) mailempf_->release();
}

Result<std::vector<MailRecipient>> MailingRun::storedRecipients(MailingPlace& place, std::string_view sender) {
  MailingRequest request;
  request.sender = std::string(sender);
  MailingRun probe(place, std::move(request));
  auto t = openShared(place.session, place.dataDir, "MAILEMPF");
  if (!t) return t.status();
  probe.mailempf_ = *t;
  ZEV_RETURN_IF_ERROR(probe.recover());
  return RecipientStore(*probe.mailempf_).load(sender);
}

Status MailingRun::packRecipients(MailingPlace& place) {
  Platform& platform = place.session.platform();
  const std::string busy =
      "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.";
  // The senders with a journal beside the data set.
  std::vector<std::string> senders;
  {
    auto t = openShared(place.session, place.dataDir, "MAILEMPF");
    if (!t) return t.status();
    xbase::WorkArea& a = *(*t)->area();
    Status s;
    {
      data::KeptPosition kept(a);
      s = a.setOrder("");
      for (s = s.isOk() ? a.goTop() : s; s.isOk() && !a.eof(); s = a.skip()) {
        auto sender = a.getText("ABSENDER");
        if (!sender) continue;
        std::string one(trim(*sender));
        if (!one.empty() && std::find(senders.begin(), senders.end(), one) == senders.end() &&
            platform.exists(SendJournal::pathFor(place.dataDir, one)))
          senders.push_back(one);
      }
    }
    (*t)->release();
    if (!s.isOk()) return s;
  }
  for (const std::string& sender : senders) {
    auto replayed = storedRecipients(place, sender);
    if (!replayed) return replayed.status().code() == StatusCode::Locked ? Status::shareConflict(busy)
                                                                         : replayed.status();
  }
  return RecipientStore::pack(place.session, place.dataDir);
}

// A journal left by an interrupted run: its answers go into the rows, a
// message that was on its way becomes "ungewiss"; then the journal goes.
Status MailingRun::recover() {
  Platform& platform = place_.session.platform();
  auto outcomes = SendJournal::read(platform, place_.dataDir, request_.sender);
  if (!outcomes) return outcomes.status();
  if (outcomes->empty()) return SendJournal::remove(platform, place_.dataDir, request_.sender);
  RecipientStore store(*mailempf_);
  for (const auto& [rec, o] : *outcomes) {
    MailRecipient r{o.address, "", o.status, rec};
    Status s = store.setStatus(request_.sender, r);
    // A row that is gone (the list was replaced) has nothing to take.
    if (!s.isOk() && s.code() != StatusCode::NotFound) return s;
  }
  return SendJournal::remove(platform, place_.dataDir, request_.sender);
}

Status MailingRun::prepare(std::vector<MailRecipient> recipients) {
  Platform& platform = place_.session.platform();
  if (trim(request_.text).empty() && trim(request_.textBlock).empty()) return Status::invalid("Nachricht fehlt.");
  if (trim(request_.sender).empty()) return Status::invalid("Zuerst den Absender mit den Emaildaten festlegen.");

  // The account and its password.
  auto adremail = openShared(place_.session, place_.dataDir, "ADREMAIL");
  if (!adremail) return adremail.status();
  auto account = MailAccountStore(**adremail).read(request_.sender);
  (*adremail)->release();
  if (!account) return account.status();
  if (!*account) return Status::notFound("Zuerst den Absender mit den Emaildaten festlegen.");
  account_ = **account;
  std::string password;
  if (!account_.storedPassword.empty()) {
    auto key = mail::AccountPasswordKey::openOrCreate(platform, place_.dataDir);
    if (!key) return key.status();
    auto clear = key->decrypt(account_.storedPassword);
    if (!clear) return clear.status();
    password = *clear;
  }
  auto settings = mail::SmtpSettings::forAccount(place_.dataIni, account_.server, account_.userName, password);
  if (!settings) return settings.status();
  settings_ = *settings;
  if (adjust_) adjust_(settings_);

  // The common attachments, read once.
  attachments_.clear();
  for (const fs::path& p : request_.attachments) {
    if (trim(p.string()).empty()) continue;
    auto a = mail::MailAttachment::fromFile(platform, p);
    if (!a) return a.status();
    attachments_.push_back(std::move(*a));
  }
  if (!request_.pdfFolder.empty() && !platform.listDirectory(request_.pdfFolder).isOk())
    return Status::notFound("Der Ordner >" + request_.pdfFolder.string() + "< existiert nicht.");
  ZEV_RETURN_IF_ERROR(loadText());

  // The list: brought up to date, then stored anew or read afresh.
  auto t = openShared(place_.session, place_.dataDir, "MAILEMPF");
  if (!t) return t.status();
  mailempf_ = *t;
  ZEV_RETURN_IF_ERROR(recover());
  RecipientStore store(*mailempf_);
  const bool stored = !recipients.empty() && std::all_of(recipients.begin(), recipients.end(),
                                                         [](const MailRecipient& r) { return r.recNo != 0; });
  if (stored) {
    auto now = store.load(request_.sender);
    if (!now) return now.status();
    recipients_ = std::move(*now);
  } else {
    RecipientList::useTestRecipient(recipients, account_.testRecipient);
    for (MailRecipient& r : recipients) r.status = kStatusNotOk;
    ZEV_RETURN_IF_ERROR(store.replace(request_.sender, recipients));
    recipients_ = std::move(recipients);
  }
  if (recipients_.empty()) return Status::notFound("Keine Empfänger.");

  // Who gets a message.
  prepared_.clear();
  skippedUncertain_ = 0;
  for (size_t i = 0; i < recipients_.size(); ++i) {
    const MailRecipient& r = recipients_[i];
    if (r.sent()) continue;
    if (r.uncertain() && !request_.resendUncertain) {
      ++skippedUncertain_;
      continue;
    }
    prepared_.push_back({i, r, {}});
  }
  ZEV_RETURN_IF_ERROR(mergeTexts(prepared_));

  // The history option: the event kind must exist and be switched on.
  history_.clear();
  historyWanted_ =
      common::HistoryEntries::wanted(place_.session, place_.dataDir, !trim(request_.historyId).empty(), request_.historyId);

  // The trace log, when [Einstellungen] Emailversand asks for it.
  trace_.reset();
  if (mail::SmtpTrace::wanted(place_.dataIni)) {
    auto trace = mail::SmtpTrace::create(platform, place_.logFolder);
    if (trace) trace_ = std::move(*trace);
  }
  // The journal: no second workstation sends this list meanwhile.
  auto journal = SendJournal::begin(platform, place_.dataDir, request_.sender);
  if (!journal) return journal.status();
  journal_ = std::move(*journal);
  prepared_ok_ = true;
  return Status::ok();
}

// The message: the text block when one is named, else the message field.
Status MailingRun::loadText() {
  text_ = request_.text;
  if (trim(request_.textBlock).empty()) return Status::ok();
  Tables t(place_.session, place_.dataDir);
  auto textstnd = t.table("TEXTSTND", "ITXTEXTS");
  if (!textstnd) return textstnd.status();
  letters::TextBlockStore blocks(**textstnd);
  auto b = blocks.read(request_.textBlock);
  if (!b) return b.status();
  if (!*b) return Status::notFound("Unbekannter Textbaustein >" + std::string(trim(request_.textBlock)) + " !");
  text_ = (*b)->text;
  return Status::ok();
}

Status MailingRun::mergeTexts(std::vector<Prepared>& out) {
  // A text without keywords goes out as it is.
  if (text_.find('#') == std::string::npos) {
    for (Prepared& p : out) p.text = text_;
    return Status::ok();
  }
  Tables t(place_.session, place_.dataDir);
  auto m = t.table("MITGLIED", "IMITGNR");
  if (!m) return m.status();
  auto tabelle = t.table("TABELLE", "ITYP");
  auto mitgldf = t.table("MITGLDF");
  auto zevstam1 = t.table("ZEVSTAM1");
  auto zevstam2 = t.table("ZEVSTAM2", "IZEVNR");
  auto rechte = t.table("RECHTE");
  for (const auto* opened : {&tabelle, &mitgldf, &zevstam1, &zevstam2, &rechte})
    if (!*opened) return opened->status();

  const std::string& text = text_;

  letters::KeywordList list = letters::mailKeywords();
  auto fields = letters::readFieldDictionary(**mitgldf);
  if (!fields) return fields.status();
  ZEV_RETURN_IF_ERROR(letters::addDataKeywords(list, *fields));
  const letters::TextMerge merge(std::move(list));

  letters::MergeFacts facts;
  WorkArea* zevsepa = t.optional("ZEVSEPA");
  Result<letters::AssociationFacts> association = Status::notFound("ZEVSTAM2");
  std::vector<std::string> mandants{""};
  for (const std::string& m1 : place_.facts.cMDT) mandants.push_back(m1);
  for (const std::string& mandant : mandants) {
    association = letters::readAssociationFacts(**zevstam1, **zevstam2, zevsepa, place_.facts.cVnr, mandant);
    if (association) break;
  }
  if (!association) return association.status();
  auto clerk = letters::readClerkFacts(**rechte, place_.login, place_.facts.cSb);
  if (!clerk) return clerk.status();
  facts.association = *association;
  facts.clerk = *clerk;
  facts.printDate = place_.session.platform().now().date;
  facts.margin = 0;
  facts.lineWidth = kMailLineWidth;

  letters::MemberAreas areas;
  areas.mitglied = *m;
  areas.miperson = t.optional("MIPERSON", "IMIPERS2");
  areas.rechtsch = t.optional("RECHTSCH", "IMIRECHT");
  areas.mitgbank = t.optional("MITGBANK", "IMIMITGB");
  areas.mktols02 = t.optional("MKTOLS02");
  areas.extraadr = t.optional("EXTRAADR");
  areas.tabelle = *tabelle;
  letters::TableMemberSource source(areas);
  letters::MemoryMemberSource nobody;
  std::vector<std::string> problems;
  for (Prepared& p : out) {
    bool found = false;
    if (p.recipient.isMember()) {
      auto f = source.seekMember(p.recipient.mitgnr);
      if (!f) return f.status();
      found = *f;
    }
    const letters::MemberSource& who = found ? static_cast<const letters::MemberSource&>(source)
                                             : static_cast<const letters::MemberSource&>(nobody);
    auto merged = merge.merge(text, who, facts);
    if (!merged) return merged.status();
    for (const std::string& pr : merged->problems)
      if (std::find(problems.begin(), problems.end(), pr) == problems.end()) problems.push_back(pr);
    p.text = merged->joined("\r\n");
  }
  for (const std::string& pr : problems) place_.session.ui().info("Hinweis", pr);
  return Status::ok();
}

void MailingRun::start() {
  if (!prepared_ok_ || running_) return;
  stop_ = false;
  running_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_ = {};
    progress_.total = prepared_.size();
    progress_.running = true;
    reason_.clear();
    endFailure_ = mail::SendFailure::None;
  }
  thread_ = std::thread([this] { send(); });
}

void MailingRun::report(Answer a) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(std::move(a));
}

// The sending thread: no table is touched here; the answers go to the
// dialog's thread through answers_, and into the journal on disk first.
void MailingRun::send() {
  Platform& platform = place_.session.platform();
  {
    mail::SmtpClient client(platform, settings_, trace_.get());
    size_t next = 0;
    for (; next < prepared_.size(); ++next) {
      if (stop_) break;
      Prepared& p = prepared_[next];
      mail::MailMessage m;
      m.from = {account_.sender, ""};
      // The envelope sender is the login when it is an address, so the
      // provider accepts it; otherwise the sender address.
      m.envelopeFrom = RecipientList::hasAddress(account_.userName) ? std::string(trim(account_.userName)) : account_.sender;
      m.replyTo = {{account_.sender, ""}};
      m.to = {{p.recipient.address, ""}};
      m.subject = request_.subject;
      m.text = p.text;
      m.attachments = attachments_;
      std::string status;
      bool attempted = false;
      mail::SendReport r;
      if (!request_.pdfFolder.empty()) {
        auto pdf = mail::MailAttachment::fromFile(platform, request_.pdfFolder / (p.recipient.mitgnr + ".PDF"));
        if (!pdf) status = pdf.status().message();
        else m.attachments.push_back(std::move(*pdf));
      }
      if (status.empty()) {
        p.recipient.status = kStatusUncertain;
        if (Status j = journal_->starting(p.recipient); !j.isOk()) {
          // Without its note a crash could send the message twice.
          std::lock_guard<std::mutex> lock(mutex_);
          reason_ = "Das Versandprotokoll kann nicht geschrieben werden: " + j.message();
          endFailure_ = mail::SendFailure::Connection;
          break;
        }
        attempted = true;
        r = client.send(m, [this](uint64_t sent, uint64_t total) {
          std::lock_guard<std::mutex> lock(mutex_);
          progress_.bytesSent = sent;
          progress_.bytesTotal = total;
        });
        if (!r.recipients.empty() && r.recipients[0].sent) status = kStatusOk;
        else if (!r.recipients.empty() && !r.recipients[0].reason.empty()) status = r.recipients[0].reason;
        else status = r.status.message().empty() ? "Mailaufruf fehlgeschlagen." : r.status.message();
        p.recipient.status = status;
        (void)journal_->finished(p.recipient);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++progress_.done;
        if (status == kStatusOk) {
          ++progress_.sent;
          progress_.lastMember = p.recipient.mitgnr;
        } else {
          ++progress_.failed;
        }
      }
      report({p.index, status, attempted, true});
      if (attempted && r.endsRun()) {
        std::lock_guard<std::mutex> lock(mutex_);
        endFailure_ = r.failure;
        reason_ = status;
        ++next;
        break;
      }
    }
    // A refused login or a lost connection: the messages not reached carry
    // the reason, so the list shows why they were not sent.
    mail::SendFailure failure;
    std::string reason;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failure = endFailure_;
      reason = reason_;
    }
    if (failure == mail::SendFailure::Login || failure == mail::SendFailure::Connection)
      for (; next < prepared_.size(); ++next) report({prepared_[next].index, reason, false, false});
  }
  running_ = false;
}

void MailingRun::apply(const Answer& a) {
  MailRecipient& r = recipients_[a.index];
  r.status = a.status;
  Status s = RecipientStore(*mailempf_).setStatus(request_.sender, r);
  if (!s.isOk()) tableWritesFailed_ = true;
  if (a.status != kStatusOk) sendError_ = true;
  // A message the run never reached (it ended before) is no event of the member.
  if (!a.reached) return;
  if (historyWanted_ && r.isMember()) {
    const std::string remark = a.status == kStatusOk ? request_.historyRemark : "Fehler: " + a.status;
    auto it = std::find_if(history_.begin(), history_.end(), [&](const auto& h) { return h.first == remark; });
    if (it == history_.end()) {
      history_.emplace_back(remark,
                            std::make_unique<common::HistoryEntries>(std::string(trim(request_.historyId)), remark));
      it = std::prev(history_.end());
    }
    it->second->add(r.mitgnr, "", place_.session.platform().now().date, Money());
  }
}

MailingProgress MailingRun::poll() {
  // Whether the thread still runs is read first: once it has ended, the
  // counts and answers taken next are complete.
  const bool running = running_;
  std::deque<Answer> got;
  MailingProgress p;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    got.swap(answers_);
    p = progress_;
  }
  for (const Answer& a : got) apply(a);
  p.running = running;
  return p;
}

MailingResult MailingRun::finish() {
  MailingResult out;
  if (!prepared_ok_) {
    out.recipients = recipients_;
    return out;
  }
  if (thread_.joinable()) thread_.join();
  MailingProgress p = poll();
  journal_.reset();
  Platform& platform = place_.session.platform();
  // Every answer is in the table: the journal has done its work.
  if (!tableWritesFailed_) (void)SendJournal::remove(platform, place_.dataDir, request_.sender);
  for (const auto& h : history_) out.historyEntries += h.second->writeTo(place_.session, place_.dataDir, place_.facts);
  mail::SendFailure failure;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failure = endFailure_;
    out.reason = reason_;
  }
  out.sent = p.sent;
  out.failed = p.failed;
  out.lastMember = p.lastMember;
  out.skippedUncertain = skippedUncertain_;
  out.recipients = recipients_;
  const std::string count = std::to_string(p.sent);
  if (failure == mail::SendFailure::Login || failure == mail::SendFailure::Connection) {
    out.end = MailingResult::End::Ended;
    out.message = "Fehlercode: " + out.reason + "\r\n" + count + " Emails erfolgreich versandt.";
  } else if (stop_ && p.done < p.total) {
    out.end = MailingResult::End::Cancelled;
    out.message = "Versand vom Benutzer abgebrochen.\r\n" + count + " Emails bis incl. Mitgl.Nr.: " + p.lastMember +
                  " versandt.";
  } else {
    out.end = MailingResult::End::Done;
    out.message = count + " Emails erfolgreich versandt.";
  }
  if (p.failed > 0)
    out.message += "\r\n" + std::to_string(p.failed) +
                   " Emails nicht versandt; sie bleiben in der Empfängerliste und werden beim nächsten Senden versucht.";
  if (skippedUncertain_ > 0)
    out.message += "\r\n" + std::to_string(skippedUncertain_) +
                   " Emails waren beim Abbruch des Programms unterwegs und werden nicht noch einmal gesendet.";
  if (tableWritesFailed_)
    out.message += "\r\nDie Empfängerliste konnte nicht vollständig geschrieben werden; sie wird beim nächsten Öffnen nachgetragen.";
  // Trace logs go after a run without error when Savelogfile is 0.
  if (trace_ && !sendError_ && out.end == MailingResult::End::Done && !mail::SmtpTrace::keepLogs(place_.dataIni)) {
    trace_.reset();
    (void)mail::SmtpTrace::removeLogs(platform, place_.logFolder);
  }
  prepared_ok_ = false;
  return out;
}

MailingResult MailingRun::run(std::vector<MailRecipient> recipients,
                              const std::function<bool(const MailingProgress&)>& progress) {
  if (Status s = prepare(std::move(recipients)); !s.isOk()) {
    MailingResult out;
    out.message = s.message();
    out.recipients = recipients_;
    return out;
  }
  start();
  while (running_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MailingProgress p = poll();
    if (progress && !progress(p)) stop();
  }
  return finish();
}

}  // namespace zev::mailing
