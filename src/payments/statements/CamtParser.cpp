#include "payments/statements/CamtParser.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "base/Decimal.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "payments/statements/TransactionDetails.h"

namespace zev::payments::statements {
namespace {

// Element access by local name, whatever the namespace.
bool isElement(const xmlNode* n, std::string_view name) {
  if (!n || n->type != XML_ELEMENT_NODE) return false;
  const char* own = reinterpret_cast<const char*>(n->name);
  return std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0';
}

const xmlNode* child(const xmlNode* n, std::string_view name) {
  if (!n) return nullptr;
  for (const xmlNode* c = n->children; c; c = c->next)
    if (isElement(c, name)) return c;
  return nullptr;
}

std::vector<const xmlNode*> children(const xmlNode* n, std::string_view name) {
  std::vector<const xmlNode*> out;
  if (!n) return out;
  for (const xmlNode* c = n->children; c; c = c->next)
    if (isElement(c, name)) out.push_back(c);
  return out;
}

const xmlNode* path(const xmlNode* n, std::initializer_list<std::string_view> names) {
  for (auto name : names) n = child(n, name);
  return n;
}

// Line breaks and tabs become blanks; blanks at both ends go.
std::string cleanText(const xmlChar* raw) {
  std::string s = raw ? reinterpret_cast<const char*>(raw) : "";
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return std::string(trim(s));
}

std::string text(const xmlNode* n) {
  if (!n) return "";
  xmlChar* content = xmlNodeGetContent(n);
  std::string s = cleanText(content);
  xmlFree(content);
  return s;
}

std::string text(const xmlNode* n, std::initializer_list<std::string_view> names) { return text(path(n, names)); }

std::string attribute(const xmlNode* n, const char* name) {
  if (!n) return "";
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  std::string s = cleanText(v);
  xmlFree(v);
  return s;
}

int lineOf(const xmlNode* n) { return n ? static_cast<int>(xmlGetLineNo(n)) : 0; }

// A party of the v2–v7 layout (Dbtr/Nm) or the v8 layout (Dbtr/Pty/Nm).
const xmlNode* party(const xmlNode* relatedParties, std::string_view role) {
  const xmlNode* p = child(relatedParties, role);
  if (const xmlNode* pty = child(p, "Pty")) return pty;
  return p;
}

AccountId accountOf(const xmlNode* account) {
  AccountId a;
  const xmlNode* id = child(account, "Id");
  a.iban = text(id, {"IBAN"});
  if (a.iban.empty()) a.accountNumber = text(id, {"Othr", "Id"});
  std::string compact;
  for (char c : a.iban)
    if (c != ' ') compact += c;
  a.iban = toUpperAscii(compact);
  return a;
}

std::string bicOf(const xmlNode* agent) {
  const xmlNode* fi = child(agent, "FinInstnId");
  std::string bic = text(fi, {"BICFI"});
  return bic.empty() ? text(fi, {"BIC"}) : bic;
}

// Both codes of a BkTxCd: the ISO domain, family and sub-family
// ("PMNT-RCDT-ESCT") and the proprietary code, which German banks fill
// with the SWIFT type and the business transaction code ("NTRF+166").
void readTransactionCode(const xmlNode* code, StatementEntry& e) {
  if (!code) return;
  const xmlNode* domain = child(code, "Domn");
  if (domain) {
    std::string iso = text(domain, {"Cd"});
    std::string family = text(domain, {"Fmly", "Cd"});
    std::string sub = text(domain, {"Fmly", "SubFmlyCd"});
    if (!family.empty()) iso += "-" + family;
    if (!sub.empty()) iso += "-" + sub;
    if (!iso.empty()) e.isoTransactionCode = iso;
  }
  std::string prtry = text(code, {"Prtry", "Cd"});
  if (prtry.empty()) return;
  auto parts = split(prtry, '+');
  if (parts.size() >= 2 && parts[0].size() == 4) {
    e.swiftCode = parts[0];
    bool digits = parts[1].size() == 3;
    for (char c : parts[1]) digits = digits && c >= '0' && c <= '9';
    if (digits) e.transactionCode = parts[1];
    if (parts.size() >= 3) e.textKeyExtension = parts[2];
  } else {
    e.swiftCode = prtry;
  }
}

class Parser {
 public:
  explicit Parser(const std::string& name) : name_(name) {}

