#include "payments/AccountCheckRun.h"

#include <cstdio>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "payments/BankCodeTable.h"
#include "payments/GermanAccountCheck.h"
#include "payments/SepaText.h"

namespace zev::payments {
namespace {

std::string text(const xbase::WorkArea& a, const char* f) { return std::string(trim(a.getText(f).valueOr(""))); }

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

std::string padded(uint64_t n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*llu", width, static_cast<unsigned long long>(n));
  return buf;
}

// Whether the member's membership has ended before today.
bool ended(xbase::WorkArea& mitglied, const std::string& nr, Date today) {
  data::KeptPosition keep(mitglied);
  if (!mitglied.setOrder(1).isOk()) return false;
  auto found = mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(nr)));
  if (!found.isOk() || !*found) return false;
  Date end = mitglied.getDate("ENDEM").valueOr(Date());
  return !end.isEmpty() && end < today;
}

}  // namespace

AccountCheckResult AccountCheckRun::run(AccountCheckTables& t, Date today, const Progress& progress,
                                        const StopRequested& stop) {
  AccountCheckResult r;
  auto fail = [&](Status s) {
    r.error = std::move(s);
    return r;
  };
  // BLZCHECK starts empty.
  if (Status s = t.blzcheck.zap(); !s.isOk()) return fail(s);
  data::KeptPosition keepBank(t.mitgbank);
  if (Status s = t.mitgbank.setOrder(1); !s.isOk()) return fail(s);
  const uint64_t total = t.mitgbank.lastRec().valueOr(0);
  std::string lastRowMember;
  auto addRow = [&](const std::string& nr, const std::string& blz, const std::string& bic, const std::string& ls)
      -> Status {
    ZEV_RETURN_IF_ERROR(t.blzcheck.appendBlank());
    ZEV_RETURN_IF_ERROR(t.blzcheck.putText("MITGNR", nr));
    ZEV_RETURN_IF_ERROR(t.blzcheck.putText("BLZALT", blz));
    ZEV_RETURN_IF_ERROR(t.blzcheck.putText("BIC", bic));
    ZEV_RETURN_IF_ERROR(t.blzcheck.putText("LS", ls));
    ZEV_RETURN_IF_ERROR(t.blzcheck.commit());
    lastRowMember = nr;
    ++r.rows;
    return Status::ok();
  };
  for (Status s = t.mitgbank.goTop(); !t.mitgbank.eof(); s = t.mitgbank.skip(1)) {
    if (!s.isOk()) return fail(s);
    if (stop && stop()) {
      r.stopped = true;
      break;
    }
    ++r.checked;
    if (progress && r.checked % 20 == 0) progress(r.checked, total);
    const std::string nr = text(t.mitgbank, "MITGNR");
    const std::string blz = text(t.mitgbank, "BLZ");
    const std::string rawIban = t.mitgbank.getText("IBANNR").valueOr("");
    if (blz.empty() || !(rawIban.rfind("DE", 0) == 0 || rawIban.rfind("  ", 0) == 0)) continue;
    const std::string rhythm = text(t.mitgbank, "ZAHLRYMS");
    const std::string bic = text(t.mitgbank, "BIC");
    auto bank = BankCodeTable::find(t.zevblz, blz);
    if (!bank.isOk()) return fail(bank.status());
    if (!*bank) {
      bool active = rhythm != "0" && !ended(t.mitglied, nr, today);
      if (Status a = addRow(nr, blz, "", active ? "J" : "N"); !a.isOk()) return fail(a);
    } else {
      if (bic.empty() || bic != std::string(trim((*bank)->bic)) || rawIban.find('*') != std::string::npos) {
        bool blocked = t.mitgbank.getLogical("MNDTSPERRE").valueOr(false);
        if (Status a = addRow(nr, blz, bic, rhythm == "0" || blocked ? "N" : "J"); !a.isOk()) return fail(a);
      }
      const std::string konto = text(t.mitgbank, "KTONR");
      if (!konto.empty() && GermanAccountCheck::check(konto, (*bank)->pruefMethode, blz) ==
                                GermanAccountCheck::Outcome::Invalid)
        r.wrongAccount.push_back(nr + ": " + GermanAccountCheck::invalidMessage(konto, blz, (*bank)->pruefMethode));
    }
    // The holder as the bank gets it.
    std::string holder = replaceUmlautsForCheck(text(t.mitgbank, "KTOINH"));
    if (firstNonSepaChar(holder) != " ") {
      if (lastRowMember != nr)
        if (Status a = addRow(nr, blz, bic, rhythm == "0" ? "N" : "J"); !a.isOk()) return fail(a);
      if (Status a = t.blzcheck.putText("KTOINHOKAY", "X"); !a.isOk()) return fail(a);
      if (Status a = t.blzcheck.commit(); !a.isOk()) return fail(a);
    }
  }
  if (progress) progress(r.checked, total);
  return r;
}

