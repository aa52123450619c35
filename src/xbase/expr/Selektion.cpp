#include "xbase/expr/Selektion.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::xbase::expr {
namespace {

SelektionCheck rejected(std::string title) {
  SelektionCheck r;
  // The reason stands in the text as well, where the clerk reads it.
  std::string text = std::string(kFehlerhafteSelektion) + "\r\n" + title;
  r.message = UserMessage{std::move(title), std::move(text), MessageIcon::Stop};
  return r;
}

}  // namespace

SelektionCheck checkSelektion(std::string_view condition, const CompileOptions& options, bool show,
                              bool requireLogical) {
  std::string text(condition);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  text = std::string(trim(text));
  if (text.empty()) {
    SelektionCheck r;
    r.valid = true;
    return r;
  }
  auto compiled = Expression::compile(text, options);
  if (!compiled) return rejected(compiled.status().message());
  const Expression& e = *compiled;
  for (LogicMode mode : {LogicMode::AllOr, LogicMode::AllAnd, LogicMode::Normal, LogicMode::EveryPart}) {
    auto v = e.evaluateWith(EvalContext{}, mode);
    if (!v) return rejected(v.status().message());
  }
  ValueType t = e.type();
  if (requireLogical && t != ValueType::Logical) return rejected("Ergebnis ist kein logischer Wert");
  if (t == ValueType::Nil || t == ValueType::Memo) return rejected(std::string("Ungültiger Ergebnistyp ") + typeName(t));
  SelektionCheck r;
  r.valid = true;
  if (show) {
    std::string shown = options.sourceIsCp850 ? cp850ToUtf8(text) : text;
    r.message = UserMessage{"Hinweis", "Aktive Bedingung: \r\n" + shown, MessageIcon::Information};
  }
  r.expression = std::move(compiled).value();
  return r;
}

void ersetzeSummen(FunctionRegistry& registry) {
  static const char* const kSums[][3] = {{"", "SUMOBG", "SUMMEOBG"},
                                         {"MITGLIED", "SUMOBG", "SUMMEOBG"},
                                         {"", "SUM1OBG", "SUMME1OBG"},
                                         {"MITGLIED", "SUM1OBG", "SUMME1OBG"},
                                         {"RECHTSCH", "SUMOPRM", "SUMMEOPRM"}};
  // Fixed identifiers: the registry refuses only names that are none.
  for (const auto& s : kSums) (void)registry.addPseudoField(s[0], s[1], s[2]);
}

}  // namespace zev::xbase::expr
