#include "payments/ContributionAdjustment.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/BookingFunctions.h"
#include "common/DateFunctions.h"
#include "data/KeptPosition.h"
#include "payments/InstalmentRule.h"

namespace zev::payments {
namespace {

std::string classOf(std::string_view c) { return std::string(trimRight(c)); }

// True when the member's journal already holds the run's row (written
// before a break-off that left the member record unchanged).
Result<bool> journalHasRow(xbase::WorkArea& journal, std::string_view mitgnr, const AdjustmentRequest& r) {
  data::KeptPosition before(journal);
  ZEV_RETURN_IF_ERROR(journal.setOrder("IMIJOURN"));
  const std::string key = utf8ToCp850(padRight(trim(mitgnr), 12)) + common::descendingDateKeyText(r.bookingDate);
  auto found = journal.seek(xbase::SeekKey::ofText(key));
  if (!found) return found.status();
  bool has = false;
  for (bool more = *found; more && !journal.eof() && !has;) {
    auto nr = journal.getText("MITGNR");
    auto date = journal.getDate("BUDAT");
    auto kind = journal.getText("BUCHART");
    auto text = journal.getText("BUTEXT");
    auto soll = journal.getMoney("SOLL");
    auto haben = journal.getMoney("HABEN");
    if (!nr || !date || !kind || !text || !soll || !haben) return Status::ioError("JOURNAL nicht lesbar.");
    if (trim(*nr) != trim(mitgnr) || *date != r.bookingDate) break;
    const Money booked = r.amount > Money() ? -*soll : -*haben;
    has = *kind == "01" && trim(*text) == trim(r.text) && booked == r.amount;
    ZEV_RETURN_IF_ERROR(journal.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return has;
}

}  // namespace

std::string ContributionAdjustment::adjustmentMark(const AdjustmentRequest& r) {
  return "BA" + padRight(classOf(r.klasse), 2) + r.bookingDate.toDtos();
}

std::string ContributionAdjustment::listCondition(const AdjustmentRequest& r) {
  return "EXTRA2 = \"" + adjustmentMark(r) + "\"";
}

Status ContributionAdjustment::check(const AdjustmentRequest& r) {
  if (trim(r.klasse).empty()) return Status::invalid("Beitragsklasse fehlt");
  if (r.amount.isZero()) return Status::invalid("Betrag fehlt");
  if (r.bookingDate.isEmpty()) return Status::invalid("Buchungsdatum fehlt");
  if (trim(r.text).empty()) return Status::invalid("Buchungstext fehlt");
  return Status::ok();
}

std::string ContributionAdjustment::startQuestion(const AdjustmentRequest& r) {
  return "Für die Mitglieder mit der Beitragsklasse >" + classOf(r.klasse) + "< werden die Beiträge um\r\n" +
         common::formatAmount(r.amount) + " EUR erhöht. Fortfahren?";
}

Result<bool> ContributionAdjustment::concerns(const xbase::WorkArea& m, const AdjustmentRequest& r) {
  auto cls = m.getText("BEITART");
  if (!cls) return cls.status();
  if (classOf(*cls) != classOf(r.klasse)) return false;
  auto frei = m.getLogical("KZBFREI");
  if (!frei) return frei.status();
  if (*frei) return false;
  if (r.skipLeft) {
    auto endem = m.getDate("ENDEM");
    if (!endem) return endem.status();
    if (!endem->isEmpty() && *endem <= r.bookingDate) return false;
  }
  return true;
}

Result<uint64_t> ContributionAdjustment::alreadyRaised(xbase::WorkArea& m, const AdjustmentRequest& r) {
  data::KeptPosition before(m);
  const std::string mark = adjustmentMark(r);
  ZEV_RETURN_IF_ERROR(m.setOrder(0));
  ZEV_RETURN_IF_ERROR(m.goTop());
  uint64_t n = 0;
  while (!m.eof()) {
    auto extra = m.getText("EXTRA2");
    if (!extra) return extra.status();
    if (*extra == mark) ++n;
    ZEV_RETURN_IF_ERROR(m.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return n;
}

std::string ContributionAdjustment::resumeNotice(uint64_t already, const AdjustmentRequest& r) {
  return std::to_string(already) + " Mitglieder der Klasse >" + classOf(r.klasse) +
         "< wurden mit dieser Anpassung (Buchungsdatum " + r.bookingDate.toGerman() +
         ") bereits erhöht und werden übersprungen.";
}

AdjustmentResult ContributionAdjustment::run(DuesTables& t, const AdjustmentRequest& r, const common::BulkRun& run,
                                             Ui& ui, const common::AppFacts& facts) {
  AdjustmentResult out;
  xbase::WorkArea& m = t.mitglied;
  data::KeptPosition before(m);
  const std::string mark = adjustmentMark(r);
  if (Status s = m.setOrder(0); !s.isOk()) {
    out.run.error = s;
    return out;
  }
  auto wanted = [&](const xbase::WorkArea& a) { return concerns(a, r); };
  auto step = [&](xbase::WorkArea& a) -> Result<common::RecordOutcome> {
    auto belongs = concerns(a, r);  // read afresh under the lock
    if (!belongs) return belongs.status();
    if (!*belongs) return common::RecordOutcome::Skipped;
    auto extra = a.getText("EXTRA2");
    auto nr = a.getText("MITGNR");
    if (!extra) return extra.status();
    if (!nr) return nr.status();
    if (*extra == mark) {
      ++out.alreadyRaised;
      return common::RecordOutcome::Skipped;
    }
    auto booked = journalHasRow(t.journal, *nr, r);
    if (!booked) return booked.status();
    if (*booked) {
      ++out.journalKept;
    } else {
      auto row = common::bookToJournal(ui, facts, t.journal, *nr, common::buchart::kBeitrag, r.amount, r.bookingDate, r.text);
      if (!row) {
        out.journalFailed.push_back(*nr);
        return common::RecordOutcome::Failed;
      }
    }
    auto obtrg = a.getMoney("OBTRG");
    auto btrg = a.getMoney("BTRG");
    if (!obtrg) return obtrg.status();
    if (!btrg) return btrg.status();
    ZEV_RETURN_IF_ERROR(a.putMoney("OBTRG", *obtrg + r.amount));
    ZEV_RETURN_IF_ERROR(a.putMoney("BTRG", *btrg + r.amount));
    ZEV_RETURN_IF_ERROR(InstalmentRule::recompute(a, t.mitgbank, t.rechtsch));
    ZEV_RETURN_IF_ERROR(a.putText("EXTRA2", mark));
    ++out.raised;
    return common::RecordOutcome::Done;
  };
  out.run = run.run(m, wanted, step);
  Status back = before.restore();
  if (out.run.error.isOk() && !back.isOk()) out.run.error = back;
  return out;
}

std::string ContributionAdjustment::endMessage(const AdjustmentResult& res, const AdjustmentRequest& r) {
  std::string text = "Beitragsänderung für >" + std::to_string(res.raised) + "< Mitglieder durchgeführt.";
  if (res.alreadyRaised > 0)
    text += "\r\n" + std::to_string(res.alreadyRaised) + " Mitglieder waren bereits angepasst und wurden übersprungen.";
  auto list = [](const std::vector<std::string>& numbers) {
    std::string s;
    for (const auto& n : numbers) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  if (!res.run.locked.empty())
    text += "\r\nAn einem anderen Arbeitsplatz gesperrt, nicht angepasst: Mitgl.Nr. " + list(res.run.locked);
  if (!res.journalFailed.empty())
    text += "\r\nJournal nicht fortgeschrieben, nicht angepasst: Mitgl.Nr. " + list(res.journalFailed);
  if (!res.run.error.isOk()) text += "\r\nFehler: " + res.run.error.message();
  if (res.run.complete() && res.run.locked.empty() && res.journalFailed.empty()) {
    text += "\r\ns. im Detail Liste mit " + listCondition(r);
  } else {
    text += "\r\nMit denselben Angaben erneut starten, um die übrigen Mitglieder anzupassen;"
            "\r\nbereits angepasste Mitglieder werden nicht noch einmal erhöht.";
  }
  return text;
}

}  // namespace zev::payments
