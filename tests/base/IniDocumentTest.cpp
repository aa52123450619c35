#include <gtest/gtest.h>

#include "base/IniDocument.h"

namespace zev {
namespace {

// The data directory's ZEV4W.INI as a Windows workstation left it: CR LF,
// code page 1252 ("BZ\xDC" is "BZÜ"), comments, blank separator lines.
const std::string kDataIni =
    "; Einstellungen des Vereins\r\n"
    "[System]\r\n"
    "ProgrammStop=0\r\n"
    "Pollzeit = 10 \r\n"
    "Multi=0 \r\n"
    "EditDlg=\"-1\"\r\n"
    "\r\n"
    "[Einstellungen]\r\n"
    "; Pfade der Ausgabe\r\n"
    "Ausgabepfad=C:\\ZEVWIN\\\r\n"
    "MB-RA-Kosten= 35,70\r\n"
    "\r\n"
    "[Directory]\r\n"
    "BZ\xDC" "Buchen=C:\\\r\n";

TEST(IniDocument, LooksUpSectionsAndKeysWithoutRegardToCase) {
  IniDocument doc = IniDocument::parse(kDataIni);
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"System", "ProgrammStop", "0"},
      {"SYSTEM", "programmstop", "0"},
      {"system", "POLLZEIT", "10"},        // blanks around key and value do not count
      {"System", "Multi", "0"},            // written as "0 " with a trailing blank
      {"System", "EditDlg", "-1"},         // enclosing quotes are removed
      {"Einstellungen", "MB-RA-Kosten", "35,70"},
      {"Einstellungen", "Ausgabepfad", "C:\\ZEVWIN\\"},
      {"directory", "bzübuchen", "C:\\"},  // umlaut in a key, read from code page 1252
      {"System", "Stopzeit", std::nullopt},
      {"Rechnungen", "Mahnen", std::nullopt},
      {"Einstellungen", "; Pfade der Ausgabe", std::nullopt},  // comments are no keys
  };
  for (const auto& c : cases) EXPECT_EQ(doc.get(c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(doc.sections(), (std::vector<std::string>{"System", "Einstellungen", "Directory"}));
  EXPECT_EQ(doc.keys("system"), (std::vector<std::string>{"ProgrammStop", "Pollzeit", "Multi", "EditDlg"}));
}

TEST(IniDocument, TheFirstOfEqualSectionsAndKeysCounts) {
  IniDocument doc = IniDocument::parse(
      "Lose=vor jedem Abschnitt\n[A]\nx=1\nX=2\n[a]\nx=3\ny=4\n");
  EXPECT_EQ(doc.get("A", "x"), "1");
  EXPECT_EQ(doc.get("A", "y"), std::nullopt);  // only the first [A] is read, as Windows does
  EXPECT_EQ(doc.sections(), std::vector<std::string>{"A"});
}

TEST(IniDocument, ChangingAValueKeepsEveryOtherByte) {
  IniDocument doc = IniDocument::parse(kDataIni);
  bool changed = false;
  ASSERT_TRUE(doc.set("system", "programmstop", "1", &changed));
  EXPECT_TRUE(changed);
  ASSERT_TRUE(doc.set("Einstellungen", "MB-RA-Kosten", "17,85"));
  std::string expected = kDataIni;
  expected.replace(expected.find("ProgrammStop=0"), 14, "ProgrammStop=1");
  expected.replace(expected.find("MB-RA-Kosten= 35,70"), 19, "MB-RA-Kosten= 17,85");
  EXPECT_EQ(doc.serialize(), expected);

  ASSERT_TRUE(doc.set("System", "ProgrammStop", "1", &changed));
  EXPECT_FALSE(changed);
}

TEST(IniDocument, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile) {
  IniDocument doc = IniDocument::parse(kDataIni);
  ASSERT_TRUE(doc.set("System", "Stopzeit", "120"));
  ASSERT_TRUE(doc.set("DBF_Rec_Change", "Change", "32400\\32410\\MITGLIED\\17\\1000"));
  std::string expected = kDataIni;
  expected.insert(expected.find("\r\n\r\n[Einstellungen]") + 2, "Stopzeit=120\r\n");
  expected += "\r\n[DBF_Rec_Change]\r\nChange=32400\\32410\\MITGLIED\\17\\1000\r\n";
  EXPECT_EQ(doc.serialize(), expected);
  EXPECT_EQ(doc.get("dbf_rec_change", "CHANGE"), "32400\\32410\\MITGLIED\\17\\1000");
}

TEST(IniDocument, KeepsTheLineEndsOfTheFile) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"[A]\nx=1\n", "[A]\nx=1\ny=2\n"},                 // a Linux file stays LF
      {"[A]\r\nx=1", "[A]\r\nx=1\r\ny=2"},               // no line end at the end stays so
      {"", "[A]\r\ny=2\r\n"},                            // a new file gets Windows line ends
      {"[B]\r\nz=3\r\n", "[B]\r\nz=3\r\n\r\n[A]\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n\r\n[B]\r\n", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"},  // blank separator stays below
  };
  for (const auto& c : cases) {
    IniDocument doc = IniDocument::parse(c.before);
    ASSERT_TRUE(doc.set("A", "y", "2"));
    EXPECT_EQ(doc.serialize(), c.after) << c.before;
  }
}

