#include "payments/BankDataCheck.h"

#include <cstdio>

#include "base/StringUtil.h"
#include "payments/Iban.h"
#include "payments/SepaText.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

// The code point of the first UTF-8 character of `c`.
uint32_t codePoint(const std::string& c) {
  if (c.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(c.data());
  if (p[0] < 0x80 || c.size() < 2) return p[0];
  if ((p[0] & 0xE0) == 0xC0) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if ((p[0] & 0xF0) == 0xE0 && c.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  if (c.size() >= 4) return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  return p[0];
}

bool digitsOnly(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

BankDataCheck stop(BankDataCheck::Field f, std::string message, const BankEntry& e) {
  BankDataCheck c;
  c.kind = BankDataCheck::Kind::Stop;
  c.field = f;
  c.message = std::move(message);
  c.entry = e;
  return c;
}

}  // namespace

std::string BankDataCheck::forbiddenChar(const std::string& c) {
  char code[16];
  std::snprintf(code, sizeof code, "%03u", codePoint(c));
  return "Unerlaubtes Zeichen >" + c + " (" + code + ")<";
}

std::string BankDataCheck::unknownBank(const std::string& blz) { return "BLZ >" + blz + "< nicht bekannt."; }

BankDataCheck BankDataCheck::run(BankEntry e, const BankDataContext& ctx) {
  using F = Field;
  BankDataCheck out;
  e.ktoinh = trimmed(e.ktoinh);
  e.blz = trimmed(e.blz);
  e.ktonr = trimmed(e.ktonr);
  e.iban = trimmed(e.iban);
  e.bic = trimmed(e.bic);
  e.bank = trimmed(e.bank);
  e.zahlryms = trimmed(e.zahlryms);

  // 1, 2: the holder, replaced and in the SEPA character set.
  if (e.ktoinh.empty()) return stop(F::Holder, kHolderMissing, e);
  e.ktoinh = replaceUmlauts(e.ktoinh);
  if (std::string c = firstNonSepaChar(e.ktoinh); c != " ") return stop(F::Holder, forbiddenChar(c), e);

  if (!e.foreign && !e.gesperrt) {
    // A typed IBAN is checked before it is formed anew: a wrong digit must
    // not turn into a valid IBAN of another account.
    if (!e.iban.empty()) {
      TypedIban typed = checkTypedIban(e.iban, e.blz, e.ktonr);
      if (typed.kind == TypedIban::Kind::Refused) return stop(F::Iban, typed.message, e);
      if (compactIban(e.iban).substr(0, 2) != "DE") return stop(F::Iban, kIbanChar, e);
      bool formedMissing = typed.formed.empty();
      if (typed.kind == TypedIban::Kind::Differs || formedMissing) {
        if (typed.kind == TypedIban::Kind::Differs && !ctx.typedIbanAccepted) {
          BankDataCheck ask;
          ask.kind = Kind::AskTypedIban;
          ask.field = F::Iban;
          ask.message = typed.message;
          ask.entry = e;
          return ask;
        }
        // Bank code and account come from the typed IBAN.
        auto parts = splitGermanIban(e.iban);
        if (!parts.isOk()) return stop(F::Iban, parts.status().message(), e);
        if (typed.kind == TypedIban::Kind::Differs || e.blz.empty()) e.blz = parts->blz;
        if (typed.kind == TypedIban::Kind::Differs || e.ktonr.empty()) e.ktonr = parts->konto;
      }
    }
    // 3: account number, IBAN formed anew, bank code in the directory.
    std::string konto = e.ktonr;
    while (konto.size() > 1 && konto.front() == '0') konto.erase(konto.begin());
    if (!digitsOnly(konto) || konto == "0" || konto.size() > 10) return stop(F::Account, kKontoFehlerhaft, e);
    e.ktonr = std::string(12 - konto.size(), '0') + konto;
    if (e.blz.size() != 8 || !digitsOnly(e.blz) || e.blz == "00000000") return stop(F::BankCode, kBlzFehlerhaft, e);
    auto formed = groupedIbanOf(e.ktonr, e.blz);
    if (!formed.isOk()) return stop(F::Account, formed.status().message(), e);
    if (ctx.editMode && compactIban(*formed) != compactIban(ctx.storedIban)) out.notice = kIbanChanged;
    e.iban = *formed;
    std::optional<BankCodeRecord> bank = ctx.findBank ? ctx.findBank(e.blz) : std::nullopt;
    if (!bank) return stop(F::BankCode, unknownBank(e.blz), e);
    if (e.bank.empty()) e.bank = trimmed(bank->name);
    if (e.bic.empty()) e.bic = trimmed(bank->bic);
  } else if (e.foreign) {
    // A foreign IBAN: its country's length and check digits.
    if (Status s = checkIban(e.iban); !s.isOk()) return stop(F::Iban, s.message(), e);
    if (compactIban(e.iban).substr(0, 2) == "DE") return stop(F::Iban, kIbanChar, e);
    e.iban = groupIban(e.iban);
    e.ktonr.clear();
    e.blz.clear();
  }

  // 4: rhythm.
  if (e.zahlryms.empty()) return stop(F::Rhythm, kRhythmMissing, e);
  if (e.zahlryms.size() != 1 || std::string_view("0124").find(e.zahlryms[0]) == std::string_view::npos)
    return stop(F::Rhythm, kRhythmWrong, e);
  // 5: mandate date.
  if (!e.mandatdat.isEmpty() && ctx.today < e.mandatdat) return stop(F::MandateDate, kPredated, e);
  // 6: BIC.
  if (e.bic.empty()) return stop(F::Bic, kBicMissing, e);
  // 7: a German IBAN: digits behind the country.
  if (!e.foreign && !e.iban.empty()) {
    if (e.iban.size() > 27) e.iban.resize(27);
    for (size_t i = 2; i < e.iban.size(); ++i)
      if (e.iban[i] != ' ' && (e.iban[i] < '0' || e.iban[i] > '9')) return stop(F::Iban, kIbanChar, e);
  }
  out.kind = Kind::Ok;
  out.entry = e;
  return out;
}

}  // namespace zev::payments
