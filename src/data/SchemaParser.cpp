#include "data/SchemaParser.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "base/StringUtil.h"
#include "data/TemplateText.h"

namespace zev::data {
namespace {

constexpr size_t kMaxTableName = 8;
constexpr size_t kMaxFieldName = 10;
constexpr size_t kMaxTagName = 10;
constexpr size_t kMaxKeyExpression = 200;  // width of the catalogue column INDEX
constexpr size_t kMaxGroupCaption = 40;    // width of the catalogue column ANWGRUPPE

bool parseNumber(const std::string& word, int& out) {
  if (word.empty()) return false;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && p == word.data() + word.size();
}

class Parser {
 public:
  explicit Parser(const std::string& fileName) : file_(fileName) {}

  Result<DataSetSchema> run(std::string_view text) {
    for (const auto& line : TemplateText::lines(text)) {
      Status s = parseLine(line);
      if (!s) return s;
    }
    ZEV_RETURN_IF_ERROR(finishTable());
    if (schema_.tables().empty()) return TemplateText::lineError(file_, 1, "Die Datei enthält keine Tabelle.");
    return std::move(schema_);
  }

 private:
  Status error(int line, const std::string& message) { return TemplateText::lineError(file_, line, message); }

  Status parseLine(const TemplateLine& line) {
    std::string_view rest = line.text;
    std::string keyword = TemplateText::takeWord(rest);
    if (keyword == "group") return parseGroup(line.number, rest);
    if (keyword == "varies") return parseVaries(line.number, rest);
    if (keyword == "table") return parseTable(line.number, rest);
    if (keyword == "field") return parseField(line.number, rest);
    if (keyword == "tag") return parseTag(line.number, rest);
    return error(line.number, fmt::format("Unbekanntes Schlüsselwort \"{}\" (erwartet group, varies, table, field oder tag).", keyword));
  }

  Status parseGroup(int line, std::string_view rest) {
    GroupSpec g;
    g.line = line;
    g.folge = TemplateText::takeWord(rest);
    if (g.folge.empty() || g.folge.size() > 2)
      return error(line, "Die Gruppe braucht einen FOLGE-Wert aus ein oder zwei Zeichen.");
    auto caption = TemplateText::takeQuoted(rest);
    if (!caption) return error(line, "Bezeichnung der Gruppe: " + caption.status().message() + ".");
    g.caption = *caption;
    if (g.caption.empty() || g.caption.size() > kMaxGroupCaption)
      return error(line, fmt::format("Die Bezeichnung der Gruppe muss 1 bis {} Zeichen lang sein.", kMaxGroupCaption));
    if (!rest.empty()) return error(line, fmt::format("Unerwarteter Text \"{}\" nach der Gruppe.", rest));
    Status s = schema_.addGroup(g);
    return s ? s : error(line, s.message());
  }

  Status parseVaries(int line, std::string_view rest) {
    std::string name = TemplateText::takeWord(rest);
    if (!TemplateText::isName(name, kMaxFieldName)) return error(line, fmt::format("Ungültiger Feldname \"{}\".", name));
    auto reason = TemplateText::takeQuoted(rest);
    if (!reason || reason->empty()) return error(line, "Zu \"varies\" fehlt die Begründung in Anführungszeichen.");
    if (!rest.empty()) return error(line, fmt::format("Unerwarteter Text \"{}\".", rest));
    Status s = schema_.addVaries(name, *reason);
    return s ? s : error(line, s.message());
  }

