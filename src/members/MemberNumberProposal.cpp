#include "members/MemberNumberProposal.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::members {
namespace {

constexpr const char* kOrder = "IMITGNR";

Result<std::string> currentNumber(xbase::WorkArea& mitglied) {
  auto n = mitglied.getText("MITGNR");
  if (!n) return n.status();
  return std::string(trim(*n));
}

}  // namespace

Result<bool> MemberNumberProposal::exists(xbase::WorkArea& mitglied, std::string_view number) {
  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(kOrder));
  return mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(MemberNumberFormat::key(number))));
}

Result<std::optional<std::string>> MemberNumberProposal::highestInRange(xbase::WorkArea& mitglied,
                                                                        std::string_view prefix) const {
  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(kOrder));
  auto found = mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(prefix)), {.soft = false, .last = true});
  if (!found) return found.status();
  if (!*found) return std::optional<std::string>();
  auto n = currentNumber(mitglied);
  if (!n) return n.status();
  return std::optional<std::string>(*n);
}

Result<MemberNumberProposal::Outcome> MemberNumberProposal::propose(xbase::WorkArea& mitglied,
                                                                    std::string_view typed) const {
  const std::string t(trim(typed));
  Outcome out;
  out.caret = t.size();
  const size_t p = format_.prefixLength();

  // Longer than a prefix: the clerk typed a whole number.
  if (t.size() > p) {
    auto taken = exists(mitglied, t);
    if (!taken) return taken.status();
    out.number = t;
    if (*taken) {
      out.kind = Kind::Exists;
      out.message = "Mitglieds-Nr. " + t + " bereits gespeichert.";
    } else {
      out.kind = Kind::AsTyped;
    }
    return out;
  }

  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(kOrder));
  std::optional<std::string> base;  // the number the proposal continues
  if (t.empty()) {
    ZEV_RETURN_IF_ERROR(mitglied.goBottom());
    if (!mitglied.eof()) {
      auto n = currentNumber(mitglied);
      if (!n) return n.status();
      base = *n;
    }
  } else {
    auto inRange = highestInRange(mitglied, t);
    if (!inRange) return inRange.status();
    base = *inRange;
    if (!base) {
      // No number of the typed range: the record before it, or (for a
      // range typed with a digit or letter) the last number of the next
      // existing range above it.
      ZEV_RETURN_IF_ERROR(mitglied.setOrder(kOrder));
      auto soft = mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(t)), {.soft = true});
      if (!soft) return soft.status();
      if (static_cast<unsigned char>(t[0]) >= 48) {
        if (!mitglied.eof()) {
          auto next = currentNumber(mitglied);
          if (!next) return next.status();
          auto last = highestInRange(mitglied, format_.prefix(*next));
          if (!last) return last.status();
          base = *last;
        }
      } else {
        ZEV_RETURN_IF_ERROR(mitglied.skip(-1));
        if (!mitglied.bof() && !mitglied.eof()) {
          auto before = currentNumber(mitglied);
          if (!before) return before.status();
          base = *before;
        }
      }
      if (!base) {
        // Nothing above the typed range: its first number (the proposal
        // would otherwise be made from the end of the table).
        std::string prefix = padRight(t, p, '0');
        auto first = format_.compose(prefix, 1);
        if (!first) {
          out.kind = Kind::RangeFull;
          out.number = t;
          out.message = "Für Nummernkreis >" + prefix + "< ist keine \r\nhöhere Mitglieds-Nr. mehr möglich.";
          return out;
        }
        out.kind = Kind::Proposed;
        out.number = *first;
        return out;
      }
    }
  }
  if (!base) {
    out.kind = Kind::Empty;
    return out;
  }

  const std::string prefix = format_.prefix(*base);
  const uint64_t running = format_.running(*base) + 1;
  auto proposal = format_.compose(prefix, running);
  if (!proposal) {
    out.kind = Kind::RangeFull;
    out.number = *base;
    out.message = "Für Nummernkreis >" + prefix + "< ist keine \r\nhöhere Mitglieds-Nr. mehr möglich.";
    return out;
  }
  out.kind = Kind::Proposed;
  out.number = *proposal;
  return out;
}

}  // namespace zev::members
