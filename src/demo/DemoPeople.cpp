#include "demo/DemoPeople.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zev::demo {
namespace {

const char* const kSurnames[] = {
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber",     "Meyer",    "Wagner",  "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer",     "Richter",  "Klein",   "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",     "Krüger",   "Hofmann", "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Schmitz",    "Krause",    "Meier",    "Lehmann", "Schulze",
    "Köhler",   "Herrmann", "König",     "Walter",     "Huber",     "Kaiser",   "Fuchs",   "Peters",
    "Scholz",   "Möller",   "Weiß",      "Jung",       "Hahn",      "Schubert", "Vogel",   "Friedrich",
    "Keller",   "Günther",  "Frank",     "Berger",     "Winkler",   "Roth",     "Lorenz",  "Baumann",
    "Böhm",     "Jäger",    "Groß",      "Kühn",       "Krämer",    "Sommer",   "Voß",     "Heß",
    "Öztürk",   "Yildiz",   "Kowalski",  "Nowak",      "Papadopoulos", "Rossi", "Nguyen",  "Janßen",
    "Lüdenscheidt", "Müller-Lüdenscheidt", "Schmitz-Bäumer", "von der Heide", "Strauß", "Blümel", "Süß", "Faßbender",
};

const char* const kFemale[] = {
    "Anna",    "Maria",   "Ursula",   "Monika",  "Petra",    "Sabine",   "Renate",  "Helga",
    "Karin",   "Brigitte", "Ingrid",  "Gisela",  "Susanne",  "Claudia",  "Andrea",  "Birgit",
    "Käthe",   "Bärbel",  "Jutta",   "Hannelore", "Anneliese", "Lena",  "Leonie",  "Sophie",
    "Mia",     "Emilia",  "Özlem",    "Elif",    "Renée",    "Zoë",      "Jana",    "Katharina",
};

const char* const kMale[] = {
    "Peter",   "Michael", "Thomas",   "Andreas", "Wolfgang", "Klaus",    "Jürgen",  "Günter",
    "Stefan",  "Hans-Jürgen", "Uwe",  "Dieter",  "Jörg",     "Björn",    "Sören",   "Rüdiger",
    "Frank",   "Bernd",   "Ralf",     "Horst",   "Heinz",    "Karl-Heinz", "Lukas", "Jonas",
    "Leon",    "Felix",   "Mehmet",   "Can",     "Paul",    "José",     "René",    "Matthias",
};

const char* const kStreets[] = {
    "Hauptstraße",       "Bahnhofstraße",     "Schillerstraße",     "Goethestraße",   "Gartenstraße",
    "Lindenallee",       "Am Mühlenbach",     "Königsweg",          "Rosenstraße",    "Friedrich-Ebert-Straße",
    "Am Schloßpark",     "Mühlenweg",         "Kirchplatz",         "Brückenstraße",  "Grüner Weg",
    "Weißdornweg",       "Fährstraße",        "Mozartstraße",       "Ölmühlenweg",    "Am Rathaus",
    "Lübecker Straße",   "Aachener Straße",   "Severinstraße",      "Venloer Straße", "Dürener Straße",
    "Zülpicher Straße",  "Bonner Straße",     "Neusser Straße",     "Berrenrather Straße", "Luxemburger Straße",
    "Sülzburgstraße",    "Thürmchenswall",    "Große Telegraphenstraße", "Düppelstraße", "Körnerstraße",
};

struct Town {
  const char* plz;
  const char* ort;
  const char* vorwahl = "0221";
};
const Town kTowns[] = {
    {"50667", "Köln"}, {"50668", "Köln"}, {"50670", "Köln"}, {"50672", "Köln"}, {"50674", "Köln"},
    {"50676", "Köln"}, {"50677", "Köln"}, {"50678", "Köln"}, {"50679", "Köln"}, {"50733", "Köln"},
    {"50735", "Köln"}, {"50737", "Köln"}, {"50739", "Köln"}, {"50823", "Köln"}, {"50825", "Köln"},
    {"50827", "Köln"}, {"50829", "Köln"}, {"50858", "Köln"}, {"50931", "Köln"}, {"50933", "Köln"},
    {"50935", "Köln"}, {"50937", "Köln"}, {"50939", "Köln"}, {"50968", "Köln"}, {"50969", "Köln"},
    {"50996", "Köln"}, {"51063", "Köln"}, {"51065", "Köln"}, {"51103", "Köln"}, {"51105", "Köln"},
    {"51143", "Köln"}, {"51147", "Köln"}, {"50226", "Frechen", "02234"}, {"50354", "Hürth", "02233"}, {"50321", "Brühl", "02232"},
    {"51373", "Leverkusen", "0214"}, {"51427", "Bergisch Gladbach", "02202"}, {"50389", "Wesseling", "02236"}, {"53840", "Troisdorf", "02241"},
    {"50259", "Pulheim", "02238"},
};

const DemoAccount kBanks[] = {
    {"37050198", "", "Sparkasse KölnBonn", "COLSDE33XXX"},
    {"37040044", "", "Commerzbank Köln", "COBADEFFXXX"},
    {"37070060", "", "Deutsche Bank Köln", "DEUTDEDKXXX"},
    {"37050299", "", "Kreissparkasse Köln", "COKSDE33XXX"},
    {"37060590", "", "Sparda-Bank West", "GENODED1SPK"},
    {"37010050", "", "Postbank Köln", "PBNKDEFFXXX"},
    {"50010517", "", "ING-DiBa", "INGDDEFFXXX"},
    {"12030000", "", "Deutsche Kreditbank Berlin", "BYLADEM1001"},
    {"43060967", "", "GLS Gemeinschaftsbank", "GENODEM1GLS"},
};

const char* const kNotes[] = {
    "Bitte nur schriftlich kontaktieren.",
    "Beratung zur Nebenkostenabrechnung erfolgt, Unterlagen zurückgegeben.",
    "Mieterhöhung nach Modernisierung, Widerspruch eingelegt.",
    "Schimmel im Schlafzimmer, Vermieter wurde angeschrieben.",
    "Ruft meist vormittags an; Rückruf unter der Handynummer.",
    "Kaution nach Auszug noch nicht zurückgezahlt.",
    "Ehrenamtlich im Vorstand tätig gewesen.",
    "Hat Schwierigkeiten mit Treppen: Beratung gern telefonisch.",
};

// A lower-case ASCII spelling of a name for an e-mail address.
std::string mailPart(const std::string& s) {
  static const struct {
    const char* from;
    const char* to;
  } spell[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "ae"}, {"Ö", "oe"}, {"Ü", "ue"}, {"ß", "ss"},
               {"é", "e"},  {"ë", "e"},  {" ", ""}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    for (const auto& r : spell) {
      std::string_view f(r.from);
      if (s.compare(i, f.size(), f) == 0) {
        out += r.to;
        i += f.size();
        done = true;
        break;
      }
    }
    if (done) continue;
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (std::isalnum(c) || c == '-') out += static_cast<char>(std::tolower(c));
  }
  return out;
}

