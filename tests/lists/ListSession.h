// A clerk's workstation for the member lists: a new data set with members
// (and their insurance, bank, second-person and note rows), the delivered
// layouts, the program started on it, the "Listen" dialog opened from the
// menu command, and the report runtime started as the program starts it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Money.h"
#include "base/StringUtil.h"
#include "data/DataSession.h"
#include "data/ReportLayoutCopy.h"
#include "lists/MemberListDialog.h"
#include "lists/MemberListsRegistration.h"
#include "support/CommandRun.h"
#include "support/FileText.h"
#include "support/GermanAmount.h"
#include "support/PdfText.h"
#include "support/ShellWorkplace.h"
#include "xbase/WorkArea.h"

namespace zev::test {

struct Member {
  std::string nr, anredkz = "1", name, vname, strasse, plz, ort;
  Date gebdat, aufndat = Date::fromYmd(2001, 4, 1), endem;
  std::string email, land;
  Money obtrg, onachg1;
  // Legal-protection insurance (when eintr is set).
  Date eintr, ender;
  std::string rsvstr, rsvplz, rsvort;
  Money oprm1;
  // Second person (when name2 is set).
  std::string name2, vname2, strasse2, plz2, ort2;
  Date gebdat2;
  // A note (when verweis is set); the remark may hold the euro byte.
  std::string verweis, bemerkCp850;
  // Direct-debit data (when iban is set).
  std::string iban, bank;
};

// The members every session test starts from (2 March 2026 is "today"):
// 1000001..1000006 with the cases of the tests, then `extra` members in
// Köln with open dues, so that the lists run over several pages.
inline std::vector<Member> sessionMembers(int extra = 0) {
  std::vector<Member> m;
  auto add = [&](Member x) { m.push_back(std::move(x)); };
  Member a;
  a.nr = "1000001"; a.name = "Müller"; a.vname = "Jürgen"; a.strasse = "Hauptstraße 12a"; a.plz = "50667";
  a.ort = "Köln"; a.gebdat = Date::fromYmd(1961, 3, 5); a.email = "juergen.mueller@example.org";
  a.obtrg = Money::fromCents(7250); a.eintr = Date::fromYmd(2002, 1, 1); a.rsvstr = "Hauptstraße 12a";
  a.rsvplz = "50667"; a.rsvort = "Köln"; a.oprm1 = Money::fromCents(1800);
  a.verweis = "H-0001"; a.bemerkCp850 = std::string("Kaution 500 ") + '\x80' + " hinterlegt";
  add(a);
  Member b;
  b.nr = "1000002"; b.anredkz = "2"; b.name = "Schäfer"; b.vname = "Änne"; b.strasse = "Am Markt"; b.plz = "80331";
  b.ort = "München"; b.obtrg = Money::fromCents(1225); b.name2 = "Schäfer"; b.vname2 = "Björn";
  b.strasse2 = "Lindenweg 5 B"; b.plz2 = "80331"; b.ort2 = "München"; b.gebdat2 = Date::fromYmd(1970, 7, 1);
  add(b);
  Member c;  // left yesterday
  c.nr = "1000003"; c.name = "Groß"; c.vname = "Björn"; c.strasse = "Lindenweg 5 B"; c.plz = "50667"; c.ort = "Köln";
  c.endem = Date::fromYmd(2026, 3, 1); c.email = "bjoern@example.org"; c.obtrg = Money::fromCents(3000);
  add(c);
  Member d;  // leaves at the end of the year
  d.nr = "1000004"; d.name = "Öztürk"; d.vname = "Süleyman"; d.strasse = "Königsallee 112"; d.plz = "40212";
  d.ort = "Düsseldorf"; d.endem = Date::fromYmd(2026, 12, 31); d.email = "s.oeztuerk@example.org";
  d.gebdat = Date::fromYmd(1980, 10, 20); d.eintr = Date::fromYmd(2010, 5, 1);
  d.ender = Date::fromYmd(2025, 12, 31); d.rsvstr = "Königsallee 112"; d.rsvplz = "40212"; d.rsvort = "Düsseldorf";
  add(d);
  Member e;  // nothing open, no e-mail
  e.nr = "1000005"; e.anredkz = "2"; e.name = "Weiß"; e.vname = "Gisela"; e.strasse = "Rosenweg 7c"; e.plz = "50668";
  e.ort = "Köln";
  add(e);
  Member f;  // insured, no postcode for the insurance address
  f.nr = "1000006"; f.name = "Böhm"; f.vname = "Hans-Jörg"; f.strasse = "Rosenweg 9"; f.plz = "50668"; f.ort = "Köln";
  f.obtrg = Money::fromCents(999); f.eintr = Date::fromYmd(2020, 1, 1); f.rsvstr = "Rosenweg 9"; f.rsvort = "Köln";
  add(f);
  static const char* names[] = {"Krämer", "Jäger", "Fuß", "Lößner", "Schröder", "König", "Bäcker"};
  static const char* first[] = {"Marie-Luise", "Jörg", "Ülrike", "Hans", "Käthe"};
  for (int i = 0; i < extra; ++i) {
    Member x;
    char nr[16];
    std::snprintf(nr, sizeof nr, "1%06d", 100 + i);
    x.nr = nr;
    x.anredkz = i % 2 ? "2" : "1";
    x.name = names[i % 7];
    x.vname = first[i % 5];
    x.strasse = "Domstraße " + std::to_string(1 + i);
    x.plz = "5067" + std::to_string(i % 10);
    x.ort = "Köln";
    x.gebdat = Date::fromYmd(1950 + i % 50, 1 + i % 12, 1 + i % 28);
    x.obtrg = Money::fromCents(101 + (i * 733) % 9000);
    add(x);
  }
  return m;
}

// Sum of the open dues of the members a test expects on a list.
inline Money openDues(const std::vector<Member>& members) {
  Money s;
  for (const auto& m : members) s = s + m.obtrg;
  return s;
}

// Writes the members into the tables of the data set (indexes kept).
inline void writeMembers(const std::filesystem::path& data, const std::vector<Member>& members) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto open = [&](const char* name) {
    auto a = session.env().open(data / (std::string(name) + ".DBF"));
    EXPECT_TRUE(a.isOk()) << name << ": " << a.status().message();
    return a.isOk() ? *a : nullptr;
  };
  xbase::WorkArea* m = open("MITGLIED");
  xbase::WorkArea* rs = open("RECHTSCH");
  xbase::WorkArea* p2 = open("MIPERSON");
  xbase::WorkArea* verw = open("MITGVERW");
  xbase::WorkArea* bank = open("MITGBANK");
  ASSERT_TRUE(m && rs && p2 && verw && bank);
  auto ok = [](const Status& s) { ASSERT_TRUE(s.isOk()) << s.message(); };
  for (const Member& x : members) {
    ok(m->appendBlank());
    ok(m->putText("MITGNR", x.nr));
    ok(m->putText("ANREDKZ", x.anredkz));
    ok(m->putText("NAME", x.name));
    ok(m->putText("VNAME", x.vname));
    ok(m->putText("STRASSE", x.strasse));
    ok(m->putText("PLZ", x.plz));
    ok(m->putText("ORT", x.ort));
    ok(m->putText("LAND", x.land));
    ok(m->putText("EMAILADR", x.email));
    ok(m->putDate("GEBDAT", x.gebdat));
    ok(m->putDate("AUFNDAT", x.aufndat));
    ok(m->putDate("ENDEM", x.endem));
    ok(m->putMoney("OBTRG", x.obtrg));
    ok(m->putMoney("ONACHG1", x.onachg1));
    ok(m->putText("BEITART", "01"));
    ok(m->flush());
    if (!x.eintr.isEmpty()) {
      ok(rs->appendBlank());
      ok(rs->putText("MITGNR", x.nr));
      ok(rs->putDate("EINTR", x.eintr));
      ok(rs->putDate("ENDER", x.ender));
      ok(rs->putText("RSVSTR", x.rsvstr));
      ok(rs->putText("RSVPLZ", x.rsvplz));
      ok(rs->putText("RSVORT", x.rsvort));
      ok(rs->putMoney("OPRM1", x.oprm1));
      ok(rs->flush());
    }
    if (!x.name2.empty()) {
      ok(p2->appendBlank());
      ok(p2->putText("MITGNR", x.nr));
      ok(p2->putText("ANREDKZ", "1"));
      ok(p2->putText("NAME2", x.name2));
      ok(p2->putText("VNAME2", x.vname2));
      ok(p2->putText("STRASSE2", x.strasse2));
      ok(p2->putText("PLZ2", x.plz2));
      ok(p2->putText("ORT2", x.ort2));
      ok(p2->putDate("GEBDAT2", x.gebdat2));
      ok(p2->flush());
    }
    if (!x.iban.empty()) {
      ok(bank->appendBlank());
      ok(bank->putText("MITGNR", x.nr));
      ok(bank->putText("IBANNR", x.iban));
      ok(bank->putText("BANK", x.bank));
      ok(bank->flush());
    }
    if (!x.verweis.empty()) {
      ok(verw->appendBlank());
      ok(verw->putText("VERWEIS", x.verweis));
      ok(verw->putText("MITGNR", x.nr));
      ok(verw->putText("NAME", x.name));
      ok(verw->putText("VNAME", x.vname));
      ok(verw->putText("PLZ", x.plz));
      ok(verw->putText("ORT", x.ort));
      ok(verw->putRaw("BEMERK", x.bemerkCp850));
      ok(verw->flush());
    }
  }
  ok(session.env().closeAll());
}

