// How .AND. and .OR. are evaluated. The checks of selection conditions use
// the modes other than Normal so that short-circuit evaluation cannot hide
// a faulty part of a condition.
#pragma once

#include <cstdint>

namespace zev::xbase::expr {

enum class LogicMode : uint8_t {
  Normal,     // short-circuit, as written
  AllOr,      // every .AND. read as .OR.
  AllAnd,     // every .OR. read as .AND.
  EveryPart,  // both sides of every .AND./.OR. and both branches of IIF() evaluated
};

}  // namespace zev::xbase::expr
