#include "payments/MandateGeneration.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "payments/OldBankData.h"
#include "payments/SepaMandate.h"

namespace zev::payments {
namespace {

// Whether the record's reference would change, and whether its mandate was used.
struct Facts {
  bool ofMandant = false;
  bool changes = false;
  bool used = false;
};

Result<Facts> factsOf(const xbase::WorkArea& a, std::string_view sequence, std::string_view mandant,
                      const std::vector<std::string>& mandants) {
  auto nr = a.getText("MITGNR");
  auto f = a.getText("MNDTFOLGE");
  auto seq = a.getDecimal("SEQTYPE");
  if (!nr) return nr.status();
  if (!f) return f.status();
  if (!seq) return seq.status();
  Facts out;
  out.ofMandant = MandateGeneration::ofMandant(*nr, mandant, mandants);
  out.changes = trim(*f) != trim(sequence);
  out.used = !seq->isZero();
  return out;
}

}  // namespace

std::string MandateGeneration::startQuestion(std::string_view sequence) {
  return "Alle Kontodaten erhalten die Mandatskennung >" + std::string(sequence) + "<\r\nFortfahren?";
}

std::string MandateGeneration::usedQuestion(const MandateSurvey& s) {
  return std::to_string(s.used.size()) + " Mandate wurden schon für Lastschriften verwendet.\r\n"
         "Sollen auch diese die neue Mandatskennung erhalten? Die Änderung wird der Bank\r\n"
         "mit der nächsten Lastschrift gemeldet.";
}

bool MandateGeneration::ofMandant(std::string_view mitgnr, std::string_view mandant,
                                  const std::vector<std::string>& mandants) {
  size_t codes = 0;
  for (const auto& m : mandants)
    if (!trim(m).empty()) ++codes;
  if (codes < 2) return true;
  return common::mandantOf(mitgnr, mandants) == std::string(trim(mandant));
}

Result<MandateSurvey> MandateGeneration::survey(xbase::WorkArea& bank, std::string_view sequence,
                                                std::string_view mandant, const std::vector<std::string>& mandants) {
  ZEV_RETURN_IF_ERROR(SepaMandate::checkSequence(sequence));
  data::KeptPosition before(bank);
  MandateSurvey s;
  ZEV_RETURN_IF_ERROR(bank.setOrder(1));
  ZEV_RETURN_IF_ERROR(bank.goTop());
  while (!bank.eof()) {
    auto f = factsOf(bank, sequence, mandant, mandants);
    if (!f) return f.status();
    if (f->ofMandant) {
      ++s.records;
      if (f->changes) {
        ++s.toChange;
        if (f->used) s.used.push_back(*bank.getText("MITGNR"));
      }
    }
    ZEV_RETURN_IF_ERROR(bank.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return s;
}

MandateGenerationResult MandateGeneration::run(xbase::WorkArea& bank, xbase::WorkArea& bankold,
                                               const MandateGenerationRequest& r, const common::BulkRun& run,
                                               const std::vector<std::string>& mandants) {
  MandateGenerationResult out;
  if (Status s = SepaMandate::checkSequence(r.sequence); !s.isOk()) {
    out.run.error = s;
    return out;
  }
  data::KeptPosition before(bank);
  auto wanted = [&](const xbase::WorkArea& a) -> Result<bool> {
    auto f = factsOf(a, r.sequence, r.mandant, mandants);
    if (!f) return f.status();
    return f->ofMandant && f->changes && (r.includeUsed || !f->used);
  };
  auto step = [&](xbase::WorkArea& a) -> Result<common::RecordOutcome> {
    auto want = wanted(a);  // afresh under the lock
    if (!want) return want.status();
    if (!*want) return common::RecordOutcome::Skipped;
    auto snapshot = BankSnapshot::read(a);
    if (!snapshot) return snapshot.status();
    if (!trim(snapshot->mndtfolge).empty() || snapshot->used()) {
      MandateChange change;
      change.mandate = true;
      auto key = OldBankData::save(bankold, a, *snapshot, r.glid, change, r.today);
      if (!key) {
        out.failed.push_back(snapshot->mitgnr);
        return common::RecordOutcome::Failed;
      }
      ++out.oldDataKept;
    }
    ZEV_RETURN_IF_ERROR(a.putText("MNDTFOLGE", r.sequence));
    ++out.changed;
    return common::RecordOutcome::Done;
  };
  if (Status s = bank.setOrder(1); !s.isOk()) {
    out.run.error = s;
    return out;
  }
  out.run = run.run(bank, wanted, step);
  Status back = before.restore();
  if (out.run.error.isOk() && !back.isOk()) out.run.error = back;
  return out;
}

std::string MandateGeneration::endMessage(const MandateGenerationResult& r) {
  std::string text = std::to_string(r.changed) + " Mandate erzeugt.";
  if (r.oldDataKept > 0) text += "\r\nAlte Bankdaten gespeichert: " + std::to_string(r.oldDataKept) + ".";
  auto list = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& n : v) s += (s.empty() ? "" : ", ") + n;
    return s;
  };
  if (!r.run.locked.empty()) text += "\r\nGesperrt, nicht geändert: Mitgl.Nr. " + list(r.run.locked);
  if (!r.failed.empty()) text += "\r\nAlte Bankdaten nicht gespeichert, nicht geändert: Mitgl.Nr. " + list(r.failed);
  if (!r.run.error.isOk()) text += "\r\nFehler: " + r.run.error.message();
  if (r.run.stopped) text += "\r\nabgebrochen";
  return text;
}

}  // namespace zev::payments