// The stored text of a field (numbers as written, "5.50") of the first
// record whose keyField holds keyValue; "" when there is none.
inline std::string storedOf(const std::filesystem::path& table, const std::string& field, const std::string& keyField,
                            const std::string& keyValue) {
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  xbase::OpenOptions readOnly;
  readOnly.readOnly = true;
  auto a = session.env().open(table, readOnly);
  if (!a.isOk()) return "<" + a.status().message() + ">";
  for (Status st = (*a)->goTop(); st.isOk() && !(*a)->eof(); st = (*a)->skip()) {
    auto k = (*a)->getText(keyField);
    if (!k.isOk() || *k != keyValue) continue;
    auto raw = (*a)->getRaw(field);
    return raw.isOk() ? std::string(trim(*raw)) : std::string();
  }
  return {};
}

// The program started on a data set with the members, the lists registered
// with the real report runtime.
class ListSession {
 public:
  // `folder`: the start of the name of the folder that holds the program
  // and data folders.
  // `more` writes further rows into the data folder before the program starts.
  explicit ListSession(const std::vector<Member>& members, const std::string& folder = "zevshell",
                       const std::function<void(const std::filesystem::path&)>& more = {})
      : w("ADMIN", folder) {
    auto layouts = data::copyReportLayouts(Platform::system(), std::filesystem::path(ZEV_SOURCE_DIR) / "datasets",
                                           w.data());
    // The shell's workplace leaves empty layout files; the lists need the real ones.
    for (const char* l : {"MITGLIST.RRW", "EMALISTE.RRW", "RSLISTE.RRW", "EMAIL.RRW", "HWLISTE.RRW", "MIJEORT.RRW"})
      std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / l, w.data() / l,
                                 std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(layouts.isOk()) << layouts.status().message();
    writeMembers(w.data(), members);
    if (more) more(w.data());
    out = w.dir.path() / "ausgabe";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(w.dir.path() / "fenster");
    w.start();
    lists::registerMemberLists(w.app(), [this](output::ReportRunContext& c) {
      c.runtime = std::filesystem::absolute(programPath("zevreport"));
      c.windowFolder = w.dir.path() / "fenster";
      c.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"},
                              {"ZEV_REPORT_WINDOWS", (w.dir.path() / "fenster").string()}};
    });
  }

  // The dialog as the menu command opens it.
  lists::MemberListDialog& open() {
    auto* d = dynamic_cast<lists::MemberListDialog*>(w.app().openFunction(603));
    EXPECT_NE(d, nullptr);
    w.app().processPosted();
    return *d;
  }

  void click(lists::MemberListDialog& d, int id) {
    d.userClick(id);
    w.app().processPosted();
  }
  void tick(lists::MemberListDialog& d, int id, bool on) {
    d.userSetCheck(id, on);
    w.app().processPosted();
  }
  void choose(lists::MemberListDialog& d, int radio) {
    d.userSetCheck(radio, true);
    w.app().processPosted();
  }

  // Waits for the report runtime the last run started; its exit code.
  int waitReport(const lists::MemberListDialog& d) {
    int pid = d.lastResult().report.pid;
    EXPECT_GT(pid, 0) << "no report run was started";
    if (pid <= 0) return -1;
    auto rc = w.platform.waitProcess(pid);
    return rc.isOk() ? *rc : -1;
  }

  Workplace w;
  std::filesystem::path out;
};

}  // namespace zev::test
