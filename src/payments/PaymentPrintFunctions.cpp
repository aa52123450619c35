#include "payments/PaymentPrintFunctions.h"

#include "payments/Iban.h"

namespace zev::payments {

Status PaymentPrintFunctions::registerWith(xbase::expr::FunctionRegistry& registry, bool maskIban) {
  using xbase::expr::ValueType;
  xbase::expr::UserFunction f;
  f.name = "OUTPUTIBAN";
  f.result = ValueType::Text;
  f.params = {ValueType::Text, ValueType::Text, ValueType::Number};
  f.minArgs = 2;
  f.width = 33;
  f.fn = [maskIban](xbase::expr::UserCall& call) {
    auto args = call.args();
    const int length = args.size() > 2 ? static_cast<int>(args[2].number) : 0;
    call.returnText(printedIban(args[0].text, args[1].text, length, maskIban));
    return Status::ok();
  };
  return registry.addFunction(std::move(f));
}

}  // namespace zev::payments
