#include "payments/booking/StatementImport.h"

#include <array>
#include <cstdio>
#include <set>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "payments/booking/PaymentMatcher.h"

namespace zev::payments::booking {
namespace {

using statements::Direction;
using statements::Statement;
using statements::StatementEntry;

// The statement's text pieces of at most `width` characters (UTF-8 aware),
// for the four remittance columns.
std::vector<std::string> pieces(const std::string& text, size_t width) {
  std::vector<std::string> out;
  std::string current;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool start = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (start && chars == width) {
      out.push_back(current);
      current.clear();
      chars = 0;
    }
    if (start) ++chars;
    current += text[i];
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

char kindOf(const StatementEntry& e) {
  if (e.direction == Direction::Debit) return e.returned ? 'R' : (e.reversal ? 'T' : 'S');
  return (e.returned || e.reversal) ? 'T' : 'G';
}

Result<std::set<std::string>> knownStatements(xbase::WorkArea& ktoausz) {
  std::set<std::string> keys;
  ZEV_RETURN_IF_ERROR(ktoausz.setOrder(0));
  for (Status s = ktoausz.goTop();; s = ktoausz.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (ktoausz.eof()) break;
    if (ktoausz.isDeleted()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string key, ktoausz.getText("KENNUNG"));
    keys.insert(std::string(trim(key)));
  }
  return keys;
}

std::string accountText(const Statement& s) {
  return s.account.iban.empty() ? s.account.text() : s.account.iban;
}

}  // namespace

bool isImportedTransactionCode(const std::string& code) {
  static const std::set<std::string> codes = {"051", "052", "056", "067", "068", "069", "070", "092",
                                              "097", "152", "156", "166", "168", "169", "206"};
  return codes.count(code) > 0;
}

std::string fingerprint(const std::string& key) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

StatementRow rowOf(const Statement& s, const StatementEntry& e, const std::string& route) {
  StatementRow r;
  r.payer = e.counterpartyName;
  r.payerKey = common::nameSearchKey(e.counterpartyName);
  r.bookingText = e.bookingText;
  const std::string purpose = e.purpose.empty() ? e.remittanceText : e.purpose;
  auto parts = pieces(purpose, 27);
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) r.purpose[i] = parts[i];
  r.bankCode = s.account.bankCode.empty() ? s.account.bic : s.account.bankCode;
  r.accountNumber = s.account.accountNumber;
  r.statementNumber = s.statementNumber;
  r.valueDate = e.valueDate;
  r.bookingDate = e.bookingDate.isEmpty() ? e.valueDate : e.bookingDate;
  r.amount = e.amount;
  r.transactionCode = e.transactionCode;
  r.route = route;
  r.source = s.source;
  r.credit = e.direction == Direction::Credit;
  r.kind = kindOf(e);
  r.iban = compactIban(e.counterpartyAccount.iban);
  r.bic = e.counterpartyAccount.bic;
  r.endToEndId = e.endToEndId;
  r.mandateReference = e.mandateReference;
  r.returnReason = e.returnReason;
  r.entryKey = fingerprint(e.key);
  r.remittance = e.remittanceText.empty() ? e.purpose : e.remittanceText;
  return r;
}

std::string memberOfReturnedDebit(const StatementEntry& e, const MemberIndex& members) {
  const std::string mandate(trim(e.mandateReference));
  if (size_t slash = mandate.find('/'); slash != std::string::npos && slash > 0) {
    const std::string nr = mandate.substr(0, slash);
    if (members.byNumber(nr)) return nr;
  }
  if (size_t at = e.endToEndId.find("MNR."); at != std::string::npos) {
    const std::string nr(trim(e.endToEndId.substr(at + 4)));
    if (members.byNumber(nr)) return nr;
  }
  auto byAccount = members.byAccount(e.counterpartyAccount.iban);
  return byAccount.size() == 1 ? byAccount[0] : "";
}

Status removeBookedRows(xbase::WorkArea& mt940) {
  ZEV_RETURN_IF_ERROR(mt940.setOrder(0));
  bool removed = false;
  for (Status s = mt940.goTop();; s = mt940.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (mt940.eof()) break;
    if (mt940.isDeleted()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string state, mt940.getText("GEBUCHT"));
    if (trim(state) != "J") continue;
    const uint32_t rec = mt940.recNo();
    ZEV_RETURN_IF_ERROR(mt940.lockCurrent(true));
    ZEV_RETURN_IF_ERROR(mt940.deleteRecord());
    ZEV_RETURN_IF_ERROR(mt940.commit());
    ZEV_RETURN_IF_ERROR(mt940.unlockRecord(rec));
    removed = true;
  }
  if (removed && mt940.isExclusive()) ZEV_RETURN_IF_ERROR(mt940.pack());
  return Status::ok();
}

Result<ImportResult> importStatements(StatementTables& t, const statements::StatementFile& file,
                                      const MemberIndex& members, const PayerAccounts& payers,
                                      const PaymentRoutes& routes, const ImportRequest& request) {
  ImportResult result;
  ZEV_ASSIGN_OR_RETURN(std::set<std::string> known, knownStatements(t.ktoausz));
  PaymentMatcher matcher(members, payers, request.expected, request.memberPicture);
  const int total = static_cast<int>(file.entryCount());
  int done = 0;

  for (const Statement& s : file.statements) {
    if (request.stopRequested && request.stopRequested()) {
      result.stopped = true;
      break;
    }
    const std::string key = fingerprint(s.key());
    if (known.count(key)) {
      ++result.alreadyImported;
      result.notes.push_back("Kontoauszug " + s.statementNumber + " (Konto " + accountText(s) + ", " + s.source +
                             ") wurde bereits importiert und wird übergangen.");
      done += static_cast<int>(s.entries.size());
      continue;
    }
    const std::string route = routes.routeOf(s.account);
    if (route.empty()) {
      const bool stop = request.stopOnUnknownAccount && request.stopOnUnknownAccount(accountText(s));
      result.notes.push_back("KontoNr. >" + accountText(s) + "< unbekannt, Kontoauszug " + s.statementNumber +
                             (stop ? " nicht importiert, Import abgebrochen." : " übergangen."));
      if (stop) {
        result.stopped = true;
        break;
      }
      done += static_cast<int>(s.entries.size());
      continue;
    }

    // The statement's rows: all written, or none.
    std::vector<uint32_t> written;
    int statementMatched = 0, statementLeftOut = 0;
    Status st = [&]() -> Status {
      for (const StatementEntry& e : s.entries) {
        if (request.progress) request.progress(++done, total);
        if (!e.booked) {
          ++statementLeftOut;
          continue;
        }
        if (!e.transactionCode.empty() && !isImportedTransactionCode(e.transactionCode) &&
            !statements::isReturnTransactionCode(e.transactionCode) && !e.returned) {
          ++statementLeftOut;
          continue;
        }
        StatementRow row = rowOf(s, e, route);
        std::string nr;
        if (row.kind == 'G') {
          ZEV_ASSIGN_OR_RETURN(PaymentMatch m, matcher.match(e));
          if (m.matched()) {
            nr = m.memberNumber;
            row.rule = m.rule;
            ++statementMatched;
          }
          if (m.expected) {
            row.expected = true;
            if (m.expected->isBooked()) row.state = "B";
          }
        } else if (row.kind == 'R') {
          nr = memberOfReturnedDebit(e, members);
        }
        if (!nr.empty()) {
          row.memberNumber = nr;
          if (const MemberInfo* mi = members.byNumber(nr)) {
            row.name = mi->name;
            row.firstName = mi->firstName;
            row.directDebit = mi->directDebit;
          }
        }
        ZEV_RETURN_IF_ERROR(members.lookupStatus());
        // Each row is written when the next one is appended; the statement's
        // rows go to disk together (one flush instead of one per row).
        ZEV_RETURN_IF_ERROR(t.mt940.appendBlank(true));
        written.push_back(t.mt940.recNo());
        ZEV_RETURN_IF_ERROR(row.write(t.mt940));
      }
      if (!written.empty()) ZEV_RETURN_IF_ERROR(t.mt940.commit());
      xbase::WorkArea& k = t.ktoausz;
      ZEV_RETURN_IF_ERROR(k.appendBlank(true));
      const uint32_t rec = k.recNo();
      ZEV_RETURN_IF_ERROR(k.putText("KENNUNG", key));
      ZEV_RETURN_IF_ERROR(k.putText("FORMAT", statements::formatName(s.format)));
      ZEV_RETURN_IF_ERROR(k.putText("KONTO", accountText(s).substr(0, 34)));
      ZEV_RETURN_IF_ERROR(k.putText("AUSZUG", s.statementNumber.substr(0, 20)));
      ZEV_RETURN_IF_ERROR(k.putText("AUSZUGID", s.statementId.substr(0, 35)));
      ZEV_RETURN_IF_ERROR(k.putDate("SALDODAT", s.closing.date));
      ZEV_RETURN_IF_ERROR(k.putText("DATEI", s.source.substr(0, 60)));
      ZEV_RETURN_IF_ERROR(k.putDate("EINGELESEN", request.today));
      ZEV_RETURN_IF_ERROR(k.putText("SACHB", request.clerk));
      ZEV_RETURN_IF_ERROR(k.putDecimal("ANZAHL", Decimal::fromInt(static_cast<int64_t>(written.size()))));
      ZEV_RETURN_IF_ERROR(k.commit());
      return k.unlockRecord(rec);
    }();
    if (!st.isOk()) {
      // Take back what was written of this statement, so that it can be
      // imported again as a whole.
      (void)t.mt940.revert();
      for (uint32_t rec : written) {
        if (t.mt940.goTo(rec).isOk() && t.mt940.lockCurrent(true).isOk()) {
          (void)t.mt940.deleteRecord();
          (void)t.mt940.commit();
        }
      }
      (void)t.mt940.unlockAll();
      (void)t.ktoausz.revert();
      (void)t.ktoausz.unlockAll();
      return Status(st.code(), "Kontoauszug " + s.statementNumber + " aus " + s.source +
                                   " nicht importiert: " + st.message());
    }
    (void)t.mt940.unlockAll();
    known.insert(key);
    ++result.statements;
    result.imported += static_cast<int>(written.size());
    result.matched += statementMatched;
    result.notImported += statementLeftOut;
  }
  if (result.statements == 0 && result.alreadyImported > 0 && !result.stopped)
    result.message = "Datei >" + file.name + "< bereits importiert.";
  else
    result.message = std::to_string(result.imported) + " MT940-Datensätze importiert.";
  return result;
}

}  // namespace zev::payments::booking