  Result<StatementFile> run(std::string_view bytes) {
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) return Status::ioError(name_ + ": Kein Speicher für den XML-Leser.");
    // No network, no external entities, no messages on the console; blank
    // text between elements is dropped and short texts kept compact (camt
    // has no mixed content), which halves the tree of a large statement.
    const int options =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT;
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options),
        xmlFreeDoc);
    if (!doc || !ctxt->wellFormed) {
      const xmlError* err = xmlCtxtGetLastError(ctxt.get());
      std::string why = err && err->message ? std::string(trim(err->message)) : "unbekannter Fehler";
      int line = err ? err->line : 0;
      return Status::corrupt(name_ + (line > 0 ? ", Zeile " + std::to_string(line) : "") +
                             ": Die Datei ist kein gültiges XML (" + why + ").");
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const xmlNode* message = nullptr;
    for (const xmlNode* c = root ? root->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) {
        message = c;
        break;
      }
    StatementFormat format;
    std::string_view container;
    std::string messageName = message ? reinterpret_cast<const char*>(message->name) : "";
    if (isElement(root, "Document") && messageName == "BkToCstmrStmt") {
      format = StatementFormat::Camt053;
      container = "Stmt";
    } else if (isElement(root, "Document") && messageName == "BkToCstmrAcctRpt") {
      format = StatementFormat::Camt052;
      container = "Rpt";
    } else if (isElement(root, "Document") && messageName == "BkToCstmrDbtCdtNtfctn") {
      format = StatementFormat::Camt054;
      container = "Ntfctn";
    } else {
      std::string found = root ? "<" + std::string(reinterpret_cast<const char*>(root->name)) + ">" : "";
      if (!messageName.empty()) found += "<" + messageName + ">";
      return Status::corrupt(name_ + ": Die XML-Datei ist kein Kontoauszug im camt-Format (camt.052, camt.053 oder "
                                     "camt.054); sie beginnt mit " + found + ".");
    }
    std::string version;
    if (root->ns && root->ns->href) {
      std::string ns = reinterpret_cast<const char*>(root->ns->href);
      auto at = ns.rfind("camt.");
      if (at != std::string::npos) version = ns.substr(at + 5);
    }
    StatementFile file;
    file.name = name_;
    file.encoding = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
    Date created = dateOf(text(message, {"GrpHdr", "CreDtTm"}));
    for (const xmlNode* st : children(message, container)) {
      auto s = statement(st, format, version, created);
      if (!s) return s.status();
      file.statements.push_back(std::move(*s));
    }
    if (file.statements.empty())
      return Status::corrupt(name_ + ": Die camt-Nachricht enthält keinen Kontoauszug (<" + std::string(container) +
                             ">).");
    return file;
  }

 private:
  Status error(const xmlNode* at, int entryNumber, const std::string& what) const {
    std::string where = name_;
    if (entryNumber > 0) where += ", Eintrag " + std::to_string(entryNumber);
    if (int line = lineOf(at); line > 0) where += entryNumber > 0 ? " (Zeile " + std::to_string(line) + ")" : ", Zeile " + std::to_string(line);
    return Status::corrupt(where + ": " + what);
  }

