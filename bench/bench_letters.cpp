// A one-page letter merged for 10,000 members of a new data set: the member
// walk in member-number order with the related tables positioned on each
// member (second person, insurance, bank), the keyword merge with the
// address block, the salutation, amounts, dates and data keywords of the
// field dictionary. The baseline, measured in the same run, is the same
// walk reading every field of the member's records without merging.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "SilentUi.h"
#include "base/Platform.h"
#include "data/DataSession.h"
#include "data/DataSetCreator.h"
#include "data/DataSetSchema.h"
#include "letters/DataKeywords.h"
#include "letters/FactsFromTables.h"
#include "letters/StandardKeywords.h"
#include "letters/TableMemberSource.h"
#include "letters/TextMerge.h"
#include "xbase/Environment.h"

namespace {

namespace fs = std::filesystem;
using namespace zev;

constexpr int kMembers = 10000;

// About one page (26 stored lines): address, date, reference, salutation,
// paragraphs with conditional lines, amounts and data keywords, closing.
const char* kLetter =
    "#Adresse\r\n\r\n\r\n"
    "                                                  Köln, den #Datum\r\n"
    "Mitgliedsnummer: #M-Nr.  \r\n\r\n"
    "Ihre Mitgliedschaft im Mieterverein\r\n\r\n"
    "#Anrede\r\n\r\n"
    "wir bestätigen den Eingang Ihrer Kündigung vom #Eingang. Ihre Mitgliedschaft\r\n"
    "endet zum #Kündigung. Bis dahin stehen Ihnen alle Leistungen des Vereins\r\n"
    "zur Verfügung, auch die Beratung in allen Fragen rund um Ihre Wohnung.\r\n\r\n"
    "#?Nach unseren Unterlagen sind noch #Betrag EUR offen. Bitte überweisen Sie\r\n"
    "#?den Betrag bis zum Ende des Monats auf unser Konto.\r\n"
    "#!Sie haben ein Guthaben von #Betrag EUR, das wir Ihnen erstatten.\r\n"
    "Ihr Beitrag für #JJ1 beträgt #BTRG EUR, für #JJ2 waren es #BTRG1 EUR.\r\n"
    "Wir buchen vom Konto #IBANNR (Mandat #Mandat) ab.\r\n\r\n"
    "Ihre Rechtsschutzversicherung besteht seit #Rein. Die Prämie für #JJ1\r\n"
    "beträgt #PRM1 EUR, offen sind #RBetrag EUR.\r\n\r\n"
    "Sollten Sie Ihre Kündigung zurücknehmen wollen, genügt ein kurzer Anruf bei\r\n"
    "unserer Geschäftsstelle. Wir würden uns freuen, Sie, #VNAME #NAME, weiter als\r\n"
    "Mitglied begrüßen zu dürfen. Bitte geben Sie bei Rückfragen stets Ihre\r\n"
    "Mitgliedsnummer an; Ihre E-Mail-Adresse #EMAILADR haben wir vermerkt.\r\n\r\n"
    "Für Ihre Treue in den vergangenen Jahren danken wir Ihnen herzlich und\r\n"
    "wünschen Ihnen für die Zukunft alles Gute.\r\n\r\n"
    "Mit freundlichen Grüßen\r\n\r\n"
    "Mieterverein Musterstadt e.V.\r\n"
    "i. A.  #USERNAME\r\n";

struct Office {
  fs::path root = fs::temp_directory_path() / ("zevbench-letters-" + std::to_string(::getpid()));
  fs::path data = root / "daten";
  bench::SilentUi ui;
  std::unique_ptr<data::DataSession> session;
  letters::MemberAreas areas;
  std::unique_ptr<letters::TextMerge> merge;
  letters::MergeFacts facts;

