// The message text as it goes over the wire: header lines, line limits,
// encodings, the date in German time, and refusals of unusable input.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "mail/MessageBuilder.h"
#include "mail/MimeEncoding.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::mail {
namespace {

MailMessage plainLetter() {
  MailMessage m;
  m.from = {"info@mieterverein-beispiel.de", "Mieterverein"};
  m.to = {{"erika.mueller@example.org", "Erika Müller"}};
  m.subject = "Beitragsrechnung 2026";
  m.text = "Guten Tag,\nanbei die Rechnung.\n";
  return m;
}

std::string headerOf(const std::string& text) { return text.substr(0, text.find("\r\n\r\n") + 2); }

// The unfolded value of a header field ("" when missing).
std::string field(const std::string& text, const std::string& name) {
  std::string head = "\r\n" + headerOf(text);
  size_t p = head.find("\r\n" + name + ": ");
  if (p == std::string::npos) return "";
  size_t start = p + name.size() + 4;
  size_t end = start;
  while ((end = head.find("\r\n", end)) + 2 < head.size() && head[end + 2] == ' ') end += 2;
  std::string value = head.substr(start, end - start);
  for (size_t q; (q = value.find("\r\n")) != std::string::npos;) value.erase(q, 2);
  return value;
}

TEST(MessageBuilder, DateIsGermanTimeFromThePlatformClock) {
  struct Case {
    int y, mo, d, h, mi;
    const char* date;
  } cases[] = {
      {2026, 3, 2, 9, 5, "Mon, 2 Mar 2026 09:05:00 +0100"},
      {2026, 3, 29, 1, 59, "Sun, 29 Mar 2026 01:59:00 +0100"},  // last Sunday of March, before the change
      {2026, 3, 29, 3, 0, "Sun, 29 Mar 2026 03:00:00 +0200"},   // after it
      {2026, 7, 14, 23, 30, "Tue, 14 Jul 2026 23:30:00 +0200"},
      {2026, 10, 25, 2, 30, "Sun, 25 Oct 2026 02:30:00 +0200"},  // the repeated hour counts as summer time
      {2026, 10, 25, 3, 0, "Sun, 25 Oct 2026 03:00:00 +0100"},
      {2027, 12, 31, 18, 0, "Fri, 31 Dec 2027 18:00:00 +0100"},
  };
  zev::test::TestPlatform platform;
  MessageBuilder builder(platform);
  for (const Case& c : cases) {
    platform.setNow(DateTime{Date::fromYmd(c.y, c.mo, c.d), c.h * 3600 + c.mi * 60, 0});
    auto built = builder.build(plainLetter());
    ASSERT_TRUE(built);
    EXPECT_EQ(field(built->text, "Date"), c.date);
    EXPECT_EQ(built->messageId.substr(0, 15),
              fmt::format("<{}{:02}{:02}00", Date::fromYmd(c.y, c.mo, c.d).toDtos(), c.h, c.mi));
    EXPECT_TRUE(built->messageId.ends_with("@mieterverein-beispiel.de>"));
  }
}

TEST(MessageBuilder, SubjectIsEncodedOnlyWhenItHasToBe) {
  zev::test::TestPlatform platform;
  MessageBuilder builder(platform);
  struct Case {
    std::string subject;
    bool encoded;
  } cases[] = {
      {"Beitragsrechnung 2026", false},
      {"Einladung zur Mitgliederversammlung", false},
      {"Kündigung bestätigt", true},
      {"Preis in €", true},
      {"=?UTF-8?B?eA==?= sieht aus wie ein codiertes Wort", true},
  };
  for (const Case& c : cases) {
    MailMessage m = plainLetter();
    m.subject = c.subject;
    auto built = builder.build(m);
    ASSERT_TRUE(built);
    std::string subject = field(built->text, "Subject");
    EXPECT_EQ(subject.starts_with("=?UTF-8?B?"), c.encoded) << subject;
    if (!c.encoded) {
      EXPECT_EQ(subject, c.subject);
    }
  }
}

TEST(MessageBuilder, EveryLineEndsWithCrLfAndKeepsTheLengthLimits) {
  zev::test::TestPlatform platform;
  MessageBuilder builder(platform);
  MailMessage m = plainLetter();
  m.subject =
      "Ihre Unterlagen zur Beratung über die Nebenkostenabrechnung, die Mieterhöhung und die "
      "Modernisierungsankündigung Ihrer Vermieterin – bitte bis Ende März prüfen";
  for (int i = 0; i < 12; ++i)
    m.to.push_back({"mitglied" + std::to_string(i) + "@example.org",
                    "Mitglied Nummer " + std::to_string(i) + " Müller-Lüdenscheidt"});
  m.cc = {{"vorstand@mieterverein-beispiel.de", "Vorstand, Mieterverein \"Beispiel\""}};
  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "ä";
  m.text = std::string(2500, 'x') + "\nkurz\r\n" + umlauts + "   \n";
  m.attachments.push_back({"Anhang mit einem sehr langen Namen über Rückstände, Säumniszuschläge und Gebühren 2026.pdf",
                           "", std::string(10000, '\x07')});
  auto built = builder.build(m);
  ASSERT_TRUE(built);
  const std::string& t = built->text;
  const std::string head = headerOf(t);
  size_t start = 0;
  while (start < t.size()) {
    size_t end = t.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "letzte Zeile ohne CR LF";
    std::string line = t.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "einzelnes CR oder LF: " << line;
    EXPECT_LE(line.size(), 998u);
    // Header lines and the encoded parts keep to the recommended 78.
    EXPECT_LE(line.size(), 78u) << line;
    for (unsigned char c : line) EXPECT_LT(c, 128) << line;
    start = end + 2;
  }
  EXPECT_EQ(field(t, "Cc"), "\"Vorstand, Mieterverein \\\"Beispiel\\\"\" <vorstand@mieterverein-beispiel.de>");
  EXPECT_NE(head.find("Content-Type: multipart/mixed;\r\n boundary=\"=_ZevWin_"), std::string::npos);
}

TEST(MessageBuilder, BccGoesToTheEnvelopeOnlyAndEveryRecipientOnce) {
  zev::test::TestPlatform platform;
  MessageBuilder builder(platform);
  MailMessage m = plainLetter();
  m.cc = {{"Erika.Mueller@example.org", ""}, {"kasse@mieterverein-beispiel.de", ""}};
  m.bcc = {{"archiv@mieterverein-beispiel.de", ""}};
  auto built = builder.build(m);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->envelopeRecipients,
            (std::vector<std::string>{"erika.mueller@example.org", "kasse@mieterverein-beispiel.de",
                                      "archiv@mieterverein-beispiel.de"}));
  EXPECT_EQ(built->text.find("archiv@"), std::string::npos);
  EXPECT_EQ(built->text.find("Bcc"), std::string::npos);
  EXPECT_EQ(built->envelopeFrom, "info@mieterverein-beispiel.de");

