// The delivered template of a new data set (datasets/ in the source tree):
// it parses, and it holds together the way the program relies on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/Platform.h"
#include "data/DataSetPlaceholders.h"
#include "data/DataSetSchema.h"
#include "data/KeyExpressionScan.h"
#include "support/NewDataSet.h"

namespace zev::data {
namespace {

using test::deliveredSchema;

const TableSpec& table(const char* name) {
  const TableSpec* t = deliveredSchema().findTable(name);
  EXPECT_NE(t, nullptr) << name;
  static const TableSpec empty;
  return t ? *t : empty;
}

// Every table a data set consists of; start-up copies exactly these.
const char* const kDataSetTables[] = {
    "ERRTODBF", "TELPARM",  "ADREMAIL", "ADRNEU",   "ADROLD",   "ADRUPDTE", "AKTENZ",   "ANLAGE",   "BANKOLD",
    "BAZ",      "BAZBULST", "BAZDISC",  "BAZKONTR", "BDATEV",   "BNKOLD02", "BEIHDF",   "BEIHILFE", "BEITRAG",
    "BERATER",  "BERATUNG", "BEZIRK",   "BFS",      "BLEXWARE", "BLZCHECK", "BLZEXPO",  "BLZNEU",   "BLZTAB",
    "DMBDISK",  "BZINSEN",  "CONTROL",  "CTRLBRF",  "DELFILE",  "DEXPORT",  "DOPPELT",  "EIGENMDF", "EIGENTUM",
    "EMADISK",  "ERRORPLZ", "EXTKONTN", "EXTRAADR", "FARBEN",   "FREMDADR", "GER14",    "GUTHABEN", "HISTHDF",
    "HISTORIE", "HPROFILE", "INDEX",    "JOURNAL",  "LABO",     "WOHNUNG",  "LSCONTRL", "MAHNB",    "MAILEMPF",
    "MBZWANG",  "PARAMETR", "MBZWZINS", "MIPERSON", "MITGBANK", "MITGLDF",  "MITGLIED", "MITGRECH", "MITGMBD",
    "MITGVERW", "ZEVBLZ",   "ZEVPLZ",   "ZEVSEPA",  "ZEVSTAM1", "ZEVSTAM2", "MKTOLS02", "MOBJEKT",  "MT940",
    "MTKONTR",  "NOMITGNR", "NONZAHL",  "OLDIES",   "LISTMALL", "POSTEN",   "POSTVSND", "PREMIMPO", "QUERIES",
    "RBRAKTE",  "RECHNUNG", "RECHTE",   "RECHTSCH", "REJOURNL", "REOBJEKT", "REPOSTEN", "RISER",    "DMBDISKN",
    "PLZBW",    "STA14",    "STATISTK", "STATITAB", "PARAMLS",  "TABELLE",  "TEXTSTND", "VBANTRAG", "VBDRITAB",
    "VBFTEXT",  "VBZEING",  "VERLAG",   "VERMIETR", "VERWALTR", "VKONTEN",  "WORDPARM", "WVORLAGE", "ZEBU",
    "RRWRUNIN"};

TEST(DataSetTemplate, HoldsEveryTableOfTheDataSetAndThePrintWorkTables) {
  for (const char* name : kDataSetTables) EXPECT_NE(deliveredSchema().findTable(name), nullptr) << name;
  struct Work {
    const char* name;
    TableKind kind;
  };
  const Work work[] = {{"ACOUNT", TableKind::Clerk},   {"BANKLI", TableKind::Clerk},   {"MAHNA4", TableKind::Clerk},
                       {"MATXA4", TableKind::Clerk},   {"MAHNRE", TableKind::Clerk},   {"ETIKET", TableKind::Clerk},
                       {"ZSCHEIN", TableKind::Clerk},  {"STKCHRT1", TableKind::Work},  {"STKCHRT2", TableKind::Work},
                       {"MAHNBSCH", TableKind::Work},  {"MAHNBDSK", TableKind::Work},  {"MBNACHRT", TableKind::Work},
                       {"MKENNUNG", TableKind::Work},  {"MBZWDRUC", TableKind::Work},  {"CONSULT", TableKind::Data}};
  for (const auto& w : work) EXPECT_EQ(table(w.name).kind, w.kind) << w.name;
  EXPECT_EQ(table("ACOUNT").serverName, "ACCOUNT");
  EXPECT_EQ(table("MAHNRE").serverName, "MAHNRECH");
}

// Orders the program switches by number: order n is the n-th tag.
TEST(DataSetTemplate, OrderArraysAreTheFirstTagsInTheirSequence) {
  struct OrderArray {
    const char* table;
    std::vector<std::string> tags;
  };
  const OrderArray arrays[] = {
      {"MITGLIED", {"IMITGNR", "IMITGNAM", "IMITGSTR", "IMITGPLZ", "IKEYNAME", "IORTMITG", "IANRMITG", "IGEBDAT"}},
      {"TABELLE", {"ITYP", "ITABTAB"}},
      {"MAHNB", {"IMIMAHNB", "INAMAHNB", "IG1MAHNB", "IG2MAHNB"}},
      {"MIPERSON", {"IMIPERS2", "INAPERS2"}},
      {"MITGBANK", {"IMIMITGB", "IKTMITGB"}},
      {"MKTOLS02", {"IMIMKT02", "IKTMKT02"}},
      {"OLDIES", {"IJHMIOLD", "IJHNAOLD", "ISTROLD"}},
      {"RBRAKTE", {"IMIRBRAK", "IRBRBRAK", "IPGRBRAK", "IVERBRAK", "IADRBRAK", "IWVORBRA"}},
      {"BEIHILFE", {"IMIBEIHI"}},
      {"MITGVERW", {"IVEMITGV", "INAMITGV", "IMIMITGV"}},
      {"BEITRAG", {"IAKBEITR", "IDABEITR"}},
      {"JOURNAL", {"IMIJOURN", "IBUJOURN"}},
      {"VERMIETR", {"IVEVMIET", "INAVMIET"}},
      {"VERWALTR", {"IVVERWAL", "INAVERWL"}},
      {"RECHNUNG", {"IMIRECHN", "IRERECHN"}},
      {"REJOURNL", {"IMIREJOU", "IBUREJOU"}},
      {"CONTROL", {"ILACONTR", "INACONTR", "ISTCONTR", "IPLCONTR"}},
      {"CTRLBRF", {"ILACTRLB", "INACTRLB", "ISTCTRLB", "IPLCTRLB"}},
      {"LSCONTRL", {"ILSCONTR", "IMICONTR", "ISTCONTR"}},
      {"ANLAGE", {"IMIANLAG", "IONRANLG", "IBETANLG", "IOBJANLG", "IMIANLGI", "IERSTELL"}},
      {"BAZ", {"IREFBAZ", "IMIBAZ", "IBOOKBAZ"}},
      {"DELFILE", {"IJHMIDEL", "IJHNADEL"}},
  };
  auto catalogue = deliveredSchema().catalogueRows();
  for (const auto& a : arrays) {
    std::vector<std::string> inCatalogue;
    for (const auto& row : catalogue)
      if (row.database == a.table) inCatalogue.push_back(row.indexFile);
    ASSERT_GE(inCatalogue.size(), a.tags.size()) << a.table;
    inCatalogue.resize(a.tags.size());
    EXPECT_EQ(inCatalogue, a.tags) << a.table << ": catalogue order must follow the order numbers";
  }
}

// Seeks pass exactly these leading fields; the key must begin with them.
TEST(DataSetTemplate, TagsLeadWithTheFieldsTheProgramSeeks) {
  struct Seek {
    const char* table;
    const char* tag;
    std::vector<std::string> leading;
  };
  const Seek seeks[] = {
      {"ZEVSTAM2", "IZEVNR", {"ZEVNR", "MDT"}},
      {"TABELLE", "ITYP", {"TYP", "TABNR"}},
      {"BEITRAG", "IAKBEITR", {"ART", "KLASSE", "DATKEY"}},
      {"ADROLD", "IMIADRO", {"MITGNR", "ADRDAT"}},
      {"GUTHABEN", "IMIGUTH", {"MITGNR", "RENR"}},
      {"REPOSTEN", "IMIRPOST", {"MITGNR", "RENR", "FOLGE"}},
      {"REJOURNL", "IMIREJOU", {"MITGNR", "RENR", "IFELD"}},
      {"RECHNUNG", "IMIRECHN", {"MITGNR", "RENR"}},
      {"NONZAHL", "IMINONZA", {"MDT", "LSFACH", "MITGNR"}},
      {"LSCONTRL", "ILSCONTR", {"MDT", "LSFACH", "MITGNR"}},
      {"LSCONTRL", "ISTCONTR", {"MDT", "LSFACH", "STATUSLS"}},
      {"ZEVSEPA", "INRZEVSE", {"NRINKASSO", "MDT"}},
      {"VKONTEN", "IVKONTEN", {"ZEVNR", "MDT", "TYP"}},
      {"BEZIRK", "IPLZBEZK", {"PLZ", "STRNAME"}},
      {"STATISTK", "IJHSTATI", {"JH", "PLZINDEX", "TYP", "BCLASS"}},
      {"MBZWANG", "IMIMBZWG", {"MITGNR", "GNR"}},
      {"MOBJEKT", "IVMOBJKT", {"VERMTRNR", "OBJEKTNR"}},
      {"OLDIES", "IJHMIOLD", {"JAHR", "MITGNR"}},
      {"DTMISSED", "IMITGNR", {"MITGNR", "TCDATUM", "ZEITMIN"}},
      {"ANLAGE", "IMIANLAG", {"MITGNR", "TYP", "LFDNR"}},
      {"CTRLBRF", "INACTRLB", {"LAUFNR", "MDT", "SACHBKEY"}},
      {"BANKOLD", "IGLBANKO", {"GLID", "MITGNR", "MNDTFOLGE", "BANKDAT"}},
      {"QUERIES", "IQUNAMQ", {"TYP", "QNAME"}},
      {"ZEVPLZ", "IPLZ", {"PLZ"}},
      {"ZEVBLZ", "IBLZ", {"BLZ"}},
  };
  for (const auto& s : seeks) {
    const TagSpec* tag = table(s.table).findTag(s.tag);
    ASSERT_NE(tag, nullptr) << s.table << " " << s.tag;
    auto leading = KeyExpressionScan::leadingFields(tag->expression);
    ASSERT_GE(leading.size(), s.leading.size()) << s.tag << ": " << tag->expression;
    leading.resize(s.leading.size());
    EXPECT_EQ(leading, s.leading) << s.tag << ": " << tag->expression;
  }
}

// Bytes of a key built from the terms of an expression (fields, DTOS, STR).
size_t keyLength(const TableSpec& t, const std::string& expr) {
  size_t n = 0;
  for (const auto& term : KeyExpressionScan::leadingFields(expr)) {
    const FieldSpec* f = t.findField(term);
    if (!f) return 0;
    n += f->type == 'D' ? 8 : f->width;
  }
  return n;
}

TEST(DataSetTemplate, StoredKeyOfOldBankDataIsAsWideAsItsTag) {
  // KEYBANKOLD holds the IGLBANKO key of the latest old-bank-data record.
  EXPECT_EQ(keyLength(table("BANKOLD"), table("BANKOLD").findTag("IGLBANKO")->expression),
            table("MITGBANK").findField("KEYBANKOLD")->width);
  EXPECT_EQ(keyLength(table("BNKOLD02"), table("BNKOLD02").findTag("IGLBNKOL")->expression),
            table("MKTOLS02").findField("KEYBANKOLD")->width);
}

TEST(DataSetTemplate, KeyExpressionsUseOnlyFieldsOfTheirTable) {
  for (const auto& t : deliveredSchema().tables())
    for (const auto& tag : t.tags) {
      for (const auto& name : KeyExpressionScan::fieldNames(tag.expression))
        EXPECT_NE(t.findField(name), nullptr) << t.name << "." << tag.name << " uses unknown field " << name;
      EXPECT_LE(keyLength(t, tag.expression), 240u) << t.name << "." << tag.name;
    }
}

TEST(DataSetTemplate, MemberTablesLeadWithTheMemberNumber) {
  for (const auto& t : deliveredSchema().tables()) {
    if (t.tags.empty() || !t.findField("MITGNR")) continue;
    auto leading = KeyExpressionScan::leadingFields(t.tags.front().expression);
    bool leadsWithMember = !leading.empty() && leading.front() == "MITGNR";
    if (t.ownKey) {
      EXPECT_FALSE(leadsWithMember) << t.name << " is marked ownkey although its main order leads with MITGNR";
    } else {
      EXPECT_TRUE(leadsWithMember) << t.name << ": first tag " << t.tags.front().name << " must lead with MITGNR";
    }
  }
  // Runs renumbering a member find its rows through a member-number order.
  for (const char* name : {"NONZAHL", "OLDIES", "DELFILE", "MITGVERW", "LSCONTRL", "BAZ"}) {
    bool found = false;
    for (const auto& tag : table(name).tags)
      found = found || KeyExpressionScan::leadingFields(tag.expression).front() == "MITGNR";
    EXPECT_TRUE(found) << name << " has no order by member number";
  }
}

TEST(DataSetTemplate, SameFieldNameHasTheSameShapeUnlessExplained) {
  const auto& varies = deliveredSchema().variesReasons();
  std::map<std::string, std::pair<const TableSpec*, const FieldSpec*>> first;
  for (const auto& t : deliveredSchema().tables())
    for (const auto& f : t.fields) {
      if (varies.count(f.name) || !f.ownWidthReason.empty()) continue;
      auto [it, inserted] = first.emplace(f.name, std::make_pair(&t, &f));
      if (!inserted) {
        EXPECT_TRUE(f.sameShape(*it->second.second))
            << f.name << " is " << f.shapeText() << " in " << t.name << " but " << it->second.second->shapeText()
            << " in " << it->second.first->name;
      }
    }
  EXPECT_EQ(first["MITGNR"].second->shapeText(), "C 12");

  // Every explanation is needed: a "varies" name really has several shapes,
  // and a field with a width of its own really differs from the usual one.
  std::map<std::string, std::set<std::string>> shapes;
  for (const auto& t : deliveredSchema().tables())
    for (const auto& f : t.fields) shapes[f.name].insert(f.shapeText());
  for (const auto& [name, reason] : varies) EXPECT_GT(shapes[name].size(), 1u) << "varies " << name << " is not needed";
  for (const auto& t : deliveredSchema().tables())
    for (const auto& f : t.fields) {
      auto usual = first.find(f.name);
      if (f.ownWidthReason.empty() || usual == first.end()) continue;
      EXPECT_FALSE(f.sameShape(*usual->second.second)) << t.name << "." << f.name << " has the usual shape";
    }
}

TEST(DataSetTemplate, TablesFitTheFileFormat) {
  for (const auto& t : deliveredSchema().tables()) {
    EXPECT_LE(t.fields.size(), 255u) << t.name;
    EXPECT_LE(t.recordLength(), 4000u) << t.name;
    for (const auto& f : t.fields) EXPECT_LE(f.name.size(), 10u) << t.name << "." << f.name;
    std::set<std::string> tagNames;
    for (const auto& tag : t.tags) {
      EXPECT_LE(tag.name.size(), 10u) << t.name << "." << tag.name;
      EXPECT_TRUE(tagNames.insert(tag.name).second) << t.name << "." << tag.name;
    }
  }
}

TEST(DataSetTemplate, CatalogueListsEveryTagOfTheDataTables) {
  auto rows = deliveredSchema().catalogueRows();
  std::set<std::pair<std::string, std::string>> listed;
  for (const auto& r : rows) {
    listed.insert({r.database, r.indexFile});
    EXPECT_LE(r.index.size(), 200u);
    EXPECT_FALSE(r.anwGruppe.empty()) << r.database;
  }
  for (const auto& t : deliveredSchema().tables()) {
    if (!t.inCatalogue()) continue;
    if (t.tags.empty()) {
      EXPECT_TRUE(listed.count({t.name, ""})) << t.name << " must be listed for packing";
    }
    for (const auto& tag : t.tags) EXPECT_TRUE(listed.count({t.name, tag.name})) << t.name << " " << tag.name;
  }
  // The association table is held open by every workstation and the report
  // control table is addressed by record number: packing either would fail
  // or renumber, so neither may be in the catalogue.
  for (const auto& r : rows) {
    EXPECT_NE(r.database, "ZEVSTAM1");
    EXPECT_NE(r.database, "RRWRUNIN");
  }
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const CatalogueRow& a, const CatalogueRow& b) {
    return a.folge + a.database + a.indexOrder < b.folge + b.database + b.indexOrder;
  }));
  auto asRows = deliveredSchema().catalogueAsRows();
  ASSERT_EQ(asRows.rows.size(), rows.size());
  const TableSpec& index = table("INDEX");
  for (const auto& row : asRows.rows)
    for (size_t i = 0; i < asRows.columns.size(); ++i)
      EXPECT_TRUE(index.findField(asRows.columns[i])->checkValue(row.values[i]).isOk()) << row.values[i];
}

