#include "letters/AddressBlock.h"

#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "letters/MemberFields.h"
#include "letters/PersonNames.h"

namespace zev::letters {
namespace {

constexpr size_t kNameLimit = 50;
constexpr size_t kSecondPersonNameLimit = 32;

// What the lines of a block are made of.
struct Postal {
  std::string supplement;  // ZUADRESSE / ZUSATZADR
  std::string street;
  std::string postcode;
  std::string place;
  std::string country;  // code
};

class Lines {
 public:
  Lines(const MemberSource& source, size_t indent) : source_(source), indent_(indent) {}

  // A line of text; an empty text adds nothing.
  void add(std::string_view text) {
    if (!text.empty()) lines_.push_back(std::string(indent_, ' ') + std::string(text));
  }

  // The address form of a salutation code (TABELLE "ANRD").
  Result<std::string> form(const std::string& code) {
    if (code.empty()) return std::string();
    auto row = source_.lookup("ANRD", code);
    if (!row) return row.status();
    return *row ? (*row)->text : std::string();
  }

  Status addPostal(const Postal& p) {
    add(p.supplement);
    add(p.street);
    std::string postcode;
    for (char c : p.postcode)
      if (c != ' ') postcode += c;
    const std::string place = joinWords({postcode, p.place});
    const std::string country = toUpperAscii(p.country);
    if (country.empty() || country == "D" || country == "DE") {
      add(place);
      lines_.emplace_back();
      return Status::ok();
    }
    auto row = source_.lookup("LAKZ", p.country);
    if (!row) return row.status();
    if (*row && !(*row)->text.empty()) {
      add(place);
      add(common::toUpperText((*row)->text));
    } else {
      add(p.country + "-" + place);
    }
    return Status::ok();
  }

  std::vector<std::string> take() { return std::move(lines_); }

 private:
  const MemberSource& source_;
  size_t indent_;
  std::vector<std::string> lines_;
};

Result<Postal> readPostal(const MemberSource& source, std::string_view table, const char* supplement,
                          const char* street, const char* postcode, const char* place, const char* country) {
  Postal p;
  struct Read {
    std::string* out;
    const char* field;
  } reads[] = {{&p.supplement, supplement}, {&p.street, street},   {&p.postcode, postcode},
               {&p.place, place},           {&p.country, country}};
  for (const auto& r : reads) {
    if (!r.field) continue;
    auto v = textOf(source, table, r.field);
    if (!v) return v.status();
    *r.out = std::move(*v);
  }
  return p;
}

// The block of one person: address form, name, postal lines.
Result<std::vector<std::string>> personBlock(const MemberSource& source, size_t indent, const PersonName& person,
                                             size_t nameLimit, const Postal& postal) {
  Lines lines(source, indent);
  auto form = lines.form(person.code);
  if (!form) return form.status();
  lines.add(*form);
  lines.add(fullName(person, nameLimit));
  ZEV_RETURN_IF_ERROR(lines.addPostal(postal));
  return lines.take();
}

}  // namespace

Result<std::vector<std::string>> alternativeAddress(const MemberSource& source, size_t indent) {
  auto person = alternativeName(source);
  if (!person) return person.status();
  auto postal = readPostal(source, "EXTRAADR", "ZUSATZADR", "STRASSE", "PLZ", "ORT", "LANDKZ");
  if (!postal) return postal.status();
  return personBlock(source, indent, *person, kNameLimit, *postal);
}

Result<std::vector<std::string>> memberAddress(const MemberSource& source, const AddressOptions& options) {
  auto alternative = usesAlternativeAddress(source);
  if (!alternative) return alternative.status();
  if (*alternative) return alternativeAddress(source, options.indent);

  auto member = memberName(source);
  if (!member) return member.status();
  auto postal = readPostal(source, "MITGLIED", "ZUADRESSE", "STRASSE", "PLZ", "ORT", "LAND");
  if (!postal) return postal.status();
  Lines lines(source, options.indent);
  auto form = lines.form(member->code);
  if (!form) return form.status();
  const std::string name = fullName(*member, kNameLimit);

  auto second = options.withSecondPerson ? hasSecondPerson(source) : Result<bool>(false);
  if (!second) return second.status();
  if (*second) {
    auto person = secondPersonName(source);
    if (!person) return person.status();
    auto personForm = lines.form(person->code);
    if (!personForm) return personForm.status();
    lines.add(joinWords({*form, name}));
    lines.add(joinWords({*personForm, fullName(*person, kNameLimit)}));
  } else {
    lines.add(*form);
    lines.add(name);
  }
  ZEV_RETURN_IF_ERROR(lines.addPostal(*postal));
  return lines.take();
}

Result<std::vector<std::string>> secondPersonAddress(const MemberSource& source, size_t indent) {
  auto person = secondPersonName(source);
  if (!person) return person.status();
  auto postal = readPostal(source, "MIPERSON", nullptr, "STRASSE2", "PLZ2", "ORT2", "LAND2");
  if (!postal) return postal.status();
  if (postal->street.empty() && postal->postcode.empty() && postal->place.empty()) {
    postal = readPostal(source, "MITGLIED", "ZUADRESSE", "STRASSE", "PLZ", "ORT", "LAND");
    if (!postal) return postal.status();
  }
  return personBlock(source, indent, *person, kSecondPersonNameLimit, *postal);
}

std::string addressText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

std::string senderLine(const AssociationFacts& association) {
  std::string out(trim(association.name));
  for (std::string part : {std::string(trim(association.street)),
                           joinWords({trim(association.postcode), trim(association.place)})}) {
    if (part.empty()) continue;
    if (!out.empty()) out += " · ";
    out += part;
  }
  return out;
}

}  // namespace zev::letters
