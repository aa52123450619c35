// The exchange files of the lists as bytes: the three registration-office
// formats, the umbrella association's legal-protection file and its CSV
// form, with their member-number and name rules.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "lists/DmbRegistration.h"
#include "lists/EmaInquiry.h"

namespace zev::lists {
namespace {

std::string utf8(const std::string& cp1252) { return codePageToUtf8(cp1252, CodePage::Cp1252); }

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < bytes.size()) {
    size_t e = bytes.find("\r\n", p);
    EXPECT_NE(e, std::string::npos) << "every line ends with CR LF";
    if (e == std::string::npos) break;
    out.push_back(bytes.substr(p, e - p));
    p = e + 2;
  }
  return out;
}

std::vector<EmaRow> sampleRows() {
  EmaRow a;
  a.MITGNR = "1000007";
  a.NAME = "Müller";
  a.VORNAME = "Jürgen";
  a.SEX = "M";
  a.GEBDAT = "05031961";
  a.PLZ = "50667";
  a.ORT = "Köln";
  a.STRASSE = "Hauptstraße";
  a.HNR = "12";
  a.HNRZUSATZ = "a";
  EmaRow b;
  b.MITGNR = "10000142P";
  b.NAME = "Weiß";
  b.VORNAME = "Änne";
  b.PLZ = "80331";
  b.ORT = "München";
  b.STRASSE = "Am Markt";
  EmaRow answered = a;
  answered.MITGNR = "1000021";
  answered.ERGEBNIS = "01";
  return {a, answered, b};
}

TEST(EmaInquiryFile, OlmeraFormatLeavesAddressOrBirthDateEmpty) {
  std::string f = writeEmaFile(EmaFormat::Olmera, sampleRows(), {}, Date::fromYmd(2026, 3, 2));
  auto l = lines(f);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "ISO 8859-1;E;nvwbemige");
  EXPECT_EQ(l[1], "AZ;NB;AGS;FN;VN;GEB;FAS;PLZ;ORT;STR;HNR;GZ");
  EXPECT_EQ(utf8(l[2]), "1000007;N;11000000;Müller;Jürgen;05031961;LD;;;;;0");
  EXPECT_EQ(utf8(l[3]), "10000142P;N;11000000;Weiß;Änne;;LD;80331;München;Am Markt;;0");
  EXPECT_NE(f.find("M\xFCller"), std::string::npos) << "ANSI, not UTF-8";
}

TEST(EmaInquiryFile, RiserFormatHasDottedBirthDatesAndSeparateSuffix) {
  auto l = lines(writeEmaFile(EmaFormat::Riser, sampleRows(), {}, Date::fromYmd(2026, 3, 2)));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0],
            "AKTENZEICHEN;NACHNAME;VORNAME;GESCHLECHT;GEBURTSDATUM;PLZ;ORT;STRASSE;HAUSNUMMER;HAUSNUMMERZUSATZ");
  EXPECT_EQ(utf8(l[1]), "1000007;Müller;Jürgen;M;05.03.1961;50667;Köln;Hauptstraße;12;a");
  EXPECT_EQ(utf8(l[2]), "10000142P;Weiß;Änne;;;80331;München;Am Markt;;");
}

TEST(EmaInquiryFile, MesoFormatIsFixedWidthWithHeaderAndTrailer) {
  EmaSender s{"Mieterverein Musterstadt e.V.", "Beratungsstelle Süd", "Lindenstraße 7", "12345", "Musterstadt"};
  auto rows = sampleRows();
  rows[0].HNR = "0012";
  auto l = lines(writeEmaFile(EmaFormat::Meso, rows, s, Date::fromYmd(2026, 3, 2)));
  ASSERT_EQ(l.size(), 4u);
  const std::string& h = l[0];
  EXPECT_EQ(h.substr(0, 11), "AA102032026");
  EXPECT_EQ(h.substr(11, 20), std::string(20, ' '));
  EXPECT_EQ(utf8(h.substr(31, 45)), "Mieterverein Musterstadt e.V." + std::string(16, ' '));
  EXPECT_EQ(utf8(h.substr(76, 45)), "Beratungsstelle Süd" + std::string(26, ' '));
  EXPECT_EQ(utf8(h.substr(121, 45)), "Lindenstraße" + std::string(33, ' '));
  EXPECT_EQ(h.substr(166, 4 + 2 + 5), "0007  12345");
  EXPECT_EQ(h.size(), 3u + 8 + 20 + 45 * 3 + 4 + 2 + 5 + 45);
  // AA2: every field at its full width.
  const size_t width = 3 + 14 + 30 + 20 + 30 + 20 + 30 + 1 + 8 + 30 + 5 + 30 + 35 + 4 + 4;
  ASSERT_EQ(l[1].size(), width);
  ASSERT_EQ(l[2].size(), width);
  EXPECT_EQ(l[1].substr(0, 17), "AA21000007       ");
  EXPECT_EQ(utf8(l[1].substr(17, 30)), "Müller" + std::string(24, ' '));
  EXPECT_EQ(l[1].substr(width - 8), "0012a   ");
  EXPECT_EQ(l[3], "AA30000002") << "the answered row is not asked again";
}