TEST(DataSetTemplate, StartingValuesFitAfterFillingThePlaceholders) {
  auto p = DataSetPlaceholders::forNewDataSet("19", "Mieterverein Musterstadt und Umgebung e.V.", "2026-12-31");
  ASSERT_TRUE(p.isOk());
  for (const auto& rows : deliveredSchema().startingRows()) {
    const TableSpec& t = table(rows.table.c_str());
    for (const auto& row : rows.rows)
      for (size_t i = 0; i < rows.columns.size(); ++i) {
        auto filled = p->fill(row.values[i]);
        ASSERT_TRUE(filled.isOk()) << rows.fileName << ":" << row.line << " " << filled.status().message();
        Status s = t.findField(rows.columns[i])->checkValue(*filled);
        EXPECT_TRUE(s.isOk()) << rows.fileName << ":" << row.line << " " << s.message();
      }
  }
}

TEST(DataSetTemplate, StartUpFindsItsLookupRows) {
  const StartingRows* tabelle = deliveredSchema().findRows("TABELLE");
  ASSERT_NE(tabelle, nullptr);
  std::set<std::string> keys;
  for (const auto& row : tabelle->rows) {
    std::string typ = tabelle->value(row, "TYP"), nr = tabelle->value(row, "TABNR");
    EXPECT_TRUE(keys.insert(typ + "/" + nr).second) << "duplicate TABELLE key " << typ << "/" << nr;
    for (char c : nr)
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_')
          << "key " << typ << "/" << nr;
  }
  // The five fee captions read at start, the payment routes of debits and
  // corrections, and the booking texts 1 to 15 (clerks cannot add those).
  for (const char* k : {"GBEZ/A", "GBEZ/M", "GBEZ/1", "GBEZ/2", "GBEZ/S", "ZWEG/L", "ZWEG/K", "ZWEG/G", "ANRD/1",
                        "ANRD/2", "ZRHY/0", "BTX${JAHRZIFFER}/15", "BTX${JAHRZIFFER}/20"})
    EXPECT_TRUE(keys.count(k)) << k;
  for (int i = 1; i <= 15; ++i) {
    char k[24];
    std::snprintf(k, sizeof k, "BTXT/%02d", i);
    EXPECT_TRUE(keys.count(k)) << k;
  }
}

