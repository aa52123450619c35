#include "payments/debit/DebitRun.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "payments/MandateLapse.h"
#include "payments/SepaText.h"
#include "payments/debit/DebitRecords.h"
#include "payments/sepa/RemittanceText.h"
#include "xbase/IndexBatch.h"

namespace zev::payments::debit {
namespace {

constexpr int kRowsPerIndexBatch = 500;

bool endsWithXml(const std::filesystem::path& p) {
  std::string e = p.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e == ".xml";
}

// Deletes the rows of mandant + slot (for NONZAHL also the rows without slot).
Status deleteSlotRows(xbase::WorkArea& area, const std::string& mandant, const std::string& slot, bool alsoEmptySlot) {
  ZEV_RETURN_IF_ERROR(area.setOrder(0));
  for (Status s = area.goTop(); ; s = area.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (area.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(area, "MDT"));
    ZEV_ASSIGN_OR_RETURN(std::string fach, field(area, "LSFACH"));
    if (mdt != mandant || !(fach == slot || (alsoEmptySlot && fach.empty()))) continue;
    ZEV_RETURN_IF_ERROR(area.lockCurrent(true));
    ZEV_RETURN_IF_ERROR(area.deleteRecord());
    ZEV_RETURN_IF_ERROR(area.flush());
  }
  return area.commit();
}

// The first character of the holder that has no spelling in the SEPA set
// ("" when none): accented Latin letters are written without their accent
// ("Zoë" as "Zoe"), so only a character that would become a blank (a
// Cyrillic or Greek letter, a symbol) keeps the file from being written.
std::string untranslatable(const std::string& holder) {
  for (size_t i = 0; i < holder.size();) {
    size_t n = 1;
    const auto c = static_cast<unsigned char>(holder[i]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    const std::string ch = holder.substr(i, n);
    i += n;
    if (ch != " " && trim(toSepaText(ch)).empty()) return ch;
  }
  return {};
}

// The account checks of a German account and the holder; "" when fine.
std::vector<std::string> accountProblems(const std::string& nr, const std::string& holder, const std::string& iban,
                                         const std::string& ktonr, const std::string& blz) {
  std::vector<std::string> out;
  const std::string bad = untranslatable(holder);
  if (!bad.empty()) out.push_back("Unerlaubtes Zeichen >" + bad + "< für Kontoinhaber, Mitgl.Nr. " + nr);
  if (iban.rfind("DE", 0) == 0) {
    auto zero = [](const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == ' '; }); };
    if (!ktonr.empty() && zero(ktonr)) out.push_back("Fehlerhafte Kontonummer, Mitgl.Nr.: " + nr);
    if (!blz.empty() && zero(blz)) out.push_back("Fehlerhafte BLZ, Mitgl.Nr.: " + nr);
  }
  return out;
}

}  // namespace

std::string sepaMasterKey(const DebitRunRequest& request) {
  return std::string(request.settings.comfortLetterOnly ? "03" : "01") + (request.mandant.empty() ? " " : request.mandant);
}

Status checkDebitRequest(Platform& platform, const DebitRunRequest& r) {
  if (trim(r.slot).empty()) return Status::invalid("Bitte Lastschriftenfach eingeben !");
  if (r.slot == "F" || r.slot == "f") return Status::invalid("LS-Fach F nicht erlaubt.");
  if (r.settings.year < r.today.year() - 1) return Status::invalid("Erlaubt ist maximal das Vorjahr!");
  if (r.settings.quarter < 1 || r.settings.quarter > 4) return Status::invalid("Falsche Quartalsnummer !");
  for (const std::string* line : {&r.settings.extraLine1, &r.settings.extraLine2}) {
    const std::string bad = firstNonSepaChar(replaceUmlauts(*line));
    if (bad != " ") return Status::invalid("Unerlaubtes Zeichen >" + bad + "<");
  }
  if (!r.fileName.empty() && endsWithXml(r.fileName)) {
    const auto folder = r.fileName.parent_path();
    if (!folder.empty() && !platform.exists(folder))
      return Status::notFound("Ordner >" + folder.string() + "< nicht verfügbar.");
  }
  return Status::ok();
}

