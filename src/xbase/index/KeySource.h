// Where the keys of an order come from: the seam between the indexes and the
// expression language. A KeySource evaluates one order's key expression (and
// FOR condition) on the record a work area stands on and encodes the value
// with the order's KeyEncoder. The indexes never evaluate expressions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Status.h"
#include "xbase/RecordSource.h"
#include "xbase/index/KeyEncoder.h"

namespace zev::xbase::idx {

// What an index file says about one of its orders.
struct OrderDescription {
  std::string tagName;
  std::string bagName;
  std::string keyExpression;
  std::string forExpression;
  uint16_t keyLength = 0;
  uint16_t decimals = 0;  // NTX
  bool unique = false;
  bool descending = false;
  KeyEncoder::Format format = KeyEncoder::Format::Cdx;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Type of the key expression's value (decides the key encoding).
  virtual KeyType type() const = 0;
  // The key of the record `rec` stands on, as the order stores it (use a
  // KeyEncoder of the order's format, type and length).
  virtual Result<std::string> key(const RecordSource& rec) = 0;
  // Whether the record belongs to the order (its FOR condition; true when
  // there is none).
  virtual Result<bool> accepts(const RecordSource& rec) = 0;
};

// Compiles the expressions of an order found in an index file.
using KeySourceFactory = std::function<Result<std::unique_ptr<KeySource>>(const OrderDescription&)>;

}  // namespace zev::xbase::idx