TEST(DataSetTemplate, AssociationRowsAndAdministrator) {
  const StartingRows* stam1 = deliveredSchema().findRows("ZEVSTAM1");
  const StartingRows* stam2 = deliveredSchema().findRows("ZEVSTAM2");
  const StartingRows* rechte = deliveredSchema().findRows("RECHTE");
  ASSERT_TRUE(stam1 && stam2 && rechte);
  ASSERT_EQ(stam1->rows.size(), 1u);
  ASSERT_EQ(stam2->rows.size(), 1u);
  EXPECT_EQ(stam1->value(stam1->rows[0], "ZEVNR"), "${VEREIN}");
  EXPECT_EQ(stam2->value(stam2->rows[0], "ZEVNR"), "${VEREIN}");
  EXPECT_EQ(stam2->value(stam2->rows[0], "ZEVNAM"), "${VEREINSNAME}");
  EXPECT_EQ(stam1->value(stam1->rows[0], "JH1"), "${JAHR}");
  EXPECT_FALSE(stam2->value(stam2->rows[0], "MITPIC").empty());
  // Stored passwords are salted hashes in text form, not 15 scrambled bytes.
  for (const char* f : {"CW1", "CW2", "CW3"}) {
    EXPECT_GE(table("ZEVSTAM2").findField(f)->width, 100) << f;
    EXPECT_EQ(stam2->value(stam2->rows[0], f), "") << f;
  }
  EXPECT_GE(table("RECHTE").findField("PASSWORT")->width, 100);
  EXPECT_GE(table("TELPARM").findField("PW")->width, 100);
  ASSERT_EQ(rechte->rows.size(), 1u);
  for (const char* right : {"MIDATEN", "REDATEN", "MAILING", "ALLOWUPD"})
    EXPECT_EQ(rechte->value(rechte->rows[0], right), "T") << right;
  EXPECT_EQ(rechte->value(rechte->rows[0], "PASSWORT"), "");
}