  Office() {
    Platform& p = Platform::system();
    session = std::make_unique<data::DataSession>(p, ui);
    auto schema = data::DataSetSchema::load(p, fs::path(ZEV_SOURCE_DIR) / "datasets");
    data::DataSetCreator creator(*session, *schema);
    data::NewDataSetOptions o;
    o.verein = "12";
    o.name = "Mieterverein Musterstadt e.V.";
    o.today = p.now().date;
    (void)creator.create(data, o);
    fill();
    auto open = [&](const char* name) { return *session->env().open(data / (std::string(name) + ".DBF")); };
    areas.mitglied = open("MITGLIED");
    areas.miperson = open("MIPERSON");
    areas.rechtsch = open("RECHTSCH");
    areas.mitgbank = open("MITGBANK");
    areas.mktols02 = open("MKTOLS02");
    areas.extraadr = open("EXTRAADR");
    areas.tabelle = open("TABELLE");
    (void)areas.mitglied->setOrder("IMITGNR");
    letters::KeywordList keywords = letters::letterKeywords();
    auto dictionary = letters::readFieldDictionary(*open("MITGLDF"));
    (void)letters::addDataKeywords(keywords, *dictionary);
    merge = std::make_unique<letters::TextMerge>(std::move(keywords));
    facts.association = *letters::readAssociationFacts(*open("ZEVSTAM1"), *open("ZEVSTAM2"), open("ZEVSEPA"), "12", "");
    facts.clerk = {"MU", "Jürgen Müller", "mueller@example.org"};
    facts.printDate = p.now().date;
    facts.margin = 7;
  }
  ~Office() {
    session.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  xbase::WorkArea& exclusive(const char* name) {
    xbase::OpenOptions o;
    o.exclusive = true;
    return **session->env().open(data / (std::string(name) + ".DBF"), o);
  }

  void fill() {
    static const char* places[] = {"Köln", "München", "Düsseldorf", "Görlitz", "Lübeck"};
    static const char* names[] = {"Müller", "Schäfer", "Groß", "Öztürk", "Weiß", "Krämer", "Böhm"};
    xbase::WorkArea& m = exclusive("MITGLIED");
    xbase::WorkArea& p = exclusive("MIPERSON");
    xbase::WorkArea& r = exclusive("RECHTSCH");
    xbase::WorkArea& b = exclusive("MITGBANK");
    for (int i = 0; i < kMembers; ++i) {
      char nr[16];
      std::snprintf(nr, sizeof nr, "1%06d", i);
      (void)m.appendBlank();
      (void)m.putText("MITGNR", nr);
      (void)m.putText("ANREDKZ", i % 2 ? "2" : "1");
      (void)m.putText("ANREDE", i % 2 ? "Frau" : "Herrn");
      (void)m.putText("TITEL", i % 17 == 0 ? "Dr." : "");
      (void)m.putText("NAME", names[i % 7]);
      (void)m.putText("VNAME", "Jürgen");
      (void)m.putText("STRASSE", "Hauptstraße " + std::to_string(1 + i % 200));
      (void)m.putText("PLZ", std::to_string(10000 + i % 89999));
      (void)m.putText("ORT", places[i % 5]);
      (void)m.putText("EMAILADR", "mitglied" + std::to_string(i) + "@example.org");
      (void)m.putDate("KUEDAT", Date::fromYmd(2026, 1 + i % 12, 1 + i % 28));
      (void)m.putDate("ENDEM", Date::fromYmd(2026, 12, 31));
      (void)m.putMoney("BTRG", Money::fromCents(9600 + i % 5 * 1200));
      (void)m.putMoney("BTRG1", Money::fromCents(9000));
      (void)m.putMoney("OBTRG", Money::fromCents((i * 733) % 20000 - 2000));
      if (i % 3 == 0) {
        (void)p.appendBlank();
        (void)p.putText("MITGNR", nr);
        (void)p.putText("ANREDKZ", i % 2 ? "1" : "2");
        (void)p.putText("VNAME2", "Erika");
        (void)p.putText("NAME2", names[i % 7]);
        (void)p.putLogical("NAMEFORADR", true);
      }
      if (i % 2 == 0) {
        (void)r.appendBlank();
        (void)r.putText("MITGNR", nr);
        (void)r.putDate("EINTR", Date::fromYmd(2010, 5, 1));
        (void)r.putMoney("PRM1", Money::fromCents(6000));
        (void)r.putMoney("OPRM1", Money::fromCents(i % 4 ? 0 : 1800));
      }
      (void)b.appendBlank();
      (void)b.putText("MITGNR", nr);
      (void)b.putText("MNDTFOLGE", "001");
      (void)b.putText("IBANNR", "DE89370400440532013000");
    }
    for (xbase::WorkArea* a : {&m, &p, &r, &b}) (void)session->env().close(a);
  }

  // Positions every member's records and reads every field of them.
  int64_t readMembers() {
    letters::TableMemberSource source(areas);
    int64_t fields = 0;
    xbase::WorkArea* all[] = {areas.mitglied, areas.miperson, areas.rechtsch, areas.mitgbank};
    for (Status s = areas.mitglied->goTop(); s.isOk() && !areas.mitglied->eof(); s = areas.mitglied->skip()) {
      (void)source.positionRelated();
      for (xbase::WorkArea* a : all) {
        if (a->eof()) continue;
        for (int f = 0; f < static_cast<int>(a->fieldDefs().size()); ++f) {
          auto v = a->get(f);
          benchmark::DoNotOptimize(v);
          ++fields;
        }
      }
    }
    return fields;
  }

  // Positions every member's records and merges the letter.
  int64_t mergeLetters() {
    letters::TableMemberSource source(areas);
    int64_t bytes = 0;
    for (Status s = areas.mitglied->goTop(); s.isOk() && !areas.mitglied->eof(); s = areas.mitglied->skip()) {
      (void)source.positionRelated();
      auto text = merge->merge(kLetter, source, facts);
      if (text) bytes += static_cast<int64_t>(text->joined().size());
    }
    return bytes;
  }
};

Office& office() {
  static Office* o = new Office();
  return *o;
}

double seconds(const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadMemberRecords(benchmark::State& state) {
  Office& o = office();
  int64_t fields = 0;
  for (auto _ : state) fields = o.readMembers();
  state.counters["members"] = kMembers;
  state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_ReadMemberRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergeLetterPerMember(benchmark::State& state) {
  Office& o = office();
  int64_t bytes = 0;
  double merged = 0, read = 0;
  for (auto _ : state) {
    merged += seconds([&] { bytes = o.mergeLetters(); });
    state.PauseTiming();
    read += seconds([&] { benchmark::DoNotOptimize(o.readMembers()); });
    state.ResumeTiming();
  }
  state.counters["members"] = kMembers;
  state.counters["letter_kb"] = static_cast<double>(bytes) / kMembers / 1024;
  state.counters["vs_read"] = read > 0 ? merged / read : 0;
}
BENCHMARK(BM_MergeLetterPerMember)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
