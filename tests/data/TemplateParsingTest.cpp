// The template parsers refuse malformed lines with a message that names the
// file and the line, and read well-formed text into tables, fields and rows.
#include <gtest/gtest.h>

#include "data/DataSetPlaceholders.h"
#include "data/DataSetSchema.h"
#include "data/KeyExpressionScan.h"

namespace zev::data {
namespace {

const char* kSmallSchema =
    "group 01 \"Mitglieder\"\n"
    "# ein Kommentar\n"
    "table MITGLIED group=01 \"Mitglieder\"\n"
    "  field MITGNR C 12\n"
    "  field NAME C 30\n"
    "  field BTRG N 9 2\n"
    "  field GEBDAT D\n"
    "  field UV L\n"
    "  field NOTIZ M\n"
    "  tag IMITGNR : MITGNR\n"
    "  tag IMITGNAM : NAME+DTOS(GEBDAT)\n"
    "table ZEVSTAM1 group=01 nocatalogue\n"
    "  field ZEVNR C 2\n";

TEST(TemplateParsing, ReadsTablesFieldsAndTagsInOrder) {
  auto schema = DataSetSchema::fromText(kSmallSchema);
  ASSERT_TRUE(schema.isOk()) << schema.status().message();
  const TableSpec* m = schema->findTable("mitglied");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->fields.size(), 6u);
  EXPECT_EQ(m->fields[1].name, "NAME");
  EXPECT_EQ(m->fields[2].shapeText(), "N 9 2");
  EXPECT_EQ(m->fields[3].width, 8);
  EXPECT_EQ(m->fields[5].width, 10);
  EXPECT_EQ(m->recordLength(), 1u + 12 + 30 + 9 + 8 + 1 + 10);
  ASSERT_EQ(m->tags.size(), 2u);
  EXPECT_EQ(m->tags[1].expression, "NAME+DTOS(GEBDAT)");