TEST(DmbRegistrationFile, MemberNumbersNamesAndFixedRecord) {
  EXPECT_EQ(dmbMemberNumber("K000123", 7), "75000123");
  EXPECT_EQ(dmbMemberNumber("k000123", 7), "75000123");
  EXPECT_EQ(dmbMemberNumber("1000123456", 10), "10001234");
  EXPECT_EQ(dmbMemberNumber("4711", 7), "4711");

  std::string n1, n2;
  dmbNameLines("Müller", "Jürgen", "Müller", "Änne", "6", n1, n2);
  EXPECT_EQ(n1, "Müller, Jürgen");
  EXPECT_EQ(n2, "Müller, Änne");
  dmbNameLines("Müller-Lüdenscheidt", "Hans-Jürgen und Marie-Luise", "", "", "6", n1, n2);
  EXPECT_EQ(n1, "Müller-Lüdenscheidt, Hans-Jürgen");
  EXPECT_EQ(n2, "und Marie-Luise");
  dmbNameLines("Müller-Lüdenscheidt", "Hans-Jürgen und Marie-Luise", "", "", "1", n1, n2);
  EXPECT_EQ(n1, "Müller-Lüdenscheidt, Hans-Jürgen und Marie-Luise") << "only couples are split";
  EXPECT_EQ(n2, "");

  DmbRecord r;
  r.NRVEREIN = "047";
  r.MITGNR = "1000007";
  r.NAME1 = "Müller, Jürgen";
  r.STRASSE = "Hauptstraße 12a";
  r.PLZ = "50667";
  r.ORT = "Köln";
  r.ANFANGM = Date::fromYmd(2001, 4, 1);
  r.ANFANGR = Date::fromYmd(2002, 1, 1);
  r.ENDER = Date::fromYmd(2026, 12, 31);
  auto l = lines(writeDmbFile({r, r}));
  ASSERT_EQ(l.size(), 2u);
  const std::string& s = l[0];
  ASSERT_EQ(s.size(), 1u + 3 + 8 + 30 + 30 + 35 + 3 + 5 + 30 + 4 + 8 * 5 + 2);
  EXPECT_EQ(s.substr(0, 12), "104701000007");
  EXPECT_EQ(utf8(s.substr(12, 30)), "Müller, Jürgen" + std::string(16, ' '));
  EXPECT_EQ(s.substr(145, 4), "    ");
  EXPECT_EQ(s.substr(149, 40), "01042001" + std::string(8, ' ') + std::string(8, ' ') + "0101200231122026");
  EXPECT_EQ(s.substr(189), "  ");
}

TEST(DmbRegistrationFile, CsvFormQuotesEveryValue) {
  DmbRecord r;
  r.MITGNRORIG = "1000007";
  r.name = "Groß";
  r.vname = "Björn \"Bö\"";
  r.anrede = "Herrn";
  r.STRASSE = "Am Markt";
  r.PLZ = "50667";
  r.ORT = "Köln";
  r.ANFANGR = Date::fromYmd(2002, 1, 1);
  auto l = lines(writeRsvCsvFile({r}));
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], "MITGNR;NAME;VORNAME;ANREDE;STRASSE;PLZ;ORT;RS_ANMELDG;RS_ABMELDG");
  EXPECT_EQ(utf8(l[1]), "\"1000007\";\"Groß\";\"Björn \"\"Bö\"\"\";\"Herrn\";\"Am Markt\";\"50667\";\"Köln\";\"01.01.2002\";\"\"");
}

}  // namespace
}  // namespace zev::lists