  Status parseTable(int line, std::string_view rest) {
    ZEV_RETURN_IF_ERROR(finishTable());
    TableSpec t;
    t.line = line;
    t.name = TemplateText::takeWord(rest);
    if (!TemplateText::isName(t.name, kMaxTableName))
      return error(line, fmt::format("Ungültiger Tabellenname \"{}\" (Großbuchstaben und Ziffern, höchstens {} Zeichen).", t.name, kMaxTableName));
    while (!rest.empty() && rest.front() != '"') {
      std::string option = TemplateText::takeWord(rest);
      if (option.rfind("group=", 0) == 0) {
        t.folge = option.substr(6);
        if (!schema_.findGroup(t.folge)) return error(line, fmt::format("Gruppe \"{}\" ist nicht vereinbart.", t.folge));
      } else if (option == "kind=data") {
        t.kind = TableKind::Data;
      } else if (option == "kind=work") {
        t.kind = TableKind::Work;
      } else if (option == "kind=clerk") {
        t.kind = TableKind::Clerk;
      } else if (option == "kind=temp") {
        t.kind = TableKind::Temp;
      } else if (option.rfind("server=", 0) == 0) {
        t.serverName = option.substr(7);
        if (!TemplateText::isName(t.serverName, kMaxTableName))
          return error(line, fmt::format("Ungültiger Name \"{}\" für den Servermodus.", t.serverName));
      } else if (option == "nocatalogue") {
        t.catalogued = false;
      } else if (option == "ownkey") {
        t.ownKey = true;
      } else {
        return error(line, fmt::format("Unbekannte Angabe \"{}\" zur Tabelle {}.", option, t.name));
      }
    }
    if (!rest.empty()) {
      auto title = TemplateText::takeQuoted(rest);
      if (!title) return error(line, "Titel der Tabelle: " + title.status().message() + ".");
      t.title = *title;
      if (!rest.empty()) return error(line, fmt::format("Unerwarteter Text \"{}\" nach dem Titel.", rest));
    }
    if (t.folge.empty()) return error(line, fmt::format("Zur Tabelle {} fehlt die Gruppe (group=..).", t.name));
    if (schema_.findTable(t.name)) return error(line, fmt::format("Die Tabelle {} ist doppelt vereinbart.", t.name));
    current_ = std::move(t);
    inTable_ = true;
    return Status::ok();
  }

  Status parseField(int line, std::string_view rest) {
    if (!inTable_) return error(line, "Feld außerhalb einer Tabelle.");
    FieldSpec f;
    f.line = line;
    size_t bang = rest.find('!');
    if (bang != std::string_view::npos) {
      f.ownWidthReason = std::string(trim(rest.substr(bang + 1)));
      if (f.ownWidthReason.empty()) return error(line, "Nach \"!\" fehlt die Begründung.");
      rest = trim(rest.substr(0, bang));
    }
    f.name = TemplateText::takeWord(rest);
    if (!TemplateText::isName(f.name, kMaxFieldName))
      return error(line, fmt::format("Ungültiger Feldname \"{}\" (Großbuchstaben, Ziffern und \"_\", höchstens {} Zeichen).", f.name, kMaxFieldName));
    if (current_.findField(f.name)) return error(line, fmt::format("Das Feld {} ist in {} doppelt vereinbart.", f.name, current_.name));
    std::string type = TemplateText::takeWord(rest);
    if (type.size() != 1 || std::string_view("CNDLM").find(type[0]) == std::string_view::npos)
      return error(line, fmt::format("Unbekannter Feldtyp \"{}\" bei {} (erlaubt sind C, N, D, L, M).", type, f.name));
    f.type = type[0];
    std::string widthWord = TemplateText::takeWord(rest);
    std::string decWord = TemplateText::takeWord(rest);
    if (!rest.empty()) return error(line, fmt::format("Unerwarteter Text \"{}\" bei {}.", rest, f.name));
    int width = 0, dec = 0;
    if (!widthWord.empty() && !parseNumber(widthWord, width))
      return error(line, fmt::format("Breite \"{}\" bei {} ist keine Zahl.", widthWord, f.name));
    if (!decWord.empty() && !parseNumber(decWord, dec))
      return error(line, fmt::format("Nachkommastellen \"{}\" bei {} sind keine Zahl.", decWord, f.name));
    ZEV_RETURN_IF_ERROR(checkShape(line, f, widthWord.empty(), width, decWord.empty(), dec));
    current_.fields.push_back(std::move(f));
    return Status::ok();
  }

