#include "letters/TextMerge.h"

#include <algorithm>
#include <optional>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "letters/MemberFields.h"

namespace zev::letters {
namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset `n` characters after `pos`, at most the end.
size_t forward(std::string_view s, size_t pos, size_t n) {
  while (n > 0 && pos < s.size()) {
    ++pos;
    while (pos < s.size() && isContinuation(s[pos])) ++pos;
    --n;
  }
  return pos;
}

// The byte offset `n` characters before `pos`, not before `floor`.
size_t backward(std::string_view s, size_t pos, size_t n, size_t floor) {
  while (n > 0 && pos > floor) {
    --pos;
    while (pos > floor && isContinuation(s[pos])) --pos;
    --n;
  }
  return pos;
}

struct Match {
  size_t start;  // byte offsets in the line
  size_t end;
  const Keyword* keyword;
};

void addProblem(MergedText& out, const std::string& message) {
  if (std::find(out.problems.begin(), out.problems.end(), message) == out.problems.end())
    out.problems.push_back(message);
}

// A value that could not be computed: a problem to report (the keyword
// stays), or an error that ends the merge.
bool isProblem(const Status& s) {
  return s.code() == StatusCode::NotFound || s.code() == StatusCode::Unsupported;
}

// Appends the text's lines (split at CR LF), right-trimmed.
void emit(MergedText& out, std::string_view text) {
  size_t from = 0;
  for (;;) {
    size_t at = text.find("\r\n", from);
    out.lines.emplace_back(trimRight(text.substr(from, at == std::string_view::npos ? at : at - from)));
    if (at == std::string_view::npos) return;
    from = at + 2;
  }
}

}  // namespace

std::string MergedText::joined(std::string_view lineEnd) const {
  std::string out;
  for (const auto& line : lines) {
    out += line;
    out += lineEnd;
  }
  return out;
}

std::vector<std::string> textLines(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  size_t from = 0;
  while (from < text.size()) {
    size_t at = text.find_first_of("\r\n", from);
    std::string_view line = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    do {
      size_t cut = forward(line, 0, width);
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
    } while (!line.empty());
    if (at == std::string_view::npos) break;
    from = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

Result<MergedText> TextMerge::merge(std::string_view text, const MemberSource& member,
                                    const MergeFacts& facts) const {
  MergedText out;
  const std::string margin(facts.margin, ' ');
  for (const auto& line : textLines(text, facts.lineWidth)) ZEV_RETURN_IF_ERROR(mergeLine(margin + line, member, facts, out));
  return out;
}

Status TextMerge::mergeLine(std::string_view line, const MemberSource& member, const MergeFacts& facts,
                            MergedText& out) const {
  std::vector<Match> matches;
  for (size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at)) {
    const Keyword* k = keywords_.match(line, at);
    if (!k) {
      ++at;
      continue;
    }
    matches.push_back({at, at + k->text.size(), k});
    at += k->text.size();
  }
  if (matches.empty()) {
    emit(out, line);
    return Status::ok();
  }

  LineState state;
  auto call = [&](const Match& m) {
    KeywordCall c{member, facts, state, line, utf8Length(line.substr(0, m.start))};
    return m.keyword->value(c);
  };

  // Whole-line keywords first: the address block replaces the line, the
  // no-letterhead mark empties it; the markers decide whether it stays.
  bool keep = true;
  for (const Match& m : matches) {
    switch (m.keyword->kind) {
      case KeywordKind::Block: {
        auto r = call(m);
        if (!r) {
          if (!isProblem(r.status())) return r.status();
          addProblem(out, r.status().message());
          emit(out, line);
          return Status::ok();
        }
        if (!r->text.empty()) emit(out, r->text);
        return Status::ok();
      }
      case KeywordKind::NoHeader:
        out.noHeader = true;
        out.lines.emplace_back();
        return Status::ok();
      case KeywordKind::Marker:
        if (m.keyword->marker == MarkerRule::TotalPositive || m.keyword->marker == MarkerRule::TotalNegative) {
          Money total;
          if (facts.total) {
            total = *facts.total;
          } else {
            auto t = openTotal(member);
            if (!t) return t.status();
            total = *t;
          }
          if (m.keyword->marker == MarkerRule::TotalPositive) {
            keep = keep && total > Money();
          } else {
            keep = keep && total < Money();
            state.unsignedAmounts = true;
          }
        }
        break;
      default:
        break;
    }
  }
  if (!keep) return Status::ok();

  std::string merged;
  size_t cursor = 0;  // the line is copied up to here
  std::optional<MarkerRule> pending;
  for (const Match& m : matches) {
    if (m.start < cursor) continue;  // taken by the place of the keyword before
    const size_t segment = cursor;   // the line's text copied since the last replacement begins here
    merged.append(line.substr(cursor, m.start - cursor));
    cursor = m.end;
    switch (m.keyword->kind) {
      case KeywordKind::Marker:
        if (m.keyword->marker == MarkerRule::NextFilled || m.keyword->marker == MarkerRule::NextEmpty)
          pending = m.keyword->marker;
        break;
      case KeywordKind::Blank:
        merged += ' ';
        cursor = m.start + 1;
        break;
      case KeywordKind::Value: {
        auto r = call(m);
        if (!r) {
          if (!isProblem(r.status())) return r.status();
          addProblem(out, r.status().message());
          merged.append(line.substr(m.start, m.end - m.start));
          break;
        }
        // Characters before the keyword: only the line's own text since the
        // last replacement, never a value.
        const size_t from = backward(line, m.start, r->before, segment);
        merged.resize(merged.size() - (m.start - from));
        merged += r->text;
        cursor = forward(line, m.end, r->after);
        if (pending) {
          keep = keep && (*pending == MarkerRule::NextFilled) == !r->text.empty();
          pending.reset();
        }
        break;
      }
      default:
        break;
    }
  }
  merged.append(line.substr(std::min(cursor, line.size())));
  if (pending) keep = keep && *pending == MarkerRule::NextEmpty;
  if (keep) emit(out, merged);
  return Status::ok();
}

}  // namespace zev::letters