std::string AccountCheckRun::endMessage(const AccountCheckResult& r) {
  std::string out;
  if (!r.error.isOk()) out = "Fehler: " + r.error.message();
  else if (r.stopped) out = "Überprüfung abgebrochen.\r\n" + std::to_string(r.rows) + " ubk. BLZ/BIC gefunden.";
  else if (r.rows == 0) out = "Keine falschen Daten gefunden.";
  else out = padded(r.rows, 4) + " Fehler (ubk. BLZ/BIC) gefunden.";
  if (!r.wrongAccount.empty()) {
    out += "\r\n" + std::to_string(r.wrongAccount.size()) + " Kontonummern mit falscher Prüfziffer:";
    for (const auto& w : r.wrongAccount) out += "\r\n" + w;
  }
  return out;
}

BicUpdateResult AccountCheckRun::updateBics(xbase::WorkArea& mitgbank, xbase::WorkArea& zevblz,
                                            const common::BulkRun& run) {
  BicUpdateResult out;
  data::KeptPosition keep(mitgbank);
  (void)mitgbank.setOrder(1);
  auto directoryBank = [&](const xbase::WorkArea& a) -> Result<std::optional<BankCodeRecord>> {
    std::string blz = text(a, "BLZ");
    if (blz.empty()) return std::optional<BankCodeRecord>();
    return BankCodeTable::find(zevblz, blz);
  };
  auto wanted = [&](const xbase::WorkArea& a) -> Result<bool> {
    auto bank = directoryBank(a);
    if (!bank.isOk()) return bank.status();
    return bank->has_value() && !std::string(trim((*bank)->bic)).empty() &&
           std::string(trim((*bank)->bic)) != text(a, "BIC");
  };
  auto step = [&](xbase::WorkArea& a) -> Result<common::RecordOutcome> {
    auto bank = directoryBank(a);
    if (!bank.isOk()) return bank.status();
    if (!bank->has_value()) return common::RecordOutcome::Skipped;
    ZEV_RETURN_IF_ERROR(a.putText("BIC", std::string(trim((*bank)->bic))));
    ZEV_RETURN_IF_ERROR(a.putText("BANK", std::string(trim((*bank)->name))));
    return common::RecordOutcome::Done;
  };
  out.run = run.run(mitgbank, wanted, step);
  out.changed = out.run.done;
  return out;
}

std::string AccountCheckRun::bicEndMessage(const BicUpdateResult& r) {
  std::string n = padded(r.changed, 5) + " BIC Nummern geändert.";
  std::string out = r.run.stopped ? "Überprüfung abgebrochen.\r\n" + n : n;
  if (!r.run.locked.empty()) out += "\r\nGesperrt, nicht geändert: Mitgl.Nr. " + joined(r.run.locked);
  if (!r.run.error.isOk()) out += "\r\nFehler: " + r.run.error.message();
  return out;
}

}  // namespace zev::payments
