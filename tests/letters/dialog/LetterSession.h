// A clerk's workstation for the letters to members: the members of the
// lists' sessions in a new data set, the delivered layouts, a text block
// and an event kind, the program started on it, the dialog "Brief an
// Mitglieder" opened from its menu command and the report runtime started
// as the program starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "framework/BrowseGrid.h"
#include "letters/dialog/LetterDialog.h"
#include "letters/dialog/LetterRegistration.h"
#include "lists/ListSession.h"
#include "support/CommandRun.h"

namespace zev::test {

// A resignation letter: the address lines are left out (the layout prints
// the address in the window), the salutation, dates and amounts merged.
inline const char* kResignationText =
    "#Adresse\r\n"
    "#Anrede\r\n"
    "\r\n"
    "wir bestätigen Ihren Austritt zum #Kündigung.\r\n"
    "Mitgliedsnummer: #M-Nr.\r\n"
    "#?Bitte überweisen Sie noch #Betrag€.\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n";

class LetterSession {
 public:
  explicit LetterSession(int extra = 0, const std::string& folder = "zevbrief") : s(sessionMembers(extra), folder) {
    for (const char* l : {"BRIEFSTD.RRW", "BRIEFPDF.RRW", "BRFBLANKO.RRW", "AUSTCTRL.RRW", "ENDECTRL.RRW",
                          "SBRFCTRL.RRW"})
      std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / l,
                                 s.w.data() / l, std::filesystem::copy_options::overwrite_existing);
    appendRow(s.w.table("TEXTSTND"), {{"TXTNR", "AU1"}, {"TITEL", "Austritt"}, {"TEXT", kResignationText}});
    appendRow(s.w.table("HPROFILE"), {{"ID", "0007"}, {"FUNKTION", "Brief Austritt"}, {"AKTIV", "J"}});
    letters::registerLetters(s.w.app(), [this](output::ReportRunContext& c) {
      c.runtime = std::filesystem::absolute(programPath("zevreport"));
      c.windowFolder = s.w.dir.path() / "fenster";
      c.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"},
                              {"ZEV_REPORT_WINDOWS", (s.w.dir.path() / "fenster").string()}};
    });
  }

  letters::LetterDialog& open() {
    auto* d = dynamic_cast<letters::LetterDialog*>(s.w.app().openFunction(601));
    EXPECT_NE(d, nullptr);
    s.w.app().processPosted();
    return *d;
  }
  void click(letters::LetterDialog& d, int id) {
    d.userClick(id);
    s.w.app().processPosted();
  }
  void tick(letters::LetterDialog& d, int id, bool on = true) {
    d.userSetCheck(id, on);
    s.w.app().processPosted();
  }
  void type(letters::LetterDialog& d, int id, const std::string& text) {
    d.userSetText(id, text);
    s.w.app().processPosted();
  }
  // Types member numbers into 2203 and confirms each with "&Hinzufügen".
  void pick(letters::LetterDialog& d, const std::vector<std::string>& numbers) {
    for (const std::string& nr : numbers) {
      type(d, letters::LetterDialog::kNummern, nr);
      click(d, letters::LetterDialog::kHinzufuegen);
    }
  }
  // Moves the browse `list` to the row whose first cell is `first` and
  // presses Space there (marks or unmarks it); false when no row shows it.
  bool toggleRow(letters::LetterDialog& d, int list, const std::string& first) {
    fw::BrowseGrid* g = d.browse(list);
    if (!g) return false;
    for (size_t i = 0; i < g->rows().size(); ++i)
      if (!g->rows()[i].cells.empty() && g->rows()[i].cells[0] == first) {
        g->userClick(static_cast<int>(i));
        g->userKey(fw::BrowseKey::Space);
        s.w.app().processPosted();
        return true;
      }
    return false;
  }
  int waitReport(const letters::LetterDialog& d) {
    int pid = d.lastResult().report.pid;
    EXPECT_GT(pid, 0) << "no report run was started";
    if (pid <= 0) return -1;
    auto rc = s.w.platform.waitProcess(pid);
    return rc.isOk() ? *rc : -1;
  }
  std::filesystem::path table(const std::string& name) const { return s.w.table(name); }
  ScriptedUi& ui() { return s.w.ui; }

  ListSession s;
};

// A word on a PDF page and where it stands, in millimetres from the page's
// top left corner (pdftotext -bbox).
struct PdfWord {
  int page = 0;
  std::string text;
  double x = 0, y = 0, right = 0, bottom = 0;
};
inline std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
  std::string html = commandOutput("pdftotext -bbox " + shellQuote(pdf.string()) + " -");
  std::vector<PdfWord> words;
  static const std::regex page("<page ");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  constexpr double mm = 25.4 / 72.0;
  int n = 0;
  size_t at = 0;
  while (at < html.size()) {
    size_t nextPage = html.find("<page ", at);
    size_t nextWord = html.find("<word ", at);
    if (nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && nextPage < nextWord) {
      ++n;
      at = nextPage + 6;
      continue;
    }
    size_t end = html.find("</word>", nextWord);
    std::smatch m;
    std::string one = html.substr(nextWord, end + 7 - nextWord);
    if (std::regex_match(one, m, word))
      words.push_back({n, m[5], std::stod(m[1]) * mm, std::stod(m[2]) * mm, std::stod(m[3]) * mm,
                       std::stod(m[4]) * mm});
    at = end + 7;
  }
  return words;
}

}  // namespace zev::test