std::string digits(DemoRandom& r, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + r.below(10));
  return s;
}

}  // namespace

Date DemoPeople::dateBetween(Date from, Date to) {
  if (to <= from) return from;
  return from.addDays(static_cast<int32_t>(random_.below(static_cast<uint64_t>(to.julian() - from.julian()) + 1)));
}

DemoPerson DemoPeople::next() {
  DemoPerson p;
  const int year = today_.year();
  // Salutation and names: a few families, otherwise women and men alike.
  bool family = random_.chance(6);
  bool female = random_.chance(52);
  p.anredkz = family ? "4" : female ? "2" : "1";
  p.name = random_.pick(kSurnames);
  p.vname = female ? random_.pick(kFemale) : random_.pick(kMale);
  if (random_.chance(4)) p.titel = random_.chance(70) ? "Dr." : "Prof. Dr.";
  p.gebdat = dateBetween(Date::fromYmd(year - 90, 1, 1), Date::fromYmd(year - 19, 12, 31));

  const Town& town = kTowns[random_.below(sizeof kTowns / sizeof kTowns[0])];
  p.plz = town.plz;
  p.ort = town.ort;
  p.strasse = std::string(random_.pick(kStreets)) + " " + std::to_string(random_.between(1, 180));
  if (random_.chance(8)) p.strasse += static_cast<char>('a' + random_.below(4));
  if (random_.chance(80)) {
    bool mobile = random_.chance(35);
    p.telef = mobile ? "01" + std::to_string(random_.between(51, 79)) + " " + digits(random_, 7)
                     : std::string(town.vorwahl) + " " + digits(random_, 6);
  }
  if (random_.chance(45)) {
    static const char* const domains[] = {"example.com", "example.org", "example.net"};
    p.email = mailPart(p.vname) + "." + mailPart(p.name) + "@" + random_.pick(domains);
  }

  // Membership: admission between 1978 and last month, some ended.
  Date earliest = std::max(Date::fromYmd(1978, 1, 1), p.gebdat.addDays(18 * 365));
  p.aufndat = dateBetween(earliest, today_.addDays(-30));
  p.aufndat = Date::fromYmd(p.aufndat.year(), p.aufndat.month(), 1);
  if (random_.chance(7) && p.aufndat.year() < year - 1) {
    int endYear = random_.between(p.aufndat.year() + 1, year - 1);
    p.endem = Date::fromYmd(endYear, 12, 31);
    p.kuedat = Date::fromYmd(endYear, random_.between(6, 9), random_.between(1, 28));
  }

  int cls = static_cast<int>(random_.below(100));
  p.beitart = family ? "F" : cls < 2 ? "" : cls < 24 ? "E" : cls < 30 ? "F" : "A";
  p.debit = p.endem.isEmpty() && random_.chance(68);
  if (p.debit) {
    int r = static_cast<int>(random_.below(10));
    p.rhythm = r < 7 ? "1" : r < 9 ? "2" : "4";
    p.account = kBanks[random_.below(sizeof kBanks / sizeof kBanks[0])];
    p.account.konto = std::to_string(random_.between(1, 9)) + digits(random_, 9);
  }
  p.secondPerson = family || (p.beitart == "F" && random_.chance(80));
  if (p.secondPerson) p.vname2 = female ? random_.pick(kMale) : random_.pick(kFemale);
  if (random_.chance(10)) p.note = random_.pick(kNotes);
  return p;
}

}  // namespace zev::demo