TEST(DataSetTemplate, DuesClassesAreValidAndKeyedByTheirDate) {
  const StartingRows* beitrag = deliveredSchema().findRows("BEITRAG");
  ASSERT_NE(beitrag, nullptr);
  auto p = DataSetPlaceholders::forNewDataSet("01", "Verein", "2026-06-01");
  for (const auto& row : beitrag->rows) {
    EXPECT_GT(std::stod(beitrag->value(row, "BETRAG")), 0.0) << row.line;
    std::string date = *p->fill(beitrag->value(row, "GUELTIGVON"));
    std::string key = *p->fill(beitrag->value(row, "DATKEY"));
    EXPECT_EQ(key, date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2)) << row.line;
  }
}

TEST(DataSetTemplate, ReportControlRowsSitAtTheirRecordNumbers) {
  const StartingRows* rr = deliveredSchema().findRows("RRWRUNIN");
  ASSERT_NE(rr, nullptr);
  ASSERT_TRUE(rr->hasRecordNumbers);
  std::map<std::string, int> byReport;
  int expected = 1;
  for (const auto& row : rr->rows) {
    EXPECT_EQ(row.recordNumber, expected++) << "record numbers must run without gaps";
    std::string report = rr->value(row, "RI_REPORT");
    if (report.empty()) continue;
    EXPECT_TRUE(byReport.emplace(report, row.recordNumber).second) << report << " twice";
    EXPECT_FALSE(rr->value(row, "RI_WTITLE").empty()) << report;
  }
  const std::pair<const char*, int> fixed[] = {
      {"LS_BANKL.RRW", 5},  {"LS_NONZL.RRW", 6},  {"MAHNTRLF.RRW", 7},  {"MAHNCTRL.RRW", 8},   {"AUSTCTRL.RRW", 11},
      {"BRIEFSTD.RRW", 12}, {"ENDECTRL.RRW", 13}, {"SBRFCTRL.RRW", 14}, {"MITGLIST.RRW", 15},  {"EMALISTE.RRW", 16},
      {"RSLISTE.RRW", 17},  {"KTOMITGL.RRW", 18}, {"SALDO.RRW", 19},    {"BUCHENT.RRW", 20},   {"BAZKONTR.RRW", 21},
      {"PVERSAND.RRW", 24}, {"ERRPLZ.RRW", 25},   {"BUNDZETL.RRW", 26}, {"PETIKETT.RRW", 27},  {"PETIKETM.RRW", 29},
      {"MAHNBFRM.RRW", 31}, {"MAHNBPRK.RRW", 32}, {"MAHNBCTL.RRW", 33}, {"MSTATIST.RRW", 34},  {"EXPORTD.RRW", 35},
      {"BUCHENTM.RRW", 36}, {"OLDILIST.RRW", 38}, {"DEBILIST.RRW", 39}, {"ETIKET2B.RRW", 44},  {"ETIKETPV.RRW", 45},
      {"RECHNUNG.RRW", 47}, {"REMAHNEN.RRW", 48}, {"STKCHRT1.RRW", 49}, {"STKCHRT2.RRW", 50},  {"EMAIL.RRW", 53},
      {"BRFMKOPF.RRW", 57}, {"VBCONTRL.RRW", 61}, {"VWOHNUNG.RRW", 62}, {"MAHNBFRL.RRW", 64},  {"MBPFAEND.RRW", 65},
      {"ETIKET2D.RRW", 66}, {"MB05.RRW", 67},     {"MBZWANG.RRW", 68},  {"ETIKET2G.RRW", 72},  {"PETIKETG.RRW", 73},
      {"MAHNRCTL.RRW", 74}, {"HISTLIST.RRW", 75}, {"HWLISTE.RRW", 76},  {"CHECKBLZ.RRW", 77},  {"BUCHENLB.RRW", 78},
      {"VISRECHG.RRW", 84}, {"OPLISTE.RRW", 85},  {"ZAHLSCHEIN.RRW", 87}, {"VUD_ZSCH.RRW", 90}, {"BUCHENWR.RRW", 91},
      {"HISTSPEZI.RRW", 92}, {"MIJEORT.RRW", 93}, {"MSTATSUM.RRW", 95}, {"STAREGIO.RRW", 96},  {"BERATUNG.RRW", 98},
      {"VERGLWHG.RRW", 99}, {"VISREMAHN.RRW", 101}, {"BRFBLANKO.RRW", 104}, {"WVORLAGEN.RRW", 106},
      {"NOTERMIN.RRW", 112}, {"JETERMIN.RRW", 113}, {"CONTERMIN.RRW", 114}, {"IMPLISTE.RRW", 115}};
  for (const auto& [report, record] : fixed) EXPECT_EQ(byReport[report], record) << report;
  for (const char* own : {"MAHNA4.RRW", "ETIKET2C.RRW", "SCANBARC.RRW", "OPVSJOUR.RRW", "RECHNUNGPDF.RRW"})
    EXPECT_GT(byReport[own], 0) << own << " needs a record of its own";
}