  // "2014-12-31", "2014-12-31T13:15:00+01:00": the calendar date as written.
  static Date dateOf(const std::string& s) {
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return Date{};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (s[i] < '0' || s[i] > '9') return Date{};
    return Date::fromYmd(std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2)));
  }

  Result<Date> dateElement(const xmlNode* holder, int entryNumber, const std::string& what) const {
    if (!holder) return Date{};
    const xmlNode* d = child(holder, "Dt");
    if (!d) d = child(holder, "DtTm");
    std::string t = text(d);
    Date date = dateOf(t);
    if (date.isEmpty()) return error(holder, entryNumber, what + " \"" + t + "\" ist kein gültiges Datum.");
    return date;
  }

  Result<Money> amountOf(const xmlNode* amt, int entryNumber) const {
    std::string t = text(amt);
    auto d = Decimal::parse(t);
    bool ok = d && !t.empty() && t[0] != '-' && t[0] != '+' && t.find(' ') == std::string::npos;
    if (ok && d->rescaled(2) != *d) ok = false;
    if (!ok) return error(amt, entryNumber, "Der Betrag \"" + t + "\" ist ungültig (höchstens zwei Nachkommastellen).");
    return Money::fromDecimal(*d);
  }

  Result<Direction> directionOf(const xmlNode* holder, int entryNumber) const {
    const xmlNode* ind = child(holder, "CdtDbtInd");
    std::string t = text(ind);
    if (t == "CRDT") return Direction::Credit;
    if (t == "DBIT") return Direction::Debit;
    return error(ind ? ind : holder, entryNumber,
                 "Die Soll/Haben-Kennung (CdtDbtInd) \"" + t + "\" ist weder CRDT noch DBIT.");
  }

  Result<Balance> balance(const xmlNode* bal) const {
    Balance b;
    b.present = true;
    const xmlNode* amt = child(bal, "Amt");
    auto a = amountOf(amt, 0);
    if (!a) return a.status();
    auto dir = directionOf(bal, 0);
    if (!dir) return dir.status();
    b.amount = *dir == Direction::Debit ? -*a : *a;
    b.currency = attribute(amt, "Ccy");
    auto d = dateElement(child(bal, "Dt"), 0, "Das Datum des Saldos");
    if (!d) return d.status();
    b.date = *d;
    return b;
  }

  // Fills what a TxDtls tells about the entry.
  static void readDetails(const xmlNode* tx, const AccountId& own, StatementEntry& e) {
    if (!tx) return;
    const xmlNode* refs = child(tx, "Refs");
    std::vector<std::string> pieces;
    const xmlNode* rmt = child(tx, "RmtInf");
    for (const xmlNode* u : children(rmt, "Ustrd")) pieces.push_back(text(u));
    for (const xmlNode* s : children(rmt, "Strd")) {
      std::string ref = text(s, {"CdtrRefInf", "Ref"});
      if (!ref.empty() && e.creditorReference.empty()) e.creditorReference = ref;
      for (const xmlNode* add : children(s, "AddtlRmtInf")) pieces.push_back(text(add));
    }
    TransactionDetails::readRemittance(pieces, e);

    std::string eref = text(refs, {"EndToEndId"});
    if (!eref.empty() && eref != "NOTPROVIDED") e.endToEndId = eref;
    if (std::string m = text(refs, {"MndtId"}); !m.empty()) e.mandateReference = m;
    if (std::string r = text(refs, {"InstrId"}); !r.empty() && r != "NOTPROVIDED") e.customerReference = r;
    if (std::string r = text(refs, {"AcctSvcrRef"}); !r.empty() && e.batchPart > 0) e.bankReference = r;
    readTransactionCode(child(tx, "BkTxCd"), e);
    if (e.bookingText.empty()) e.bookingText = text(tx, {"AddtlTxInf"});

    const xmlNode* parties = child(tx, "RltdPties");
    const xmlNode* agents = child(tx, "RltdAgts");
    std::string creditorId = text(party(parties, "Cdtr"), {"Id", "PrvtId", "Othr", "Id"});
    if (!creditorId.empty()) e.creditorId = creditorId;
    // Whose money: the debtor paid a credit, the creditor received a debit;
    // a reversal takes back the opposite.
    bool credit = (e.direction == Direction::Credit) != e.reversal;
    std::string first = credit ? "Dbtr" : "Cdtr";
    std::string second = credit ? "Cdtr" : "Dbtr";
    auto sideIsUsable = [&](const std::string& role) {
      if (!child(parties, role) && !child(parties, role + "Acct")) return false;
      AccountId acct = accountOf(child(parties, role + "Acct"));
      bool isOwn = !acct.iban.empty() && acct.iban == own.iban;
      return !isOwn;
    };
    std::string role = sideIsUsable(first) ? first : sideIsUsable(second) ? second : "";
    if (!role.empty()) {
      e.counterpartyName = text(party(parties, role), {"Nm"});
      e.counterpartyAccount = accountOf(child(parties, role + "Acct"));
      e.counterpartyAccount.bic = bicOf(child(agents, role + "Agt"));
      if (e.counterpartyAccount.bic.empty())
        e.counterpartyAccount.bankCode = text(child(agents, role + "Agt"), {"FinInstnId", "ClrSysMmbId", "MmbId"});
      std::string ultimate = text(party(parties, "Ultmt" + role), {"Nm"});
      if (!ultimate.empty()) e.ultimateName = ultimate;
    }

    if (const xmlNode* ret = child(tx, "RtrInf")) {
      std::string reason = text(ret, {"Rsn", "Cd"});
      if (reason.empty()) reason = text(ret, {"Rsn", "Prtry"});
      e.returned = true;
      e.returnReason = reason;
      std::string info;
      for (const xmlNode* add : children(ret, "AddtlInf")) info += (info.empty() ? "" : " ") + text(add);
      e.returnText = info;
    }
    if (isReturnTransactionCode(e.transactionCode)) e.returned = true;
  }

  Result<Statement> statement(const xmlNode* st, StatementFormat format, const std::string& version, Date created) const {
    Statement s;
    s.format = format;
    s.version = version;
    s.source = name_;
    s.line = lineOf(st);
    s.statementId = text(st, {"Id"});
    s.statementNumber = text(st, {"LglSeqNb"});
    if (s.statementNumber.empty()) s.statementNumber = text(st, {"ElctrncSeqNb"});
    if (std::string page = text(st, {"StmtPgntn", "PgNb"}); !page.empty())
      s.statementNumber += (s.statementNumber.empty() ? "" : "/") + page;
    s.created = dateOf(text(st, {"CreDtTm"}));
    if (s.created.isEmpty()) s.created = created;
    const xmlNode* acct = child(st, "Acct");
    s.account = accountOf(acct);
    s.account.bic = bicOf(child(acct, "Svcr"));
    s.account.fillFromGermanIban();
    s.currency = text(acct, {"Ccy"});
    if (s.account.isEmpty()) return error(st, 0, "Der Kontoauszug nennt kein Konto (<Acct><Id>).");

    for (const xmlNode* bal : children(st, "Bal")) {
      std::string type = text(bal, {"Tp", "CdOrPrtry", "Cd"});
      bool opening = type == "OPBD" || (type == "PRCD" && !s.opening.present);
      bool closing = type == "CLBD";
      if (!opening && !closing) continue;
      auto b = balance(bal);
      if (!b) return b.status();
      (opening ? s.opening : s.closing) = *b;
    }
    if (s.currency.empty()) s.currency = s.opening.present ? s.opening.currency : s.closing.currency;

    int number = 0;
    for (const xmlNode* ntry : children(st, "Ntry")) {
      ++number;
      ZEV_RETURN_IF_ERROR(entry(ntry, number, s));
    }
    if (s.opening.present && s.closing.present && s.opening.currency != s.closing.currency) {
      s.notes.push_back("Anfangs- und Schlusssaldo haben verschiedene Währungen (" + s.opening.currency + ", " +
                        s.closing.currency + ").");
    } else if (s.opening.present && s.closing.present) {
      Money expected = s.opening.amount + s.entrySum();
      if (expected != s.closing.amount)
        s.notes.push_back("Die Buchungen ergeben nicht den Schlusssaldo: Anfangssaldo " +
                          formatDecimalComma(s.opening.amount.toDecimal()) + " + Buchungen " +
                          formatDecimalComma(s.entrySum().toDecimal()) + " = " +
                          formatDecimalComma(expected.toDecimal()) + ", Schlusssaldo laut Bank " +
                          formatDecimalComma(s.closing.amount.toDecimal()) + " " + s.currency + ".");
    }
    assignEntryKeys(s);
    return s;
  }

  Status entry(const xmlNode* ntry, int number, Statement& s) const {
    StatementEntry e;
    e.line = lineOf(ntry);
    e.entryNumber = number;
    const xmlNode* amt = child(ntry, "Amt");
    if (!amt) return error(ntry, number, "Der Buchung fehlt der Betrag (<Amt>).");
    auto a = amountOf(amt, number);
    if (!a) return a.status();
    e.amount = *a;
    e.currency = attribute(amt, "Ccy");
    if (e.currency.empty()) e.currency = s.currency;
    auto dir = directionOf(ntry, number);
    if (!dir) return dir.status();
    e.direction = *dir;
    std::string reversal = text(ntry, {"RvslInd"});
    e.reversal = reversal == "true" || reversal == "1";
    e.status = text(ntry, {"Sts"});  // "BOOK" in v2–v7, <Sts><Cd>BOOK</Cd></Sts> in v8
    e.booked = e.status.empty() || e.status == "BOOK";
    auto booking = dateElement(child(ntry, "BookgDt"), number, "Das Buchungsdatum");
    if (!booking) return booking.status();
    auto value = dateElement(child(ntry, "ValDt"), number, "Das Valutadatum");
    if (!value) return value.status();
    e.bookingDate = booking->isEmpty() ? *value : *booking;
    e.valueDate = value->isEmpty() ? e.bookingDate : *value;
    if (e.bookingDate.isEmpty() && e.booked)
      return error(ntry, number, "Die Buchung hat weder Buchungs- noch Valutadatum.");
    e.bankReference = text(ntry, {"AcctSvcrRef"});
    if (e.bankReference.empty()) e.bankReference = text(ntry, {"NtryRef"});
    readTransactionCode(child(ntry, "BkTxCd"), e);
    e.returned = isReturnTransactionCode(e.transactionCode);
    e.bookingText = text(ntry, {"AddtlNtryInf"});

    std::vector<const xmlNode*> txs;
    for (const xmlNode* details : children(ntry, "NtryDtls"))
      for (const xmlNode* tx : children(details, "TxDtls")) txs.push_back(tx);
    if (txs.size() <= 1) {
      e.batchSize = static_cast<int>(txs.size());
      readDetails(txs.empty() ? nullptr : txs.front(), s.account, e);
      s.entries.push_back(std::move(e));
      return Status::ok();
    }

    // A batch: one entry per transaction when their amounts make up the
    // booked amount.
    std::vector<StatementEntry> parts;
    Money sum;
    bool complete = true;
    for (size_t i = 0; i < txs.size() && complete; ++i) {
      const xmlNode* tx = txs[i];
      const xmlNode* txAmt = child(tx, "Amt");
      if (!txAmt) txAmt = path(tx, {"AmtDtls", "TxAmt", "Amt"});
      if (!txAmt || attribute(txAmt, "Ccy") != e.currency) {
        complete = false;
        break;
      }
      auto ta = amountOf(txAmt, number);
      if (!ta) return ta.status();
      StatementEntry part = e;
      part.amount = *ta;
      if (child(tx, "CdtDbtInd")) {
        auto td = directionOf(tx, number);
        if (!td) return td.status();
        part.direction = *td;
      }
      part.batchPart = static_cast<int>(i) + 1;
      part.batchSize = static_cast<int>(txs.size());
      sum += part.signedAmount();
      parts.push_back(std::move(part));
    }
    if (!complete || sum != e.signedAmount()) {
      s.notes.push_back("Eintrag " + std::to_string(number) + " (Zeile " + std::to_string(e.line) +
                        "): Die Einzelposten der Sammelbuchung ergeben nicht den gebuchten Betrag; sie bleibt eine "
                        "Buchung.");
      e.batchSize = static_cast<int>(txs.size());
      s.entries.push_back(std::move(e));
      return Status::ok();
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      readDetails(txs[i], s.account, parts[i]);
      s.entries.push_back(std::move(parts[i]));
    }
    return Status::ok();
  }

  std::string name_;
};

}  // namespace

Result<StatementFile> CamtParser::parse(std::string_view bytes, const std::string& name) {
  return Parser(name).run(bytes);
}

bool CamtParser::looksLikeXml(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = trimLeft(bytes);
  while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n' || bytes.front() == '\t'))
    bytes = trimLeft(bytes.substr(1));
  return !bytes.empty() && bytes.front() == '<';
}

}  // namespace zev::payments::statements