  // Only blind copies: the header says so instead of naming anyone.
  m.to.clear();
  m.cc.clear();
  built = builder.build(m);
  ASSERT_TRUE(built);
  EXPECT_EQ(field(built->text, "To"), "undisclosed-recipients:;");
  EXPECT_EQ(built->envelopeRecipients, std::vector<std::string>{"archiv@mieterverein-beispiel.de"});
}

TEST(MessageBuilder, UnusableInputIsRefusedWithAGermanMessage) {
  zev::test::TestPlatform platform;
  MessageBuilder builder(platform);
  struct Case {
    const char* what;
    MailMessage message;
    const char* error;
  };
  std::vector<Case> cases;
  MailMessage m = plainLetter();
  m.from.address = "";
  cases.push_back({"kein Absender", m, "Mailabsender From fehlt"});
  m = plainLetter();
  m.to.clear();
  cases.push_back({"kein Empfänger", m, "Mailempfaenger To fehlt"});
  m = plainLetter();
  m.to[0].address = "erika@example.org\r\nBcc: alle@example.org";
  cases.push_back(
      {"Zeilenumbruch in der Adresse", m, "Ungültige E-Mail-Adresse: »erika@example.org\r\nBcc: alle@example.org«"});
  m = plainLetter();
  m.cc = {{"ohne-at-zeichen", ""}};
  cases.push_back({"Adresse ohne @", m, "Ungültige E-Mail-Adresse: »ohne-at-zeichen«"});
  m = plainLetter();
  m.to[0].address = "jürgen@example.org";
  cases.push_back({"Umlaut in der Adresse", m, "Ungültige E-Mail-Adresse: »jürgen@example.org«"});
  for (const Case& c : cases) {
    auto built = builder.build(c.message);
    ASSERT_FALSE(built) << c.what;
    EXPECT_EQ(built.status().message(), c.error) << c.what;
  }

  // A line break typed into the subject or a name cannot start a header line.
  m = plainLetter();
  m.subject = "Hallo\r\nBcc: alle@example.org";
  m.to[0].displayName = "Erika\nX-Spam: ja";
  auto built = builder.build(m);
  ASSERT_TRUE(built);
  EXPECT_EQ(headerOf(built->text).find("\r\nBcc:"), std::string::npos);
  EXPECT_EQ(headerOf(built->text).find("\r\nX-Spam:"), std::string::npos);
  EXPECT_EQ(field(built->text, "Subject"), "Hallo  Bcc: alle@example.org");
}

