// Other code reads the compiled tree: the SQL translation of server mode
// and report layouts build on it. A small printer shows what the tree holds.
#include "MemberFixture.h"

#include "base/StringUtil.h"
#include "xbase/expr/Selektion.h"

namespace zev::xbase::expr::test {
namespace {

// Writes a node in a fully parenthesised SQL-like form.
std::string render(const Node& n) {
  switch (n.kind) {
    case NodeKind::Literal:
      switch (n.type) {
        case ValueType::Text: return "'" + cp850ToUtf8(n.literal.text) + "'";
        case ValueType::Date: return n.literal.date.isEmpty() ? "NULL" : "DATE '" + n.literal.date.toDtos() + "'";
        case ValueType::Logical: return n.literal.logical ? "TRUE" : "FALSE";
        default: return displayText(n.literal);
      }
    case NodeKind::Field: return (n.alias.empty() ? std::string("M") : n.alias) + "." + n.name;
    case NodeKind::Unary: return std::string(n.op == Op::Not ? "NOT " : opText(n.op)) + render(*n.args[0]);
    case NodeKind::Binary: {
      std::string op = n.op == Op::And ? "AND" : n.op == Op::Or ? "OR" : opText(n.op);
      return "(" + render(*n.args[0]) + " " + op + " " + render(*n.args[1]) + ")";
    }
    case NodeKind::Call: {
      if (!n.pseudoField.empty()) return "{" + n.name + "}";
      std::string s = n.name + "(";
      for (size_t i = 0; i < n.args.size(); ++i) s += (i ? ", " : "") + render(*n.args[i]);
      return s + ")";
    }
  }
  return "?";
}

using TreeWalkTest = MemberFixture;

TEST_F(TreeWalkTest, TheTreeShowsPrecedenceTypesAndFoldedConstants) {
  UserFunction summe;
  summe.name = "SUMMEOBG";
  summe.fn = [](UserCall& c) { c.returnNumber(0); return Status::ok(); };
  ASSERT_TRUE(functions.addFunction(summe));
  ersetzeSummen(functions);

  const Case cases[] = {
      {"EMPTY(ENDEM) .AND. BEITRAG > 0 .OR. AKTIV", "((EMPTY(M.ENDEM) AND (M.BEITRAG > 0)) OR M.AKTIV)"},
      {"ENDEM >= CTOD('01.01.2024') .OR. ENDEM = CTOD('  .  .  ')", "((M.ENDEM >= DATE '20240101') OR (M.ENDEM = NULL))"},
      {"'@' $ EMAILADR .AND. .NOT. RECHTSCH->OPRM1 > 2 * 3", "(('@' $ M.EMAILADR) AND NOT (RECHTSCH.OPRM1 > 6))"},
      {"LEFT(MITGNR, 2) # 'AB' .and. SUMOBG > 0", "((LEFT(M.MITGNR, 2) <> 'AB') AND ({SUMMEOBG} > 0))"},
      {"mitglied->name = 'Mü'", "(MITGLIED.NAME = 'Mü')"},
  };
  for (const auto& c : cases) {
    auto e = compile(c.expr);
    ASSERT_TRUE(e.isOk()) << c.expr << ": " << e.status().message();
    EXPECT_EQ(render(e->root()), c.expected) << c.expr;
  }
}

TEST_F(TreeWalkTest, AWalkFindsTheTablesToJoinAndEveryNodeKnowsItsType) {
  auto e = compile("RECHTSCH->OPRM1 > 0 .AND. EMPTY(ENDEM) .AND. RECHTSCH->OPRM2 = 0");
  ASSERT_TRUE(e.isOk());
  std::vector<std::string> fields;
  forEachNode(e->root(), [&](const Node& n) {
    EXPECT_NE(n.type, ValueType::Nil);
    if (n.kind == NodeKind::Field) fields.push_back((n.alias.empty() ? "" : n.alias + "->") + n.name);
  });
  EXPECT_EQ(fields, (std::vector<std::string>{"RECHTSCH->OPRM1", "ENDEM", "RECHTSCH->OPRM2"}));
  EXPECT_EQ(e->aliases(), std::vector<std::string>{"RECHTSCH"});
  EXPECT_EQ(e->root().position, 39u);  // the second .AND. joins the rest
}

}  // namespace
}  // namespace zev::xbase::expr::test