Result<DebitRunResult> createDebitRun(Platform& platform, DebitTables& t, const DebitRunRequest& r,
                                      const common::BulkRun& bulk) {
  ZEV_RETURN_IF_ERROR(checkDebitRequest(platform, r));
  const std::string slot(trim(r.slot));
  if (Status s = t.lscontrl.lockFile(); !s.isOk()) {
    return Status::locked("Kann >LSCONTRL.DBF< nicht exclusiv öffnen.\nEin anderer Benutzer muss den LS-Dialog schließen!");
  }
  struct Release {
    xbase::WorkArea& a;
    ~Release() { (void)a.unlockAll(); }
  } release{t.lscontrl};

  // The members' last debits, read before the slot's booked rows go.
  std::map<std::string, PreviousDebit> lastDebits;
  if (r.preNotification) {
    ZEV_ASSIGN_OR_RETURN(lastDebits, PreNotification::previousDebits(t.lscontrl, r.mandant));
  }

  if (r.testRun) {
    // A test run never takes the place of debits that went to the bank and
    // are not booked yet.
    ZEV_ASSIGN_OR_RETURN(std::vector<SlotRow> rows, readSlotRows(t.lscontrl, r.mandant, slot));
    for (const SlotRow& row : rows)
      if (row.written && row.stage == "L")
        return Status::invalid("Im Fach >" + slot + "< liegen Lastschriften, die in eine SEPA-Datei geschrieben, "
                               "aber noch nicht gebucht sind. Für den Probelauf bitte ein anderes Fach wählen.");
  } else {
    Status s = deleteSlotRows(t.nonzahl, r.mandant, slot, true);
    (void)t.nonzahl.unlockAll();
    ZEV_RETURN_IF_ERROR(s);
  }
  ZEV_RETURN_IF_ERROR(deleteSlotRows(t.lscontrl, r.mandant, slot, false));

  DebitRunResult result;
  std::set<std::string> single(r.singleMembers.begin(), r.singleMembers.end());
  std::string previous;
  int batched = 0;
  ZEV_RETURN_IF_ERROR(t.mitgbank.setOrder("IMIMITGB"));

  auto wanted = [&](const xbase::WorkArea& bank) -> Result<bool> {
    ZEV_ASSIGN_OR_RETURN(std::string nr, field(bank, "MITGNR"));
    if (!single.empty() && !single.count(nr)) return false;
    if (!r.mandant.empty() && nr.substr(0, 1) != r.mandant) return false;
    return true;
  };
  auto step = [&](xbase::WorkArea& bank) -> Result<common::RecordOutcome> {
    ZEV_ASSIGN_OR_RETURN(std::string nr, field(bank, "MITGNR"));
    if (nr == previous) {
      result.doubleMember = nr;
      result.faulty = true;
      return common::RecordOutcome::Stop;
    }
    previous = nr;
    ZEV_ASSIGN_OR_RETURN(bool found, seekMember(t.mitglied, "IMITGNR", nr));
    if (!found) return common::RecordOutcome::Skipped;
    if (r.selection) {
      ZEV_ASSIGN_OR_RETURN(bool selected, r.selection(t.mitglied));
      if (!selected) return common::RecordOutcome::Skipped;
    }
    ZEV_ASSIGN_OR_RETURN(DebitMember m, readDebitMember(t.mitglied, bank, t.rechtsch));
    DebitAmounts a = computeDebit(m, r.settings);
    if (!a.debited()) {
      if (a.skip == SkipReason::BelowMinimum && !r.testRun) {
        CreditOffset c = offsetPriorYearCredit(m.open, a.dues);
        if (c.changed) ZEV_RETURN_IF_ERROR(writeCreditOffset(t.mitglied, c.open));
      }
      return common::RecordOutcome::Skipped;
    }
    ZEV_ASSIGN_OR_RETURN(BankAccount acc, readBankAccount(bank));
    // Mandates unused for 36 months are left out.
    ZEV_ASSIGN_OR_RETURN(bool lapsed, MandateLapse::isLapsed(t.journal, nr, acc.signature, r.today));
    if (lapsed) {
      result.lapsedMandates.push_back(nr);
      return common::RecordOutcome::Skipped;
    }
    if (a.isRate) a.periodEnd = r.today;
    const std::string holder = replaceUmlauts(acc.holder);
    for (std::string& p : accountProblems(nr, holder, acc.iban, acc.ktonr, acc.blz)) {
      result.problems.push_back(std::move(p));
      result.faulty = true;
    }
    ControlRow row;
    row.mandant = r.mandant;
    row.slot = slot;
    row.memberNumber = nr;
    row.account = acc;
    row.account.holder = toSepaText(holder);
    row.amounts = a;
    row.remittance = sepa::joinRemittanceLines(remittanceLines(m, a, r.settings));
    row.clerk = r.clerk;
    row.created = r.today;
    ZEV_RETURN_IF_ERROR(appendControlRow(t.lscontrl, row));
    if (++batched == kRowsPerIndexBatch) {
      batched = 0;
      ZEV_RETURN_IF_ERROR(xbase::IndexBatch::end(t.lscontrl));
      ZEV_RETURN_IF_ERROR(xbase::IndexBatch::begin(t.lscontrl));
    }
    if (!r.testRun) ZEV_RETURN_IF_ERROR(bank.putText("KZLS", "L"));
    if (r.preNotification) {
      auto p = lastDebits.find(nr);
      std::string why = PreNotification::reason(p == lastDebits.end() ? nullptr : &p->second, a.total(), acc.iban,
                                                acc.mandateSequence, acc.signature);
      if (!why.empty()) result.toNotify.push_back({nr, std::move(why), a.total()});
    }
    ++result.debits;
    result.total += a.total();
    return common::RecordOutcome::Done;
  };
  // The control rows' keys are written a few hundred rows at a time; also
  // after an error, as the rows appended so far stay in the table.
  ZEV_RETURN_IF_ERROR(xbase::IndexBatch::begin(t.lscontrl));
  common::BulkRunReport report = bulk.run(t.mitgbank, wanted, step);
  if (Status s = xbase::IndexBatch::end(t.lscontrl); report.error.isOk() && !s.isOk()) report.error = s;
  if (!report.error.isOk()) return report.error;
  ZEV_RETURN_IF_ERROR(t.lscontrl.commit());
  if (!report.locked.empty()) {
    result.stopped = true;
    result.problems.push_back("MitgBank-Datensatz bereits gesperrt, Mitgl.Nr. " + report.locked.front());
  }
  if (report.stopped && result.doubleMember.empty()) result.stopped = true;
  const std::string quarter = std::to_string(r.settings.quarter) + "/" + std::to_string(r.settings.year);

  if (!result.doubleMember.empty()) {
    result.message = "Doppelte Kontodaten für Mitgl.Nr. >" + result.doubleMember + "< gefunden !";
  } else if (result.stopped) {
    result.message = "LS-Lauf abgebrochen!";
  } else if (result.faulty) {
    result.message = "LS-Datei kann nicht erstellt werden, da Fehler in Kontodaten!";
  } else if (result.debits == 0) {
    result.message = "Keine Lastschriften für Fach " + slot + " gefunden.";
  } else if (!endsWithXml(r.fileName)) {
    result.message = "Datei für Lastschriften wurde nicht erstellt!";
  } else {
    auto files = writeSlotFiles(platform, t, r, &result.runningNumber);
    if (!files) {
      result.message = files.status().message();
      if (result.message.find("Datei für Lastschriften wurde nicht erstellt!") == std::string::npos)
        result.message += "\nDatei für Lastschriften wurde nicht erstellt!";
    } else {
      result.files = *files;
      result.filesWritten = true;
      result.message = std::to_string(result.debits) + " Lastschriften zum Quartal " + quarter + " erstellt!";
      if (!r.testRun) ZEV_RETURN_IF_ERROR(rememberLastRun(t.zevstam2, r.mandant, r.settings, slot, r.today));
    }
  }
  if (r.preNotification)
    result.message += "\nVorabankündigung nötig: " + std::to_string(result.toNotify.size()) + " von " +
                      std::to_string(result.debits) + " Lastschriften (erste, geänderter Betrag oder Mandat).";
  if (!result.lapsedMandates.empty())
    result.message += "\n" + std::to_string(result.lapsedMandates.size()) +
                      " Mitglieder ohne Lastschrift: Mandat erloschen (36 Monate ohne Lastschrift).";
  if (r.testRun) result.message += "\nProbelauf: die Lastschriften können nicht gebucht werden.";
  return result;
}