TEST(IniDocument, RemovesKeysAndSections) {
  IniDocument doc = IniDocument::parse(kDataIni);
  EXPECT_TRUE(doc.removeKey("system", "MULTI"));
  EXPECT_FALSE(doc.removeKey("System", "Multi"));
  EXPECT_TRUE(doc.removeSection("einstellungen"));
  EXPECT_FALSE(doc.removeSection("Einstellungen"));
  EXPECT_EQ(doc.serialize(),
            "; Einstellungen des Vereins\r\n[System]\r\nProgrammStop=0\r\nPollzeit = 10 \r\nEditDlg=\"-1\"\r\n\r\n"
            "[Directory]\r\nBZ\xDC" "Buchen=C:\\\r\n");
}

TEST(IniDocument, WritesTheCodePageOfTheFile) {
  IniDocument doc = IniDocument::parse("[Einstellungen]\r\n");
  ASSERT_TRUE(doc.set("Einstellungen", "RTYP1", "Gebühr 5 €"));
  EXPECT_EQ(doc.serialize(), "[Einstellungen]\r\nRTYP1=Geb\xFChr 5 \x80\r\n");
  EXPECT_EQ(doc.get("Einstellungen", "RTYP1"), "Gebühr 5 €");

  // A character the Windows code page does not have is refused, not turned into "?".
  Status s = doc.set("Einstellungen", "RTYP2", "Łódź");
  EXPECT_EQ(s.code(), StatusCode::InvalidArgument);
  EXPECT_EQ(doc.get("Einstellungen", "RTYP2"), std::nullopt);
}

TEST(IniDocument, UnderstandsFilesSavedAsUtf8) {
  // With a byte-order mark, and without one (a Linux editor).
  for (std::string bom : {std::string("\xEF\xBB\xBF"), std::string()}) {
    IniDocument doc = IniDocument::parse(bom + "[Directory]\nBZÜBuchen=C:\\\n");
    EXPECT_EQ(doc.get("Directory", "BZÜBuchen"), "C:\\");
    ASSERT_TRUE(doc.set("Directory", "Ort", "Köln"));
    EXPECT_EQ(doc.serialize(), bom + "[Directory]\nBZÜBuchen=C:\\\nOrt=Köln\n");
  }
}

TEST(IniDocument, RefusesTextThatWouldBreakTheFile) {
  IniDocument doc = IniDocument::parse(kDataIni);
  const std::string before = doc.serialize();
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"System", "ProgrammStop", "0\r\n[Directory]\r\nSysDir=X:\\"},  // a value may not add lines
      {"System", "a=b", "1"},
      {"Sys]tem", "x", "1"},
      {"System", "", "1"},
      {"", "x", "1"},
      {"System", "[x", "1"},
      {"System", "x", std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.set(c.section, c.key, c.value).code(), StatusCode::InvalidArgument) << c.key;
  EXPECT_EQ(doc.serialize(), before);
}

}  // namespace
}  // namespace zev
