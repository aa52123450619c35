// The keys of an index order computed by the expression language: the key
// expression and the FOR condition are compiled once against the work area
// (ALIAS->FIELD through the Environment) and evaluated on every record the
// index asks about. Keys are encoded for the order's file format (CDX:
// sortable doubles for N and D keys; NTX: text) with its key length.
//
// Two ways in:
//   * forOrder(): an order found in an index file; the file says the key
//     length (and the NTX decimals), the expression says the key type;
//   * forNewOrder(): INDEX ON; the key type, key length and decimals come
//     from the expression's result on a blank record, as dBASE sizes keys.
// Key and FOR texts are CP850, as index files store them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Platform.h"
#include "base/Status.h"
#include "xbase/RecordSource.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/KeyExpression.h"
#include "xbase/index/KeyEncoder.h"
#include "xbase/index/KeySource.h"

namespace zev::xbase {

// Where the expressions of an order are compiled and evaluated.
struct KeyContext {
  const RecordSource* area = nullptr;  // the table's fields (bare names)
  AreaResolver* resolver = nullptr;    // ALIAS->FIELD; may be nullptr
  Platform* platform = nullptr;        // DATE(); nullptr = Platform::system()
};

class ExpressionKeySource final : public idx::KeySource {
 public:
  // Longest text key a CDX tag holds with 512-byte pages; NTX keys may be
  // a little longer.
  static constexpr int kMaxCdxKeyLength = 240;
  static constexpr int kMaxNtxKeyLength = 250;

  static Result<std::unique_ptr<ExpressionKeySource>> forOrder(const idx::OrderDescription& order,
                                                               const KeyContext& context);
  static Result<std::unique_ptr<ExpressionKeySource>> forNewOrder(std::string_view keyCp850,
                                                                  std::string_view forCp850,
                                                                  idx::KeyEncoder::Format format,
                                                                  const KeyContext& context);

  idx::KeyType type() const override { return encoder_.type(); }
  uint16_t keyLength() const { return encoder_.keyLength(); }
  uint16_t decimals() const { return decimals_; }
  const idx::KeyEncoder& encoder() const { return encoder_; }

  Result<std::string> key(const RecordSource& rec) override;
  Result<bool> accepts(const RecordSource& rec) override;

 private:
  ExpressionKeySource(expr::KeyExpression key, std::optional<expr::Expression> condition, idx::KeyEncoder encoder,
                      uint16_t decimals, const KeyContext& context);
  static Result<std::optional<expr::Expression>> compileCondition(std::string_view forCp850,
                                                                  const KeyContext& context);
  expr::EvalContext evalContext(const RecordSource& rec) const;

  expr::KeyExpression key_;
  std::optional<expr::Expression> for_;
  idx::KeyEncoder encoder_;
  uint16_t decimals_;
  KeyContext context_;
};

}  // namespace zev::xbase
