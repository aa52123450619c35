#include "letters/mailing/RecipientStore.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "xbase/Environment.h"

namespace zev::mailing {
namespace {

std::string field(const xbase::WorkArea& a, std::string_view name) {
  auto r = a.getText(name);
  return r.isOk() ? std::string(trim(*r)) : std::string();
}

bool sameSender(const xbase::WorkArea& a, std::string_view sender) {
  return toLowerAscii(field(a, "ABSENDER")) == toLowerAscii(std::string(trim(sender)));
}

}  // namespace

xbase::WorkArea& RecipientStore::area() { return *table_.area(); }

Result<std::vector<MailRecipient>> RecipientStore::load(std::string_view sender) {
  std::vector<MailRecipient> out;
  xbase::WorkArea& a = area();
  // Natural order: the rows as the list was stored.
  ZEV_RETURN_IF_ERROR(a.setOrder(""));
  Status s = a.goTop();
  for (; s.isOk() && !a.eof(); s = a.skip()) {
    if (a.isDeleted() || !sameSender(a, sender)) continue;
    MailRecipient r{field(a, "EMPFAENGER"), field(a, "MITGNR"), field(a, "EMPFSTATUS"), a.recNo()};
    if (r.status.empty()) r.status = kStatusNotOk;
    out.push_back(std::move(r));
  }
  ZEV_RETURN_IF_ERROR(s);
  return out;
}

Status RecipientStore::replace(std::string_view sender, std::vector<MailRecipient>& recipients) {
  xbase::WorkArea& a = area();
  ZEV_RETURN_IF_ERROR(a.setOrder(""));
  std::vector<uint32_t> old;
  Status s = a.goTop();
  for (; s.isOk() && !a.eof(); s = a.skip())
    if (!a.isDeleted() && sameSender(a, sender)) old.push_back(a.recNo());
  ZEV_RETURN_IF_ERROR(s);
  for (uint32_t rec : old) {
    ZEV_RETURN_IF_ERROR(a.goTo(rec));
    if (!table_.deleteCurrent("MAILEMPF")) return Status::locked("MAILEMPF-Datensatz bereits gesperrt. ");
  }
  for (MailRecipient& r : recipients) {
    bool ok = table_.appendRecord([&](xbase::WorkArea& row) -> Status {
      ZEV_RETURN_IF_ERROR(row.putText("ABSENDER", trim(sender)));
      ZEV_RETURN_IF_ERROR(row.putText("EMPFAENGER", r.address));
      ZEV_RETURN_IF_ERROR(row.putText("MITGNR", r.mitgnr));
      return row.putText("EMPFSTATUS", r.status);
    });
    if (!ok) return Status::ioError("Kann Datensatz nicht an MAILEMPF.DBF anhängen.");
    r.recNo = a.recNo();
  }
  return Status::ok();
}

Status RecipientStore::pack(data::DataSession& session, const std::filesystem::path& dataDir) {
  xbase::Environment& env = session.env();
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto opened = env.open(dataDir / "MAILEMPF.DBF", exclusive);
  if (!opened) {
    if (opened.status().code() == StatusCode::ShareConflict || opened.status().code() == StatusCode::Locked)
      return Status::shareConflict(
          "Datenbank ist von einem anderen Anwender/Dialog gesperrt.\r\nBitte später noch einmal versuchen.");
    return opened.status();
  }
  xbase::WorkArea* a = *opened;
  Status s = a->pack();
  Status c = env.close(a);
  return s.isOk() ? c : s;
}

Status RecipientStore::setStatus(std::string_view sender, const MailRecipient& recipient) {
  xbase::WorkArea& a = area();
  if (recipient.recNo == 0) return Status::notFound("MAILEMPF");
  ZEV_RETURN_IF_ERROR(a.goTo(recipient.recNo));
  if (a.eof() || a.isDeleted() || !sameSender(a, sender) || field(a, "EMPFAENGER") != recipient.address)
    return Status::notFound("MAILEMPF");
  ZEV_RETURN_IF_ERROR(a.lockRecord(recipient.recNo, true));
  Status s = a.putText("EMPFSTATUS", recipient.status);
  if (s.isOk()) s = a.commit();
  else (void)a.revert();
  Status u = a.unlockRecord(recipient.recNo);
  return s.isOk() ? u : s;
}

}  // namespace zev::mailing
