#include "letters/PersonNames.h"

#include "base/CodePage.h"
#include "letters/MemberFields.h"

namespace zev::letters {
namespace {

Result<PersonName> readName(const MemberSource& source, std::string_view table, const char* code,
                            const char* first, const char* last) {
  PersonName p;
  struct Read {
    std::string* out;
    const char* field;
  } reads[] = {{&p.code, code}, {&p.form, "ANREDE"}, {&p.title, "TITEL"}, {&p.first, first}, {&p.last, last}};
  for (const auto& r : reads) {
    auto v = textOf(source, table, r.field);
    if (!v) return v.status();
    *r.out = std::move(*v);
  }
  return p;
}

// The first character of a UTF-8 text.
std::string initialOf(std::string_view text) {
  size_t pos = 0;
  std::string out;
  if (!text.empty()) appendUtf8(out, nextUtf8(text, pos));
  return out;
}

}  // namespace

Result<PersonName> memberName(const MemberSource& source) {
  return readName(source, "MITGLIED", "ANREDKZ", "VNAME", "NAME");
}

Result<PersonName> secondPersonName(const MemberSource& source) {
  return readName(source, "MIPERSON", "ANREDKZ", "VNAME2", "NAME2");
}

Result<PersonName> alternativeName(const MemberSource& source) {
  return readName(source, "EXTRAADR", "ANREDEKZ", "VORNAME", "NAME");
}

Result<bool> hasSecondPerson(const MemberSource& source) {
  if (!source.hasRecord("MIPERSON")) return false;
  auto p = secondPersonName(source);
  if (!p) return p.status();
  return !p->last.empty() || !p->first.empty();
}

Result<bool> usesAlternativeAddress(const MemberSource& source) {
  auto postf = logicalOf(source, "MITGLIED", "POSTF");
  if (!postf) return postf.status();
  return *postf && source.hasRecord("EXTRAADR");
}

std::string joinWords(std::initializer_list<std::string_view> words) {
  std::string out;
  for (std::string_view w : words) {
    if (w.empty()) continue;
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

std::string fullName(const PersonName& person, size_t limit) {
  std::string name = joinWords({person.title, person.first, person.last});
  if (utf8Length(name) <= limit || person.first.empty()) return name;
  return joinWords({person.title, initialOf(person.first) + ".", person.last});
}

}  // namespace zev::letters
