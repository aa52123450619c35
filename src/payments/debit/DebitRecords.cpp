#include "payments/debit/DebitRecords.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "payments/debit/DebitTables.h"

namespace zev::payments::debit {
namespace {

Result<Money> money(const xbase::WorkArea& a, std::string_view name) { return a.getMoney(name); }

std::string withoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

Result<std::string> field(const xbase::WorkArea& area, std::string_view name) {
  ZEV_ASSIGN_OR_RETURN(std::string v, area.getText(name));
  return std::string(trim(v));
}

Result<bool> seekMember(xbase::WorkArea& area, std::string_view tag, std::string_view memberNumber) {
  ZEV_RETURN_IF_ERROR(area.setOrder(tag));
  ZEV_ASSIGN_OR_RETURN(bool found, area.seek(xbase::SeekKey::ofText(utf8ToCp850(memberNumber))));
  if (!found || area.eof()) return false;
  ZEV_ASSIGN_OR_RETURN(std::string nr, field(area, "MITGNR"));
  return nr == memberNumber;
}

Result<DebitMember> readDebitMember(xbase::WorkArea& mitglied, const xbase::WorkArea& mitgbank,
                                    xbase::WorkArea& rechtsch) {
  DebitMember m;
  ZEV_ASSIGN_OR_RETURN(m.memberNumber, field(mitglied, "MITGNR"));
  OpenAmounts& o = m.open;
  ZEV_ASSIGN_OR_RETURN(m.yearlyDues, money(mitglied, "BTRG"));
  ZEV_ASSIGN_OR_RETURN(o.dues, money(mitglied, "OBTRG"));
  ZEV_ASSIGN_OR_RETURN(o.dues1, money(mitglied, "OBTRG1"));
  ZEV_ASSIGN_OR_RETURN(o.dues2, money(mitglied, "OBTRG2"));
  ZEV_ASSIGN_OR_RETURN(o.dues3, money(mitglied, "OBTRG3"));
  ZEV_ASSIGN_OR_RETURN(o.admission, money(mitglied, "OAUFNG"));
  ZEV_ASSIGN_OR_RETURN(o.dunning, money(mitglied, "OMAHNG"));
  ZEV_ASSIGN_OR_RETURN(o.fee1, money(mitglied, "ONACHG1"));
  ZEV_ASSIGN_OR_RETURN(o.fee2, money(mitglied, "ONACHG2"));
  ZEV_ASSIGN_OR_RETURN(o.special, money(mitglied, "OALLG"));
  ZEV_ASSIGN_OR_RETURN(o.duesNext, money(mitglied, "OBTRGNEXT"));
  ZEV_ASSIGN_OR_RETURN(m.duesStart, mitglied.getDate("BTGAB"));
  ZEV_ASSIGN_OR_RETURN(m.membershipEnd, mitglied.getDate("ENDEM"));

  ZEV_ASSIGN_OR_RETURN(std::string rhythm, field(mitgbank, "ZAHLRYMS"));
  m.rhythm = rhythm.empty() ? '0' : rhythm.front();
  ZEV_ASSIGN_OR_RETURN(m.rate, money(mitgbank, "LSRATE"));
  ZEV_ASSIGN_OR_RETURN(m.debitFrom, mitgbank.getDate("LSDATUM"));
  ZEV_ASSIGN_OR_RETURN(m.mandateBlocked, mitgbank.getLogical("MNDTSPERRE"));

  ZEV_ASSIGN_OR_RETURN(bool insured, seekMember(rechtsch, "IMIRECHT", m.memberNumber));
  if (insured) {
    ZEV_ASSIGN_OR_RETURN(m.yearlyPremium, money(rechtsch, "PRM1"));
    ZEV_ASSIGN_OR_RETURN(o.premium, money(rechtsch, "OPRM1"));
    ZEV_ASSIGN_OR_RETURN(o.premium1, money(rechtsch, "OPRM2"));
    ZEV_ASSIGN_OR_RETURN(o.premium2, money(rechtsch, "OPRM3"));
    ZEV_ASSIGN_OR_RETURN(o.premium3, money(rechtsch, "OPRM4"));
    ZEV_ASSIGN_OR_RETURN(o.premiumNext, money(rechtsch, "OPRMNEXT"));
    ZEV_ASSIGN_OR_RETURN(m.premiumStart, rechtsch.getDate("PRMGAB"));
    ZEV_ASSIGN_OR_RETURN(std::string ir, field(rechtsch, "ZAHLRYMS"));
    m.insuranceRhythm = ir.empty() ? ' ' : ir.front();
  }
  return m;
}

Status writeCreditOffset(xbase::WorkArea& mitglied, const OpenAmounts& open) {
  ZEV_RETURN_IF_ERROR(mitglied.lockCurrent(true));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("OAUFNG", open.admission));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("ONACHG1", open.fee1));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("ONACHG2", open.fee2));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("OMAHNG", open.dunning));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("OBTRG1", open.dues1));
  ZEV_RETURN_IF_ERROR(mitglied.putMoney("OBTRG", open.dues));
  ZEV_RETURN_IF_ERROR(mitglied.commit());
  return mitglied.unlockRecord(mitglied.recNo());
}