  auto catalogue = schema->catalogueRows();
  ASSERT_EQ(catalogue.size(), 2u) << "ZEVSTAM1 is kept out of the catalogue";
  EXPECT_EQ(catalogue[0].indexFile, "IMITGNR");
  EXPECT_EQ(catalogue[0].indexOrder, "01");
  EXPECT_EQ(catalogue[1].indexOrder, "02");
  EXPECT_EQ(catalogue[1].anwGruppe, "Mitglieder");
}

struct BadLine {
  const char* text;
  int line;
  const char* fragment;
};

TEST(TemplateParsing, MalformedSchemaLinesNameFileAndLine) {
  const std::string head = "group 01 \"Mitglieder\"\ntable T group=01\n";  // lines 1-2
  const BadLine cases[] = {
      {"  field NAME X 30\n", 3, "Unbekannter Feldtyp \"X\""},
      {"  field NAME C\n", 3, "braucht eine Breite"},
      {"  field NAME C 300\n", 3, "braucht eine Breite"},
      {"  field VIEL_ZU_LANG C 3\n", 3, "Ungültiger Feldname"},
      {"  field name C 3\n", 3, "Ungültiger Feldname"},
      {"  field BTRG N 4 3\n", 3, "Nachkommastellen passen nicht"},
      {"  field GEBDAT D 10\n", 3, "immer die Breite 8"},
      {"  field A C 1\n  field A C 2\n", 4, "doppelt"},
      {"  field A C 1\n  tag IA A\n", 4, "fehlt \":\""},
      {"  field A C 1\n  tag IVIELZULANG : A\n", 4, "Ungültiger Indexname"},
      {"  field A C 1\n  tag IA : A UNIQUE\n", 4, "vor dem Doppelpunkt"},
      {"  field A C 1\n  tag IA foo : A\n", 4, "Unbekannte Angabe \"foo\""},
      {"  field A C 1\n  index IA : A\n", 4, "Unbekanntes Schlüsselwort \"index\""},
      {"  field A C 1\ntable U group=99\n", 4, "Gruppe \"99\" ist nicht vereinbart"},
      {"  field A C 1\ntable U\n", 4, "fehlt die Gruppe"},
      {"  field A C 1\ntable T group=01\n", 4, "doppelt vereinbart"},
      {"table U group=01\n  field A C 1\n", 2, "hat keine Felder"},
  };
  for (const auto& c : cases) {
    auto r = DataSetSchema::fromText(head + c.text, "tables.schema");
    ASSERT_FALSE(r.isOk()) << c.text;
    const std::string& msg = r.status().message();
    EXPECT_NE(msg.find("tables.schema, Zeile " + std::to_string(c.line) + ":"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
  }
  auto outside = DataSetSchema::fromText("field A C 1\n", "tables.schema");
  ASSERT_FALSE(outside.isOk());
  EXPECT_NE(outside.status().message().find("Zeile 1: Feld außerhalb einer Tabelle"), std::string::npos);
}

TEST(TemplateParsing, RowsKeepQuotedBlanksAndCheckValues) {
  auto schema = DataSetSchema::fromText(kSmallSchema);
  ASSERT_TRUE(schema.isOk());
  ASSERT_TRUE(schema
                  ->addRows("columns MITGNR | NAME | BTRG | GEBDAT | UV\n"
                            "1000001 | \"  Müller | Söhne \" | 72.00 | 1970-05-31 | T\n"
                            "1000002 | Schmidt | | | \n",
                            "rows/MITGLIED.rows")
                  .isOk());
  const StartingRows* rows = schema->findRows("MITGLIED");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->rows.size(), 2u);
  EXPECT_EQ(rows->value(rows->rows[0], "NAME"), "  Müller | Söhne ");
  EXPECT_EQ(rows->value(rows->rows[1], "BTRG"), "");
  EXPECT_EQ(rows->rows[1].line, 3);
}

TEST(TemplateParsing, MalformedRowsNameFileAndLine) {
  const BadLine cases[] = {
      {"MITGNR | NAME\n", 1, "mit \"columns\" beginnen"},
      {"columns MITGNR | VORNAME\n", 1, "kein Feld \"VORNAME\""},
      {"columns MITGNR | NAME\n1 | A | B\n", 2, "3 Werte statt 2"},
      {"columns MITGNR | BTRG\n1 | 12,50\n", 2, "keine Zahl"},
      {"columns MITGNR | BTRG\n1 | 1.234\n", 2, "mehr Nachkommastellen"},
      {"columns MITGNR | BTRG\n1 | 1234567.00\n", 2, "passt nicht"},
      {"columns MITGNR | GEBDAT\n1 | 31.05.1970\n", 2, "JJJJ-MM-TT"},
      {"columns MITGNR | UV\n1 | J\n", 2, "erlaubt sind T und F"},
      {"columns MITGNR\n1234567890123\n", 2, "länger als das Feld MITGNR"},
      {"columns # | MITGNR\n2 | A\n1 | B\n", 3, "nicht aufsteigend"},
      {"columns MITGNR | NAME\n1 | \"offen\n", 2, "nicht geschlossen"},
  };
  for (const auto& c : cases) {
    auto schema = DataSetSchema::fromText(kSmallSchema);
    ASSERT_TRUE(schema.isOk());
    Status s = schema->addRows(c.text, "rows/MITGLIED.rows");
    ASSERT_FALSE(s.isOk()) << c.text;
    EXPECT_NE(s.message().find("rows/MITGLIED.rows, Zeile " + std::to_string(c.line) + ":"), std::string::npos)
        << s.message();
    EXPECT_NE(s.message().find(c.fragment), std::string::npos) << s.message();
  }
  auto schema = DataSetSchema::fromText(kSmallSchema);
  Status unknown = schema->addRows("columns A\n", "rows/KUNDEN.rows");
  EXPECT_NE(unknown.message().find("keine Tabelle \"KUNDEN\""), std::string::npos) << unknown.message();
}

TEST(TemplateParsing, PlaceholdersOfANewDataSet) {
  auto p = DataSetPlaceholders::forNewDataSet("19", "Mieterverein Beispielstadt e.V.", "2026-03-15");
  ASSERT_TRUE(p.isOk()) << p.status().message();
  EXPECT_EQ(*p->fill("BTX${JAHRZIFFER}"), "BTX6");
  EXPECT_EQ(*p->fill("Beitrag ${JAHR-1} / ${JAHR+1}"), "Beitrag 2025 / 2027");
  EXPECT_EQ(*p->fill("${JAHR}0101"), "20260101");
  EXPECT_EQ(*p->fill("${VEREIN}: ${VEREINSNAME}"), "19: Mieterverein Beispielstadt e.V.");
  EXPECT_FALSE(p->fill("${UNBEKANNT}").isOk());
  EXPECT_FALSE(p->fill("${JAHR").isOk());
  EXPECT_FALSE(DataSetPlaceholders::forNewDataSet("1", "X", "2026-03-15").isOk());
  EXPECT_FALSE(DataSetPlaceholders::forNewDataSet("19", "", "2026-03-15").isOk());
}

TEST(TemplateParsing, KeyExpressionFieldsLeaveOutFunctionsAndLiterals) {
  struct Case {
    const char* expr;
    std::vector<std::string> fields;
    std::vector<std::string> leading;
  };
  const Case cases[] = {
      {"MITGNR+DTOS(ADRDAT)", {"MITGNR", "ADRDAT"}, {"MITGNR", "ADRDAT"}},
      {"MDT+LSFACH+STR(STATUSLS,1)", {"MDT", "LSFACH", "STATUSLS"}, {"MDT", "LSFACH", "STATUSLS"}},
      {"upper(name) + \"X\" + vname", {"NAME", "VNAME"}, {"NAME", "VNAME"}},
      {"IIF(UV = .T., 'J', 'N')", {"UV"}, {"UV"}},
      {"STR(BETRAG, 9, 2)", {"BETRAG"}, {"BETRAG"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyExpressionScan::fieldNames(c.expr), c.fields) << c.expr;
    EXPECT_EQ(KeyExpressionScan::leadingFields(c.expr), c.leading) << c.expr;
  }
}

}  // namespace
}  // namespace zev::data