// The ID-card dialog lists the "_AUSW.RRW" rows in record order and maps the
// n-th entry to a fixed layout and record.
TEST(DataSetTemplate, IdCardLayoutsAppearInTheOrderOfTheCardList) {
  const std::pair<const char*, int> cards[] = {
      {"A01_AUSW.RRW", 1},  {"A02_AUSW.RRW", 2},  {"A03_AUSW.RRW", 3},  {"A04_AUSW.RRW", 41}, {"A05_AUSW.RRW", 43},
      {"A06_AUSW.RRW", 46}, {"A07_AUSW.RRW", 51}, {"AKB_AUSW.RRW", 52}, {"KMI_AUSW.RRW", 55}, {"KOP_AUSW.RRW", 56},
      {"KDU_AUSW.RRW", 58}, {"VUD_AUSW.RRW", 59}, {"KLE_AUSW.RRW", 60}, {"KDO_AUSW.RRW", 63}, {"A08_AUSW.RRW", 69},
      {"A09_AUSW.RRW", 70}, {"A10_AUSW.RRW", 71}, {"K2P_AUSW.RRW", 79}, {"A11_AUSW.RRW", 80}, {"RT_AUSW.RRW", 81},
      {"A12_AUSW.RRW", 82}, {"MUP_AUSW.RRW", 83}, {"STG_AUSW.RRW", 86}, {"RTZ_AUSW.RRW", 94}, {"A13_AUSW.RRW", 97},
      {"A14_AUSW.RRW", 100}, {"A15_AUSW.RRW", 102}, {"REG_AUSW.RRW", 103}, {"A16_AUSW.RRW", 105},
      {"A17_AUSW.RRW", 107}, {"A18_AUSW.RRW", 108}};
  const StartingRows* rr = deliveredSchema().findRows("RRWRUNIN");
  ASSERT_NE(rr, nullptr);
  std::vector<std::pair<std::string, int>> listed;
  for (const auto& row : rr->rows) {
    std::string report = rr->value(row, "RI_REPORT");
    if (report.size() >= 9 && report.compare(report.size() - 9, 9, "_AUSW.RRW") == 0)
      listed.emplace_back(report, row.recordNumber);
  }
  ASSERT_EQ(listed.size(), std::size(cards));
  for (size_t n = 0; n < listed.size(); ++n) {
    EXPECT_EQ(listed[n].first, cards[n].first) << "entry " << n + 1;
    EXPECT_EQ(listed[n].second, cards[n].second) << "entry " << n + 1;
  }
}