Result<BankAccount> readBankAccount(const xbase::WorkArea& b) {
  BankAccount a;
  ZEV_ASSIGN_OR_RETURN(a.holder, field(b, "KTOINH"));
  ZEV_ASSIGN_OR_RETURN(a.ktonr, field(b, "KTONR"));
  ZEV_ASSIGN_OR_RETURN(a.blz, field(b, "BLZ"));
  ZEV_ASSIGN_OR_RETURN(std::string iban, field(b, "IBANNR"));
  a.iban = withoutBlanks(iban);
  ZEV_ASSIGN_OR_RETURN(a.bic, field(b, "BIC"));
  ZEV_ASSIGN_OR_RETURN(a.mandateSequence, field(b, "MNDTFOLGE"));
  ZEV_ASSIGN_OR_RETURN(Decimal seq, b.getDecimal("SEQTYPE"));
  const int64_t s = seq.rescaled(0).units();
  a.sequenceGroup = s == 2 ? 2 : s == 3 ? 3 : 1;
  ZEV_ASSIGN_OR_RETURN(a.signature, b.getDate("MANDATDAT"));
  ZEV_ASSIGN_OR_RETURN(a.keyBankOld, b.getText("KEYBANKOLD"));
  return a;
}

Status appendControlRow(xbase::WorkArea& c, const ControlRow& row) {
  Status s = c.appendBlank(true);
  if (!s.isOk()) {
    return Status::ioError("Netzfehler, konnte keinen Datensatz an LSCONTRL.DBF anhängen. (Fach: " + row.slot +
                           ", Mitgl. " + row.memberNumber + ")");
  }
  const DebitAmounts& a = row.amounts;
  ZEV_RETURN_IF_ERROR(c.putText("MDT", row.mandant));
  ZEV_RETURN_IF_ERROR(c.putText("LSFACH", row.slot));
  ZEV_RETURN_IF_ERROR(c.putText("MITGNR", row.memberNumber));
  ZEV_RETURN_IF_ERROR(c.putText("KTOINH", row.account.holder.substr(0, 40)));
  ZEV_RETURN_IF_ERROR(c.putText("KTONR", row.account.ktonr));
  ZEV_RETURN_IF_ERROR(c.putText("BLZ", row.account.blz));
  ZEV_RETURN_IF_ERROR(c.putText("IBAN", row.account.iban));
  ZEV_RETURN_IF_ERROR(c.putText("BIC", row.account.bic));
  ZEV_RETURN_IF_ERROR(c.putDecimal("STATUSLS", Decimal::fromInt(row.account.sequenceGroup)));
  ZEV_RETURN_IF_ERROR(c.putText("MNDTFOLGE", row.account.mandateSequence));
  const std::pair<const char*, Money> amounts[] = {
      {"LSBTRG", a.dues},       {"LSBTRG1", a.dues1},   {"LSBTRG2", a.dues2},     {"LSBTRG3", a.dues3},
      {"LSAUFNG", a.admission}, {"LSMAHNG", a.dunning}, {"LSNACHG1", a.fee1},      {"LSNACHG2", a.fee2},
      {"LSKOSTEN", a.special},  {"LSRS1", a.premium},   {"LSRS2", a.premium1},    {"LSRS3", a.premium2},
      {"LSRS4", a.premium3},
  };
  for (const auto& [name, value] : amounts) ZEV_RETURN_IF_ERROR(c.putMoney(name, value));
  ZEV_RETURN_IF_ERROR(c.putDecimal("NULL11", Decimal::fromInt(a.total().cents())));
  ZEV_RETURN_IF_ERROR(c.putLogical("SEPA", false));
  ZEV_RETURN_IF_ERROR(c.putText("VZWECK", row.remittance));
  ZEV_RETURN_IF_ERROR(c.putText("KZLS", "L"));
  ZEV_RETURN_IF_ERROR(c.putText("SACHB", row.clerk));
  ZEV_RETURN_IF_ERROR(c.putDate("ERSTELLDAT", row.created));
  // Written now, made durable by one commit at the end of the run.
  return c.flush();
}

