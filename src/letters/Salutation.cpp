#include "letters/Salutation.h"

#include <optional>

#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "letters/MemberFields.h"
#include "letters/PersonNames.h"

namespace zev::letters {
namespace {

constexpr const char* kCollective = "Sehr geehrte Damen und Herren,";

std::string titleWord(const std::string& title) {
  if (title.find("Prof") != std::string::npos) return "Professor";
  if (title.find("Dr.") != std::string::npos) return "Dr.";
  return title;
}

// N: title word, first name (when asked), name, and a comma.
std::string nameWithComma(const PersonName& p, bool withFirstName) {
  return joinWords({titleWord(p.title), withFirstName ? std::string_view(p.first) : std::string_view(), p.last}) +
         ",";
}

// The template of a salutation code, "" when there is none.
Result<std::string> templateOf(const MemberSource& source, const std::string& code) {
  if (code.empty()) return std::string();
  auto row = source.lookup("ANRD", code);
  if (!row) return row.status();
  return *row ? (*row)->extra : std::string();
}

std::string applyTemplate(std::string text, const std::string& name) {
  for (size_t at = text.find("..."); at != std::string::npos; at = text.find("...", at + name.size()))
    text.replace(at, 3, name);
  for (size_t at = text.find(",,"); at != std::string::npos; at = text.find(",,", at)) text.erase(at, 1);
  return std::string(trimRight(text));
}

bool isHeirs(const PersonName& p) { return startsWithIgnoreCase(common::toUpperText(p.form), "ERBENGEMEINSCHAFT"); }

// The member's (or the alternative recipient's) greeting.
Result<std::string> greeting(const MemberSource& source, const PersonName& p, const std::string& n,
                             HeirsSalutation heirs) {
  auto tmpl = templateOf(source, p.code);
  if (!tmpl) return tmpl.status();
  if (!tmpl->empty()) return applyTemplate(*tmpl, n);
  if (p.form.starts_with("Damen")) return "Sehr geehrte Damen " + n;
  if (p.code == "1") return "Sehr geehrter Herr " + n;
  if (p.code == "2") return "Sehr geehrte Frau " + n;
  if (p.form == "Fräulein") return "Sehr geehrtes Fräulein " + n;
  if (p.form.empty() || p.form.starts_with("Firma")) return std::string(kCollective);
  if (p.code >= "6" && isHeirs(p)) {
    switch (heirs) {
      case HeirsSalutation::AddressForm: return "Sehr geehrte " + p.form + " " + n;
      case HeirsSalutation::Collective: return std::string(kCollective);
      case HeirsSalutation::Both: return "Sehr geehrte Frau " + n + " sehr geehrter Herr " + n;
    }
  }
  return std::string(kCollective);
}

// The second person's greeting; nullopt when no rule fits.
Result<std::optional<std::string>> secondGreeting(const MemberSource& source, const PersonName& p,
                                                  const std::string& n) {
  auto tmpl = templateOf(source, p.code);
  if (!tmpl) return tmpl.status();
  if (!tmpl->empty()) return std::optional<std::string>(applyTemplate(*tmpl, n));
  if (p.form.starts_with("Damen")) return std::optional<std::string>("Sehr geehrte Damen " + n);
  if (p.code == "1") return std::optional<std::string>("Sehr geehrter Herr " + n);
  if (p.code == "2") return std::optional<std::string>("Sehr geehrte Frau " + n);
  if (p.code == "3" && p.form == "Fräulein") return std::optional<std::string>("Sehr geehrtes Fräulein " + n);
  return std::optional<std::string>();
}

// A text ending in a comma.
std::string withComma(std::string_view text) {
  std::string s(trimRight(text));
  if (!s.ends_with(',')) s += ',';
  return s;
}

}  // namespace

Result<std::string> alternativeSalutation(const MemberSource& source, size_t indent, HeirsSalutation heirs) {
  auto p = alternativeName(source);
  if (!p) return p.status();
  auto g = greeting(source, *p, nameWithComma(*p, false), heirs);
  if (!g) return g.status();
  return std::string(indent, ' ') + *g;
}

Result<std::string> memberSalutation(const MemberSource& source, const SalutationOptions& options) {
  auto alternative = usesAlternativeAddress(source);
  if (!alternative) return alternative.status();
  if (*alternative) return alternativeSalutation(source, options.indent, options.heirs);

  auto member = memberName(source);
  if (!member) return member.status();
  auto second = options.withSecondPerson ? hasSecondPerson(source) : Result<bool>(false);
  if (!second) return second.status();
  std::optional<PersonName> person;
  if (*second) {
    auto p = secondPersonName(source);
    if (!p) return p.status();
    person = std::move(*p);
  }
  const bool firstNames = person && person->code == member->code && person->last == member->last;

  std::string out(options.indent, ' ');
  auto own = textOf(source, "MITGLIED", "ANREDEFORM");
  if (!own) return own.status();
  if (!own->empty()) {
    out += withComma(*own);
  } else {
    auto g = greeting(source, *member, nameWithComma(*member, firstNames), options.heirs);
    if (!g) return g.status();
    out += *g;
  }
  if (!person) return out;

  auto extra = textOf(source, "MIPERSON", "ANREDEXTRA");
  if (!extra) return extra.status();
  std::string second2;
  if (!extra->empty()) {
    second2 = withComma(*extra);
  } else if (member->form.starts_with("Eheleute")) {
    return out;
  } else {
    auto g = secondGreeting(source, *person, nameWithComma(*person, firstNames));
    if (!g) return g.status();
    if (!*g) return out;
    second2 = std::move(**g);
  }
  if (options.inlineSecond) {
    if (second2.starts_with("Sehr ")) second2.replace(0, 1, "s");
    return out + " " + second2;
  }
  return out + "\r\n" + std::string(options.secondLineIndent, ' ') + second2;
}

Result<std::string> secondPersonSalutation(const MemberSource& source, size_t indent) {
  auto p = secondPersonName(source);
  if (!p) return p.status();
  auto extra = textOf(source, "MIPERSON", "ANREDEXTRA");
  if (!extra) return extra.status();
  auto named = logicalOf(source, "MIPERSON", "NAMEFORADR");
  if (!named) return named.status();
  const std::string lead(indent, ' ');
  if (!extra->empty() && *named) return lead + withComma(*extra);
  auto g = secondGreeting(source, *p, nameWithComma(*p, false));
  if (!g) return g.status();
  return lead + (*g ? **g : std::string(kCollective));
}

}  // namespace zev::letters
