#include "members/MemberNumberProposal.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::members {
namespace {

constexpr const char* kOrder = "IMITGNR";

}  // namespace

Result<std::string> MemberNumberProposal::currentNumber(xbase::WorkArea& area) const {
  auto n = area.getText(table_.field);
  if (!n) return n.status();
  return std::string(trim(*n));
}

Result<bool> MemberNumberProposal::taken(xbase::WorkArea& area, std::string_view number) const {
  data::KeptPosition keep(area);
  ZEV_RETURN_IF_ERROR(area.setOrder(table_.order));
  return area.seek(xbase::SeekKey::ofText(utf8ToCp850(MemberNumberFormat::key(number))));
}

Result<bool> MemberNumberProposal::exists(xbase::WorkArea& mitglied, std::string_view number) {
  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(kOrder));
  return mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(MemberNumberFormat::key(number))));
}

bool MemberNumberProposal::hasKeptRecords(xbase::WorkArea* notes, xbase::WorkArea* expectedPayments,
                                          std::string_view number) {
  auto holds = [&](xbase::WorkArea* a, const char* tag) {
    if (!a) return false;
    data::KeptPosition keep(*a);
    if (!a->setOrder(tag).isOk()) return false;
    // Unreadable counts as in use: a number is never proposed on a guess.
    return a->seek(xbase::SeekKey::ofText(utf8ToCp850(MemberNumberFormat::key(number)))).valueOr(true);
  };
  return holds(notes, "IMIMITGV") || holds(expectedPayments, "IMIBAZ");
}

Result<std::optional<std::string>> MemberNumberProposal::highestInRange(xbase::WorkArea& mitglied,
                                                                        std::string_view prefix) const {
  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(table_.order));
  auto found = mitglied.seek(xbase::SeekKey::ofText(utf8ToCp850(prefix)), {.soft = false, .last = true});
  if (!found) return found.status();
  if (!*found) return std::optional<std::string>();
  return lastFitting(mitglied, prefix);
}

Result<std::optional<std::string>> MemberNumberProposal::lastFitting(xbase::WorkArea& mitglied,
                                                                     std::string_view prefix) const {
  while (!mitglied.bof() && !mitglied.eof()) {
    auto n = currentNumber(mitglied);
    if (!n) return n.status();
    if (!prefix.empty() && n->rfind(prefix, 0) != 0) break;
    if (format_.fits(*n)) return std::optional<std::string>(*n);
    ZEV_RETURN_IF_ERROR(mitglied.skip(-1));
  }
  return std::optional<std::string>();
}

Result<MemberNumberProposal::Outcome> MemberNumberProposal::propose(xbase::WorkArea& mitglied,
                                                                    std::string_view typed) const {
  const std::string t(trim(typed));
  Outcome out;
  out.caret = t.size();
  const size_t p = format_.prefixLength();

  // Longer than a prefix: the clerk typed a whole number.
  if (t.size() > p) {
    auto used = taken(mitglied, t);
    if (!used) return used.status();
    out.number = t;
    if (*used) {
      out.kind = Kind::Exists;
      out.message = std::string(table_.noun) + " " + t + " bereits gespeichert.";
    } else {
      out.kind = Kind::AsTyped;
    }
    return out;
  }

  data::KeptPosition keep(mitglied);
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(table_.order));
  std::optional<std::string> base;  // the number the proposal continues
  if (t.empty()) {
    ZEV_RETURN_IF_ERROR(mitglied.goBottom());
    auto last = lastFitting(mitglied, {});
    if (!last) return last.status();
    base = *last;
  } else {
    auto inRange = highestInRange(mitglied, t);
    if (!inRange) return inRange.status();
    base = *inRange;
    if (!base) {
      // No number of the typed range: the record before it, or (for a
      // range typed with a digit or letter) the last number of the next
      // existing range above it.
      ZEV_RETURN_IF_ERROR(mitglied.setOrder(table_.order));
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
        auto before = lastFitting(mitglied, {});
        if (!before) return before.status();
        base = *before;
      }
      if (!base) {
        // Nothing above the typed range: its first number (the proposal
        // would otherwise be made from the end of the table).
        std::string prefix = padRight(t, p, '0');
        uint64_t firstRunning = 1;
        auto first = format_.compose(prefix, firstRunning);
        while (first && inUse && inUse(*first)) first = format_.compose(prefix, ++firstRunning);
        if (!first) {
          out.kind = Kind::RangeFull;
          out.number = t;
          out.message = "Für Nummernkreis >" + prefix + "< ist keine \r\nhöhere " + table_.noun + " mehr möglich.";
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
  uint64_t running = format_.running(*base) + 1;
  auto proposal = format_.compose(prefix, running);
  while (proposal && inUse && inUse(*proposal)) proposal = format_.compose(prefix, ++running);
  if (!proposal) {
    out.kind = Kind::RangeFull;
    out.number = *base;
    out.message = "Für Nummernkreis >" + prefix + "< ist keine \r\nhöhere " + table_.noun + " mehr möglich.";
    return out;
  }
  out.kind = Kind::Proposed;
  out.number = *proposal;
  return out;
}

}  // namespace zev::members