Result<std::vector<SlotRow>> readSlotRows(xbase::WorkArea& c, const std::string& mandant, const std::string& slot) {
  std::vector<SlotRow> rows;
  ZEV_RETURN_IF_ERROR(c.setOrder("ISTCONTR"));
  for (Status s = c.goTop();; s = c.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (c.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(c, "MDT"));
    ZEV_ASSIGN_OR_RETURN(std::string fach, field(c, "LSFACH"));
    if (mdt != mandant || fach != slot) continue;
    SlotRow r;
    r.recNo = c.recNo();
    ZEV_ASSIGN_OR_RETURN(r.memberNumber, field(c, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(r.mandateSequence, field(c, "MNDTFOLGE"));
    ZEV_ASSIGN_OR_RETURN(r.holder, field(c, "KTOINH"));
    ZEV_ASSIGN_OR_RETURN(r.iban, field(c, "IBAN"));
    ZEV_ASSIGN_OR_RETURN(r.bic, field(c, "BIC"));
    ZEV_ASSIGN_OR_RETURN(r.remittance, field(c, "VZWECK"));
    ZEV_ASSIGN_OR_RETURN(r.stage, field(c, "KZLS"));
    ZEV_ASSIGN_OR_RETURN(Decimal group, c.getDecimal("STATUSLS"));
    r.sequenceGroup = static_cast<int>(group.rescaled(0).units());
    for (const DebitAmountField& f : kDebitAmountFields) {
      ZEV_ASSIGN_OR_RETURN(Money m, c.getMoney(f.control));
      r.amount += m;
    }
    ZEV_ASSIGN_OR_RETURN(r.written, c.getLogical("SEPA"));
    ZEV_ASSIGN_OR_RETURN(r.oldIban, c.getLogical("ALTIBAN"));
    ZEV_ASSIGN_OR_RETURN(r.oldBic, c.getLogical("ALTBIC"));
    ZEV_ASSIGN_OR_RETURN(r.oldMandate, c.getLogical("ALTMANDAT"));
    ZEV_ASSIGN_OR_RETURN(r.created, c.getDate("ERSTELLDAT"));
    rows.push_back(std::move(r));
  }
  return rows;
}

Result<sepa::DebitOrder> debitOrderOf(SlotRow& row, xbase::WorkArea& mitgbank, xbase::WorkArea& bankold) {
  sepa::DebitOrder o;
  o.memberNumber = row.memberNumber;
  o.mandateSequence = row.mandateSequence;
  o.sequenceType = row.sequenceGroup == 2 ? sepa::SequenceType::Ooff
                   : row.sequenceGroup == 3 ? sepa::SequenceType::Fnal
                                            : sepa::SequenceType::Rcur;
  o.amount = row.amount;
  o.accountHolder = row.holder;
  o.iban = row.iban;
  o.bic = row.bic;
  o.remittance = row.remittance;
  ZEV_ASSIGN_OR_RETURN(bool bank, seekMember(mitgbank, "IMIMITGB", row.memberNumber));
  if (bank) {
    ZEV_ASSIGN_OR_RETURN(BankAccount acc, readBankAccount(mitgbank));
    o.iban = acc.iban;
    o.bic = acc.bic;
    o.mandateSignatureDate = acc.signature;
    if (!trim(acc.keyBankOld).empty()) {
      ZEV_RETURN_IF_ERROR(bankold.setOrder("IGLBANKO"));
      ZEV_ASSIGN_OR_RETURN(bool found, bankold.seek(xbase::SeekKey::ofText(utf8ToCp850(acc.keyBankOld))));
      if (found && !bankold.eof()) {
        sepa::OldBankData old;
        ZEV_ASSIGN_OR_RETURN(old.settled, bankold.getLogical("ERLEDIGT"));
        ZEV_ASSIGN_OR_RETURN(old.ibanIsOld, bankold.getLogical("IBANISOLD"));
        ZEV_ASSIGN_OR_RETURN(old.bicIsOld, bankold.getLogical("BICISOLD"));
        ZEV_ASSIGN_OR_RETURN(old.mandateIsOld, bankold.getLogical("MNDTISOLD"));
        ZEV_ASSIGN_OR_RETURN(old.memberNumber, field(bankold, "MITGNR"));
        ZEV_ASSIGN_OR_RETURN(old.mandateSequence, field(bankold, "MNDTFOLGE"));
        o.oldBankData = old;
      }
    }
  }
  const sepa::AmendmentDecision d = sepa::decideAmendment(o.oldBankData);
  row.oldIban = d.oldIban;
  row.oldBic = d.oldBic;
  row.oldMandate = d.oldMandate;
  return o;
}

Status markRowsWritten(xbase::WorkArea& c, const std::vector<SlotRow>& rows) {
  for (const SlotRow& r : rows) {
    ZEV_RETURN_IF_ERROR(c.goTo(r.recNo));
    ZEV_RETURN_IF_ERROR(c.lockCurrent(true));
    ZEV_RETURN_IF_ERROR(c.putLogical("SEPA", true));
    ZEV_RETURN_IF_ERROR(c.putLogical("ALTIBAN", r.oldIban));
    ZEV_RETURN_IF_ERROR(c.putLogical("ALTBIC", r.oldBic));
    ZEV_RETURN_IF_ERROR(c.putLogical("ALTMANDAT", r.oldMandate));
    ZEV_RETURN_IF_ERROR(c.flush());
  }
  return c.commit();
}

namespace {
Result<bool> seekSepaRow(xbase::WorkArea& zevsepa, const std::string& key) {
  ZEV_RETURN_IF_ERROR(zevsepa.setOrder("INRZEVSE"));
  ZEV_ASSIGN_OR_RETURN(bool found, zevsepa.seek(xbase::SeekKey::ofText(utf8ToCp850(key))));
  return found && !zevsepa.eof();
}
}  // namespace

Result<SepaMaster> readSepaMaster(xbase::WorkArea& zevsepa, const std::string& key) {
  ZEV_ASSIGN_OR_RETURN(bool found, seekSepaRow(zevsepa, key));
  if (!found) return Status::notFound("Stammdaten SEPA fehlen!");
  SepaMaster m;
  ZEV_ASSIGN_OR_RETURN(m.creditor.name, field(zevsepa, "ORTINKASSO"));
  ZEV_ASSIGN_OR_RETURN(std::string iban, field(zevsepa, "IBANNR"));
  m.creditor.iban = withoutBlanks(iban);
  ZEV_ASSIGN_OR_RETURN(m.creditor.bic, field(zevsepa, "BIC"));
  ZEV_ASSIGN_OR_RETURN(m.creditor.creditorId, field(zevsepa, "GLID"));
  ZEV_ASSIGN_OR_RETURN(Decimal n, zevsepa.getDecimal("LFDSEPA"));
  m.runningNumber = static_cast<int>(n.rescaled(0).units());
  return m;
}

Result<int> reserveRunningNumbers(xbase::WorkArea& zevsepa, const std::string& key, int n) {
  const std::string refused =
      "Die laufende Nummer der SEPA-Datei (ZEVSEPA) konnte nicht gespeichert werden; es wurde keine Datei "
      "geschrieben. Bitte den LS-Lauf später wiederholen.";
  ZEV_ASSIGN_OR_RETURN(bool found, seekSepaRow(zevsepa, key));
  if (!found) return Status::notFound("Stammdaten SEPA fehlen!");
  if (Status s = zevsepa.lockCurrent(true); !s.isOk()) return Status::locked(refused + "\n" + s.message());
  auto release = [&] { (void)zevsepa.unlockRecord(zevsepa.recNo()); };
  auto current = zevsepa.getDecimal("LFDSEPA");  // read afresh under the lock
  if (!current) {
    release();
    return Status::ioError(refused);
  }
  int first = static_cast<int>(current->rescaled(0).units()) + 1;
  if (first + n - 1 > 9999) first = 1;
  Status s = zevsepa.putDecimal("LFDSEPA", Decimal::fromInt(first + n - 1));
  if (s.isOk()) s = zevsepa.commit();
  if (s.isOk()) s = zevsepa.flush();
  if (!s.isOk()) {
    (void)zevsepa.revert();
    release();
    return Status(s.code(), refused + "\n" + s.message());
  }
  release();
  return first;
}

Status rememberLastRun(xbase::WorkArea& zevstam2, const std::string& mandant, const DebitRunSettings& settings,
                       const std::string& slot, Date today) {
  ZEV_RETURN_IF_ERROR(zevstam2.setOrder(0));
  for (Status s = zevstam2.goTop();; s = zevstam2.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (zevstam2.eof()) return Status::ok();
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(zevstam2, "MDT"));
    if (mdt != mandant) continue;
    ZEV_RETURN_IF_ERROR(zevstam2.lockCurrent(true));
    ZEV_RETURN_IF_ERROR(
        zevstam2.putText("QBELEG", std::to_string(settings.year) + std::to_string(settings.quarter)));
    ZEV_RETURN_IF_ERROR(zevstam2.putText("LSFACH", slot));
    ZEV_RETURN_IF_ERROR(zevstam2.putDate("LSDATUM", today));
    ZEV_RETURN_IF_ERROR(zevstam2.commit());
    return zevstam2.unlockRecord(zevstam2.recNo());
  }
}

}  // namespace zev::payments::debit
