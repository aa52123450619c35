#include "lists/EmaInquiry.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "lists/ExportText.h"
#include "lists/StreetSplit.h"

namespace zev::lists {
namespace {

std::string ansi(std::string_view utf8) { return toAnsi(utf8); }
std::string fixed(std::string_view utf8, size_t width) { return fixedField(utf8, width); }

std::string dotted(const std::string& ddmmyyyy) {
  if (ddmmyyyy.size() != 8) return "";
  return ddmmyyyy.substr(0, 2) + "." + ddmmyyyy.substr(2, 2) + "." + ddmmyyyy.substr(4);
}

std::string t(const std::string& s) { return std::string(trim(s)); }

}  // namespace

const std::vector<std::string>& emaFormatCaptions() {
  static const std::vector<std::string> c = {"EMA lt. OLMERA, Berlin", "EMA lt. RISER, Berlin",
                                             "EMA lt. MESO, Bremen"};
  return c;
}

std::string emaFormatText(EmaFormat format) {
  std::string s = emaFormatCaptions()[static_cast<size_t>(format)].substr(8);
  for (char& c : s)
    if (c == ',') c = ' ';
  return s;
}

std::string writeEmaFile(EmaFormat format, const std::vector<EmaRow>& rows, const EmaSender& sender, Date today) {
  const std::string crlf = "\r\n";
  std::string out;
  int written = 0;
  switch (format) {
    case EmaFormat::Olmera:
      out += "ISO 8859-1;E;nvwbemige" + crlf;
      out += "AZ;NB;AGS;FN;VN;GEB;FAS;PLZ;ORT;STR;HNR;GZ" + crlf;
      break;
    case EmaFormat::Riser:
      out += "AKTENZEICHEN;NACHNAME;VORNAME;GESCHLECHT;GEBURTSDATUM;PLZ;ORT;STRASSE;HAUSNUMMER;HAUSNUMMERZUSATZ" +
             crlf;
      break;
    case EmaFormat::Meso: {
      StreetParts s = splitStreet(sender.street, true);
      std::string number = s.number.empty() ? std::string(kHouseNumberPlaces, ' ') : s.number;
      out += "AA1" + ddmmyyyy(today) + std::string(20, ' ') + fixed(sender.name, 45) +
             fixed(sender.secondLine, 45) + fixed(s.street, 45) + number + "  " + fixed(sender.plz, 5) +
             fixed(sender.ort, 45) + crlf;
      break;
    }
  }
  for (const EmaRow& r : rows) {
    if (!t(r.ERGEBNIS).empty()) continue;
    ++written;
    switch (format) {
      case EmaFormat::Olmera: {
        const bool born = !t(r.GEBDAT).empty();
        std::string hnr = t(r.HNR) + t(r.HNRZUSATZ);
        out += ansi(t(r.MITGNR) + ";N;11000000;" + t(r.NAME) + ";" + t(r.VORNAME) + ";" + (born ? t(r.GEBDAT) : "") +
                    ";LD;" + (born ? ";;;" : t(r.PLZ) + ";" + t(r.ORT) + ";" + t(r.STRASSE) + ";") +
                    (born ? "" : hnr) + ";0") +
               crlf;
        break;
      }
      case EmaFormat::Riser:
        out += ansi(t(r.MITGNR) + ";" + t(r.NAME) + ";" + t(r.VORNAME) + ";" + t(r.SEX) + ";" + dotted(t(r.GEBDAT)) +
                    ";" + t(r.PLZ) + ";" + t(r.ORT) + ";" + t(r.STRASSE) + ";" + t(r.HNR) + ";" + t(r.HNRZUSATZ)) +
               crlf;
        break;
      case EmaFormat::Meso:
        out += fixed(r.SATZART, 3) + fixed(r.MITGNR, 14) + fixed(r.NAME, 30) + fixed(r.NAMENSTEIL, 20) +
               fixed(r.GEBNAME, 30) + fixed(r.GEBNAMTEIL, 20) + fixed(r.VORNAME, 30) + fixed(r.SEX, 1) +
               fixed(r.GEBDAT, 8) + fixed(r.GEBORT, 30) + fixed(r.PLZ, 5) + fixed(r.ORT, 30) + fixed(r.STRASSE, 35) +
               fixed(r.HNR, 4) + fixed(r.HNRZUSATZ, 4) + crlf;
        break;
    }
  }
  if (format == EmaFormat::Meso) {
    char n[16];
    std::snprintf(n, sizeof n, "%07d", written);
    out += std::string("AA3") + n + crlf;
  }
  return out;
}

}  // namespace zev::lists