Result<sepa::WrittenDebitFiles> writeSlotFiles(Platform& platform, DebitTables& t, const DebitRunRequest& r,
                                               int* runningNumber) {
  const std::string slot(trim(r.slot));
  ZEV_ASSIGN_OR_RETURN(std::vector<SlotRow> rows, readSlotRows(t.lscontrl, r.mandant, slot));
  if (rows.empty()) return Status::notFound("Keine Lastschriften für Fach " + slot + " gefunden.");
  std::vector<sepa::DebitOrder> orders;
  orders.reserve(rows.size());
  ZEV_RETURN_IF_ERROR(t.mitgbank.setOrder("IMIMITGB"));
  for (SlotRow& row : rows) {
    ZEV_ASSIGN_OR_RETURN(sepa::DebitOrder order, debitOrderOf(row, t.mitgbank, t.bankold));
    orders.push_back(std::move(order));
  }

  // The SEPA master row and the running number, stored before writing.
  ZEV_ASSIGN_OR_RETURN(SepaMaster master, readSepaMaster(t.zevsepa, sepaMasterKey(r)));
  sepa::DebitFileRequest q;
  q.writer = sepa::DebitWriter::Dues;
  q.version = r.version;
  q.layout = r.layout;
  q.splitSize = r.splitSize;
  q.fileName = r.fileName;
  q.creditor = master.creditor;
  q.clerkCode = r.clerk;
  q.slot = slot;
  q.collectionDate = r.dueDate;
  q.createdUtc = r.createdUtc;
  q.today = r.today;
  const int needed = sepa::runningNumbersNeeded(orders, r.layout);
  if (r.testRun) {
    q.firstRunningNumber = std::max(master.runningNumber, 1);
  } else {
    ZEV_ASSIGN_OR_RETURN(int first, reserveRunningNumbers(t.zevsepa, sepaMasterKey(r), needed));
    q.firstRunningNumber = first;
  }
  if (runningNumber) *runningNumber = q.firstRunningNumber;
  ZEV_ASSIGN_OR_RETURN(sepa::DebitFilePlan plan, sepa::planDebitFiles(q, orders));
  ZEV_ASSIGN_OR_RETURN(sepa::WrittenDebitFiles written, sepa::writeDebitFiles(platform, plan));
  if (!r.testRun) ZEV_RETURN_IF_ERROR(markRowsWritten(t.lscontrl, rows));
  return written;
}

}  // namespace zev::payments::debit