  Status checkShape(int line, FieldSpec& f, bool noWidth, int width, bool noDec, int dec) {
    switch (f.type) {
      case 'C':
        if (noWidth || width < 1 || width > 254)
          return error(line, fmt::format("Textfeld {} braucht eine Breite von 1 bis 254.", f.name));
        if (!noDec) return error(line, fmt::format("Textfeld {} hat keine Nachkommastellen.", f.name));
        break;
      case 'N':
        if (noWidth || width < 1 || width > 20)
          return error(line, fmt::format("Zahlenfeld {} braucht eine Breite von 1 bis 20.", f.name));
        if (dec < 0 || (dec > 0 && dec > width - 2))
          return error(line, fmt::format("Zahlenfeld {}: {} Nachkommastellen passen nicht in die Breite {}.", f.name, dec, width));
        break;
      default: {
        int fixed = f.type == 'D' ? 8 : f.type == 'L' ? 1 : 10;
        if ((!noWidth && width != fixed) || !noDec)
          return error(line, fmt::format("Feld {} vom Typ {} hat immer die Breite {}.", f.name, f.type, fixed));
        width = fixed;
      }
    }
    f.width = static_cast<uint16_t>(width);
    f.decimals = static_cast<uint8_t>(dec);
    return Status::ok();
  }

  Status parseTag(int line, std::string_view rest) {
    if (!inTable_) return error(line, "Index außerhalb einer Tabelle.");
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
      return error(line, "Beim Index fehlt \":\" vor dem Schlüsselausdruck.");
    TagSpec t;
    t.line = line;
    t.expression = std::string(trim(rest.substr(colon + 1)));
    std::string_view head = trim(rest.substr(0, colon));
    t.name = TemplateText::takeWord(head);
    if (!TemplateText::isName(t.name, kMaxTagName))
      return error(line, fmt::format("Ungültiger Indexname \"{}\" (höchstens {} Zeichen).", t.name, kMaxTagName));
    if (current_.findTag(t.name)) return error(line, fmt::format("Der Index {} ist in {} doppelt vereinbart.", t.name, current_.name));
    while (!head.empty()) {
      std::string option = TemplateText::takeWord(head);
      if (option == "unique") t.unique = true;
      else if (option == "desc") t.descending = true;
      else if (option.rfind("rdd=", 0) == 0 && option.size() > 4 && option.size() <= 12) t.rdd = option.substr(4);
      else return error(line, fmt::format("Unbekannte Angabe \"{}\" zum Index {}.", option, t.name));
    }
    if (t.expression.empty()) return error(line, fmt::format("Zum Index {} fehlt der Schlüsselausdruck.", t.name));
    if (t.expression.size() > kMaxKeyExpression)
      return error(line, fmt::format("Der Schlüssel von {} ist länger als {} Zeichen.", t.name, kMaxKeyExpression));
    std::string upper = toUpperAscii(t.expression);
    if (upper.size() >= 7 && upper.compare(upper.size() - 7, 7, " UNIQUE") == 0)
      return error(line, fmt::format("Index {}: \"unique\" wird vor dem Doppelpunkt angegeben, nicht am Ende des Schlüssels.", t.name));
    current_.tags.push_back(std::move(t));
    return Status::ok();
  }

  Status finishTable() {
    if (!inTable_) return Status::ok();
    inTable_ = false;
    if (current_.fields.empty())
      return error(current_.line, fmt::format("Die Tabelle {} hat keine Felder.", current_.name));
    Status s = schema_.addTable(std::move(current_));
    current_ = TableSpec{};
    return s;
  }

  std::string file_;
  DataSetSchema schema_;
  TableSpec current_;
  bool inTable_ = false;
};

}  // namespace

Result<DataSetSchema> SchemaParser::parse(std::string_view text, const std::string& fileName) {
  return Parser(fileName).run(text);
}

}  // namespace zev::data
