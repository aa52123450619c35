// Fuzz target of the expression language: any text is compiled against a
// small member register and, when it compiles, evaluated on several records
// (normal, blank, damaged field bytes, end of file) in every logic mode, as
// an index key and through the condition check. Nothing may crash, hang or
// grow without bound.
//
// Input: byte 0 chooses options (bit 0: the text is CP850), the rest is the
// expression.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "xbase/expr/AreaList.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/expr/MemoryArea.h"
#include "xbase/expr/Selektion.h"

namespace {

using namespace zev::xbase::expr;
using zev::xbase::FieldDef;

FieldDef field(const char* name, char type, uint16_t len, uint8_t dec = 0) {
  FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

// The fixed world of the target must come about: a failure there is a
// fault of the engine and ends the run as a crash does.
void required(const zev::Status& s) {
  if (!s.isOk()) std::abort();
}

// The clock stands still so that every run of an input behaves alike.
class FixedClock final : public zev::ForwardingPlatform {
 public:
  FixedClock() : ForwardingPlatform(zev::Platform::system()) {}
  zev::DateTime now() override { return {zev::Date::fromYmd(2026, 3, 15), 9 * 3600, 0}; }
};

struct World {
  FixedClock clock;
  MemoryArea mitglied{"MITGLIED", {field("MITGNR", 'C', 12), field("NAME", 'C', 30), field("ENDEM", 'D', 8),
                                   field("BTRG", 'N', 9, 2), field("ANZAHL", 'N', 5), field("AKTIV", 'L', 1),
                                   field("NOTIZ", 'M', 10), field("BILD", 'G', 4)}};
  MemoryArea rechtsch{"RECHTSCH", {field("MITGNR", 'C', 12), field("OPRM1", 'N', 8, 2)}};
  AreaList areas;
  FunctionRegistry functions;
  CompileOptions options;

  World() {
    mitglied.append();
    required(mitglied.setText("MITGNR", "100001"));
    required(mitglied.setText("NAME", "M\x81ller"));
    required(mitglied.setDate("ENDEM", zev::Date::fromYmd(2024, 2, 29)));
    required(mitglied.setNumber("BTRG", -120.5));
    required(mitglied.setNumber("ANZAHL", 3));
    required(mitglied.setLogical("AKTIV", true));
    required(mitglied.setMemo("NOTIZ", std::string(300, 'x') + "\r\n\t\"'[]"));
    mitglied.append();  // blank
    std::string damaged(mitglied.recordLength(), '\xff');
    damaged.replace(1 + 12 + 30, 8, "2023022\x01");
    damaged.replace(1 + 12 + 30 + 8, 9, "-.-.-.-99");
    mitglied.appendRaw(damaged);
    mitglied.goTo(1);
    rechtsch.append();
    required(rechtsch.setNumber("OPRM1", 12.1));
    areas.add(mitglied);
    areas.add(rechtsch);

    UserFunction summe;
    summe.name = "SUMMEOBG";
    summe.dec = 2;
    summe.fn = [](UserCall& c) { c.returnNumber(12.5, 0, 2); return zev::Status::ok(); };
    required(functions.addFunction(summe));
    UserFunction text;
    text.name = "ANREDE";
    text.result = ValueType::Text;
    text.params = {ValueType::Text, ValueType::Nil};
    text.minArgs = 0;
    text.width = 10;
    text.fn = [](UserCall& c) {
      c.returnText(c.args().empty() ? std::string_view("Herr") : c.args()[0].text);
      return zev::Status::ok();
    };
    required(functions.addFunction(text));
    UserFunction broken;
    broken.name = "KAPUTT";
    broken.result = ValueType::Logical;
    broken.fn = [](UserCall&) { return zev::Status::ioError("kaputt"); };
    required(functions.addFunction(broken));
    ersetzeSummen(functions);

    options.area = &mitglied;
    options.resolver = &areas;
    options.functions = &functions;
    options.platform = &clock;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1) return 0;
  CompileOptions options = world.options;
  options.sourceIsCp850 = (data[0] & 1) != 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  auto compiled = Expression::compile(text, options);
  if (compiled) {
    const Expression& e = *compiled;
    for (uint32_t rec : {1u, 2u, 3u, 4u}) {
      world.mitglied.goTo(rec);
      for (LogicMode mode : {LogicMode::Normal, LogicMode::AllOr, LogicMode::AllAnd, LogicMode::EveryPart}) {
        auto v = e.evaluateWith({}, mode);
        if (v && v->text.size() <= 65536) (void)displayText(*v);  // the UTF-8 conversion is not under test
      }
    }
    world.mitglied.goTo(1);
    auto key = KeyExpression::compile(text, world.mitglied, options);
    if (key) {
      KeyValue k;
      (void)key->keyFor(world.mitglied, k);
    }
  }
  (void)checkSelektion(text, options, true, (data[0] & 2) != 0);
  return 0;
}
