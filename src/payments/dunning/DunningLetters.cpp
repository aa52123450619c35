#include "payments/dunning/DunningLetters.h"

#include <memory>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "letters/AddressBlock.h"
#include "letters/DataKeywords.h"
#include "letters/FactsFromTables.h"
#include "letters/StandardKeywords.h"
#include "letters/TableMemberSource.h"
#include "letters/TextBlockStore.h"
#include "letters/TextMerge.h"
#include "payments/debit/DebitRecords.h"
#include "payments/dunning/GiroCode.h"
#include "xbase/Environment.h"

namespace zev::payments::dunning {
namespace {

using debit::field;
namespace fs = std::filesystem;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The euro sign as the layouts print it.
std::string euroEscaped(std::string s) {
  static const std::string euro = "€";
  for (size_t at = s.find(euro); at != std::string::npos; at = s.find(euro, at + 6)) s.replace(at, euro.size(), "\\E_RR\\");
  return s;
}

const char* orderTag(LetterOrder o) {
  switch (o) {
    case LetterOrder::Name: return "INACONTR";
    case LetterOrder::Street: return "ISTCONTR";
    case LetterOrder::Postcode: return "IPLCONTR";
    case LetterOrder::MemberNumber: break;
  }
  return "ILACONTR";
}

// What the dunning keywords read of the member being merged.
struct Current {
  std::string memberNumber, reference, reason1, reason2;
  std::string routing;
};

letters::Keyword valueKeyword(std::string text, std::function<std::string()> value) {
  return letters::Keyword::ofValue(std::move(text), [value = std::move(value)](const letters::KeywordCall&)
                                                        -> Result<letters::Replacement> {
    return letters::Replacement{value(), 0, 0};
  });
}

// The tables of the run, opened shared and released at the end.
struct Tables {
  data::DataSession& session;
  fs::path dir;
  std::vector<data::SharedTable::Ptr> open;
  Tables(data::DataSession& s, fs::path d) : session(s), dir(std::move(d)) {}
  ~Tables() {
    for (auto& t : open)
      if (t) t->release();
  }
  Result<xbase::WorkArea*> table(const std::string& name, const char* tag = nullptr) {
    auto t = data::SharedTable::open(session, (dir / (name + ".DBF")).string());
    if (!t || !t->lOK) return Status::notFound("Die Tabelle " + name + " kann nicht geöffnet werden.");
    open.push_back(t);
    if (tag) ZEV_RETURN_IF_ERROR(t->area()->setOrder(tag));
    return t->area();
  }
  xbase::WorkArea* optional(const std::string& name) {
    auto t = table(name);
    return t.isOk() ? *t : nullptr;
  }
};

Result<DunningAmounts> amountsOfRow(const xbase::WorkArea& c) {
  DunningAmounts a;
  ZEV_ASSIGN_OR_RETURN(a.dues, c.getMoney("SUBEITRG"));
  ZEV_ASSIGN_OR_RETURN(a.dues1, c.getMoney("VJ1"));
  ZEV_ASSIGN_OR_RETURN(a.dues2, c.getMoney("VJ2"));
  ZEV_ASSIGN_OR_RETURN(a.dues3, c.getMoney("VJ3"));
  ZEV_ASSIGN_OR_RETURN(a.premiums, c.getMoney("ALLRS"));
  ZEV_ASSIGN_OR_RETURN(a.premium1, c.getMoney("RSVJ1"));
  ZEV_ASSIGN_OR_RETURN(a.premium2, c.getMoney("RSVJ2"));
  ZEV_ASSIGN_OR_RETURN(a.premium3, c.getMoney("RSVJ3"));
  ZEV_ASSIGN_OR_RETURN(a.admission, c.getMoney("AUFNGEB"));
  ZEV_ASSIGN_OR_RETURN(a.fee1, c.getMoney("NACH1GEB"));
  ZEV_ASSIGN_OR_RETURN(a.fee2, c.getMoney("NACH2GEB"));
  ZEV_ASSIGN_OR_RETURN(a.dunning, c.getMoney("MAHNGEB"));
  ZEV_ASSIGN_OR_RETURN(a.special, c.getMoney("ALLKOST"));
  return a;
}

}  // namespace

std::vector<xbase::FieldDef> dunningLetterFields() {
  std::vector<xbase::FieldDef> f{{"MITGNR", 'C', 12, 0, 0}};
  for (int i = 1; i <= 9; ++i) f.push_back({"TXTOP" + twoDigits(i), 'C', 40, 0, 0});
  for (int i = 1; i <= 9; ++i) f.push_back({"OP" + twoDigits(i), 'N', 9, 2, 0});
  for (xbase::FieldDef d : std::initializer_list<xbase::FieldDef>{
           {"DRUDAT", 'D', 8, 0, 0},     {"GESAMT", 'N', 9, 2, 0},    {"REFNR", 'C', 13, 0, 0},
           {"AGEBER", 'C', 40, 0, 0},    {"EINZUGLS", 'C', 1, 0, 0},  {"FORYEAR", 'C', 4, 0, 0},
           {"INFONR", 'C', 3, 0, 0},     {"BIC", 'C', 11, 0, 0},      {"IBANNR", 'C', 33, 0, 0},
           {"VNRMDT", 'C', 3, 0, 0},     {"USERNAME", 'C', 30, 0, 0}, {"USERID", 'C', 10, 0, 0},
           {"USEREMAIL", 'C', 80, 0, 0}, {"TEXTFELD", 'C', 80, 0, 0}, {"TEXTBLOCK", 'M', 10, 0, 0},
           {"ANSCHRIFT", 'M', 10, 0, 0}})
    f.push_back(d);
  for (int i = 1; i <= 9; ++i) f.push_back({"LEERZ" + std::to_string(i), 'C', 1, 0, 0});
  f.push_back({"GIROCODE", 'M', 10, 0, 0});
  return f;
}

Result<DunningLetterResult> writeDunningLetters(data::DataSession& session, const DunningLetterRequest& r) {
  Tables t(session, r.dataDir);
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * control, t.table("CONTROL", orderTag(r.order)));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * mitglied, t.table("MITGLIED", "IMITGNR"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * textstnd, t.table("TEXTSTND", "ITXTEXTS"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * mitgldf, t.table("MITGLDF"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * zevstam1, t.table("ZEVSTAM1"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * zevstam2, t.table("ZEVSTAM2", "IZEVNR"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * rechte, t.table("RECHTE"));
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * tabelle, t.table("TABELLE", "ITYP"));
  xbase::WorkArea* zevsepa = t.optional("ZEVSEPA");

  letters::TextBlockStore blocks(*textstnd);
  auto block = blocks.read(r.textBlock);
  if (trim(r.textBlock).empty() || !block.isOk() || !*block)
    return Status::notFound("Unbekannter Textbaustein >" + r.textBlock + "< !");

  // The account of the payment slip: the SEPA master row of the mandant.
  if (!zevsepa) return Status::notFound("Keinen SEPA-Eintrag für Verein >" + r.mandant + "< gefunden.");
  auto master = debit::readSepaMaster(*zevsepa, "01" + r.mandant);
  if (!master.isOk()) return Status::notFound("Keinen SEPA-Eintrag für Verein >" + r.mandant + "< gefunden.");
  const sepa::Creditor creditor = master->creditor;

  auto association = letters::readAssociationFacts(*zevstam1, *zevstam2, zevsepa, r.vnr, r.mandant);
  if (!association.isOk()) return association.status();
  auto clerk = letters::readClerkFacts(*rechte, r.login, r.clerkCode);
  if (!clerk.isOk()) return clerk.status();
  const std::string beneficiary = creditor.name.empty() ? association->name : creditor.name;

  // The keywords: those of the letters, the dunning ones, the data fields.
  Current cur;
  letters::KeywordList keywords = letters::letterKeywords({.addressInText = false});  // the layouts print the address
  const bool invoice = r.runCode.size() == 2 && r.runCode[1] == 'R';
  const std::string heading = r.runCode.substr(0, 1) + (invoice ? ". Rechnung" : ". Erinnerung");
  for (letters::Keyword k : {valueKeyword("#Mahnung", [heading] { return heading; }),
                             valueKeyword("#REFNR", [&cur] { return cur.reference; }),
                             valueKeyword("#ePost", [&] { return r.vnr + " / " + cur.memberNumber; }),
                             valueKeyword("#St-Nr.", [&] { return association->taxNumber; }),
                             valueKeyword("#NFKZ1", [&cur] { return cur.reason1; }),
                             valueKeyword("#NFKZ2", [&cur] { return cur.reason2; }),
                             valueKeyword("#NOSIGN", [] { return std::string(); }),
                             valueKeyword("#ROUTUNG", [&cur] { return cur.routing; })})
    ZEV_RETURN_IF_ERROR(keywords.add(std::move(k)));
  auto fields = letters::readFieldDictionary(*mitgldf);
  if (!fields.isOk()) return fields.status();
  ZEV_RETURN_IF_ERROR(letters::addDataKeywords(keywords, *fields));
  const letters::TextMerge merge(std::move(keywords));

  letters::MergeFacts facts;
  facts.association = *association;
  facts.clerk = *clerk;
  facts.printDate = r.printDate;
  facts.margin = static_cast<size_t>(std::max(0, r.margin));
  facts.secondPersonOnly = r.secondPersonOnly;
  letters::MemberAreas areas;
  areas.mitglied = mitglied;
  areas.miperson = t.optional("MIPERSON");
  areas.rechtsch = t.optional("RECHTSCH");
  areas.mitgbank = t.optional("MITGBANK");
  areas.mktols02 = t.optional("MKTOLS02");
  areas.extraadr = t.optional("EXTRAADR");
  areas.tabelle = tabelle;
  letters::TableMemberSource source(areas);

  // The letter table, made anew.
  Status why;
  if (data::WorkTable::createLocal(session, r.letterTable.string(), dunningLetterFields(), {}, {}, &why) != 0)
    return why.isOk() ? Status::ioError(r.letterTable.filename().string() + " kann nicht erstellt werden.") : why;
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  auto& env = session.env();
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * letterArea, env.open(data::WorkTable::normalisedName(r.letterTable.string()), own));
  xbase::WorkArea& out = *letterArea;
  struct Close {
    xbase::Environment& env;
    xbase::WorkArea* a;
    ~Close() { (void)env.close(a); }
  } closer{env, letterArea};

  DunningLetterResult result;
  const std::string runKey = r.runCode + (r.mandant.empty() ? " " : r.mandant);
  ZEV_ASSIGN_OR_RETURN(bool any, control->seek(xbase::SeekKey::ofText(runKey)));
  for (Status s = Status::ok(); any; s = control->skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (control->eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string code, field(*control, "LAUFNR"));
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(*control, "MDT"));
    if (code != r.runCode || mdt != r.mandant) break;
    ZEV_ASSIGN_OR_RETURN(cur.memberNumber, field(*control, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(cur.reference, field(*control, "REFNR"));
    ZEV_ASSIGN_OR_RETURN(DunningAmounts amounts, amountsOfRow(*control));
    ZEV_ASSIGN_OR_RETURN(Money total, control->getMoney("ALLSUM"));
    ZEV_ASSIGN_OR_RETURN(Date periodEnd, control->getDate("BISDAT"));
    ZEV_ASSIGN_OR_RETURN(bool found, source.seekMember(cur.memberNumber));
    if (!found) {
      result.problems.push_back("Mitglied " + cur.memberNumber + "nicht mehr gefunden!");
      continue;
    }
    const int year = periodEnd.isEmpty() ? r.printDate.year() : periodEnd.year();
    auto items = openItems(cur.memberNumber, amounts, total, year, r.captions);
    if (!items.isOk()) {
      result.problems.push_back(items.status().message());
      continue;
    }
    ZEV_ASSIGN_OR_RETURN(std::string surname, field(*mitglied, "NAME"));
    ZEV_ASSIGN_OR_RETURN(std::string first, field(*mitglied, "VNAME"));
    ZEV_ASSIGN_OR_RETURN(bool debits, mitglied->getLogical("LASTS"));
    ZEV_ASSIGN_OR_RETURN(std::string extra1, field(*mitglied, "EXTRA1"));
    ZEV_ASSIGN_OR_RETURN(std::string extra2, field(*mitglied, "EXTRA2"));
    cur.routing = extra1 + extra2;
    cur.reason1.clear();
    cur.reason2.clear();
    using Reason = std::pair<const char*, std::string*>;
    for (const auto& [fieldName, target] : std::initializer_list<Reason>{{"NFKZ1", &cur.reason1}, {"NFKZ2", &cur.reason2}}) {
      ZEV_ASSIGN_OR_RETURN(std::string reason, field(*control, fieldName));
      if (reason.empty()) continue;
      auto row = source.lookup("NFRG", reason);
      if (row.isOk() && *row) *target = (*row)->text;
    }

    facts.total = total;
    facts.premiums = amounts.premiums;
    facts.periodEnd = periodEnd;
    ZEV_ASSIGN_OR_RETURN(letters::MergedText merged, merge.merge((*block)->text, source, facts));
    for (const std::string& p : merged.problems)
      if (std::find(result.problems.begin(), result.problems.end(), p) == result.problems.end())
        result.problems.push_back(p);
    std::string body;
    if (!r.pdfPerMember)
      for (int i = 0; i < r.firstLine; ++i) body += "\r\n";
    body += merged.joined();
    Result<std::vector<std::string>> address = [&]() -> Result<std::vector<std::string>> {
      if (r.secondPersonOnly) return letters::secondPersonAddress(source, 0);
      ZEV_ASSIGN_OR_RETURN(bool joins, letters::secondPersonJoins(source, letters::SecondPerson::ByFlag));
      return letters::memberAddress(source, {0, joins});
    }();
    if (!address.isOk()) return address.status();

    std::string payload;
    if (total > Money()) {
      auto code = giroCodePayload({creditor.bic, beneficiary, creditor.iban, total,
                                   cur.reference + " Mitglied " + cur.memberNumber});
      if (code.isOk()) payload = *code;
      else result.problems.push_back(cur.memberNumber + ": " + code.status().message());
    }

    ZEV_RETURN_IF_ERROR(out.appendBlank());
    ZEV_RETURN_IF_ERROR(out.putText("MITGNR", cur.memberNumber));
    for (size_t i = 0; i < items->size(); ++i) {
      ZEV_RETURN_IF_ERROR(out.putText("TXTOP" + twoDigits(static_cast<int>(i + 1)), (*items)[i].text));
      ZEV_RETURN_IF_ERROR(out.putMoney("OP" + twoDigits(static_cast<int>(i + 1)), (*items)[i].amount));
    }
    ZEV_RETURN_IF_ERROR(out.putDate("DRUDAT", r.printDate));
    ZEV_RETURN_IF_ERROR(out.putMoney("GESAMT", total));
    ZEV_RETURN_IF_ERROR(out.putText("REFNR", cur.reference));
    ZEV_RETURN_IF_ERROR(out.putText("AGEBER", payerName(surname, first, r.firstNameFirst)));
    ZEV_RETURN_IF_ERROR(out.putText("EINZUGLS", debits ? "L" : ""));
    ZEV_RETURN_IF_ERROR(out.putText("FORYEAR", std::to_string(year)));
    ZEV_RETURN_IF_ERROR(out.putText("INFONR", "I" + r.runCode));
    ZEV_RETURN_IF_ERROR(out.putText("BIC", creditor.bic));
    ZEV_RETURN_IF_ERROR(out.putText("IBANNR", creditor.iban));
    ZEV_RETURN_IF_ERROR(out.putText("VNRMDT", r.vnr + r.mandant));
    ZEV_RETURN_IF_ERROR(out.putText("USERNAME", clerk->name));
    ZEV_RETURN_IF_ERROR(out.putText("USERID", clerk->code));
    ZEV_RETURN_IF_ERROR(out.putText("USEREMAIL", clerk->email));
    ZEV_RETURN_IF_ERROR(out.putText("TEXTFELD", heading));
    ZEV_RETURN_IF_ERROR(out.putText("TEXTBLOCK", euroEscaped(body)));
    ZEV_RETURN_IF_ERROR(out.putText("ANSCHRIFT", letters::addressText(*address)));
    for (int i = 1; i <= 9; ++i)
      ZEV_RETURN_IF_ERROR(out.putText("LEERZ" + std::to_string(i), i <= r.slipShift ? "X" : ""));
    ZEV_RETURN_IF_ERROR(out.putText("GIROCODE", payload));
    ZEV_RETURN_IF_ERROR(out.flush());
    ++result.letters;
    result.written.emplace_back(cur.memberNumber, total);
  }
  ZEV_RETURN_IF_ERROR(out.commit());
  if (result.letters == 0) return Status::notFound("Keine Mahnungen/Rechnungen erzeugt !!!");
  return result;
}

}  // namespace zev::payments::dunning