TEST(DataSetTemplate, FieldDictionaryDescribesRealFieldsAndKeywordsDoNotShadow) {
  const StartingRows* df = deliveredSchema().findRows("MITGLDF");
  ASSERT_NE(df, nullptr);
  std::vector<std::string> persons, others;
  for (const auto& row : df->rows) {
    std::string tableName = df->value(row, "DBFNAME"), field = df->value(row, "FIELD_NAME");
    const TableSpec* t = deliveredSchema().findTable(tableName);
    ASSERT_NE(t, nullptr) << tableName;
    const FieldSpec* f = t->findField(field);
    ASSERT_NE(f, nullptr) << tableName << "." << field;
    EXPECT_EQ(df->value(row, "FIELD_TYPE"), std::string(1, f->type)) << field;
    EXPECT_EQ(df->value(row, "FIELD_LEN"), std::to_string(f->width)) << field;
    EXPECT_EQ(df->value(row, "FIELD_DEC"), std::to_string(f->decimals)) << field;
    EXPECT_FALSE(df->value(row, "BEDEUTUNG").empty()) << field;
    (tableName == "MIPERSON" ? persons : others).push_back("#" + field);
  }
  // Letters try the keywords in this order (second person first) and take
  // the first that occurs; a keyword that begins another one must come later.
  std::vector<std::string> keywords = persons;
  keywords.insert(keywords.end(), others.begin(), others.end());
  for (size_t i = 0; i < keywords.size(); ++i)
    for (size_t j = i + 1; j < keywords.size(); ++j) {
      EXPECT_NE(keywords[j].rfind(keywords[i], 0), 0u) << keywords[i] << " would replace the start of " << keywords[j];
    }
}

}  // namespace
}  // namespace zev::data