TEST(MessageBuilder, AMissingAttachmentFileIsNamed) {
  zev::test::TestPlatform platform;
  zev::test::TempDir dir;
  auto a = MailAttachment::fromFile(platform, dir / "Rechnung.pdf");
  ASSERT_FALSE(a);
  EXPECT_EQ(a.status().message(), "Datei " + (dir / "Rechnung.pdf").string() + " nicht gefunden.");
  std::ofstream(dir / "Rechnung.pdf") << "%PDF";
  a = MailAttachment::fromFile(platform, dir / "Rechnung.pdf");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->fileName, "Rechnung.pdf");
  EXPECT_EQ(a->bytes, "%PDF");
}

TEST(MimeEncoding, QuotedPrintableFollowsTheRules) {
  struct Case {
    std::string text, encoded;
  } cases[] = {
      {"Grüße", "Gr=C3=BC=C3=9Fe"},
      {"a=b", "a=3Db"},
      {"Zeile mit Blank am Ende \nnächste", "Zeile mit Blank am Ende=20\r\nn=C3=A4chste"},
      {"Tab am Ende\t", "Tab am Ende=09"},
      {"eins\rzwei\r\ndrei\n", "eins\r\nzwei\r\ndrei\r\n"},
      {"From Berlin\nVon From", "=46rom Berlin\r\nVon From"},
      {".Punkt", ".Punkt"},
      {std::string(76, 'a'), std::string(76, 'a')},
      {std::string(77, 'a'), std::string(75, 'a') + "=\r\naa"},
      {std::string(74, 'a') + "ü", std::string(74, 'a') + "=\r\n=C3=BC"},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedPrintableEncode(c.text), c.encoded) << c.text;
}

TEST(MimeEncoding, EncodedWordsAreShortAndNeverSplitACharacter) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Grüße aus Köln – 😀 ";
  std::vector<std::string> words = encodedWords(text, 40);
  ASSERT_GT(words.size(), 5u);
  EXPECT_LE(words[0].size(), 40u);
  std::string back;
  for (const std::string& w : words) {
    EXPECT_LE(w.size(), 75u);
    ASSERT_TRUE(w.starts_with("=?UTF-8?B?") && w.ends_with("?="));
    auto piece = base64Decode(w.substr(10, w.size() - 12));
    ASSERT_TRUE(piece);
    // Each word is whole UTF-8 on its own.
    size_t pos = 0;
    while (pos < piece->size()) EXPECT_NE(nextUtf8(*piece, pos), U'\uFFFD') << w;
    back += *piece;
  }
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace zev::mail
