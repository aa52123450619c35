// Bounds that keep a bad expression from exhausting memory or the stack.
#pragma once

#include <cstddef>

namespace zev::xbase::expr {

constexpr size_t kMaxSourceLength = 64 * 1024;  // bytes of expression text
constexpr size_t kMaxTextLength = 1024 * 1024;  // bytes of a text made by an operator or function
constexpr size_t kMaxTextPerEvaluation = 64 * 1024 * 1024;  // bytes of all texts made in one evaluation
constexpr size_t kMaxLiteralBytes = 8 * 1024 * 1024;  // bytes of all constant texts of one expression
constexpr int kMaxNesting = 64;                 // parentheses, calls and prefix operators inside each other
constexpr int kMaxTreeHeight = 512;             // nodes on the longest path of the tree
constexpr size_t kMaxNodes = 20000;
constexpr size_t kMaxAliases = 64;              // other work areas one expression reads

}  // namespace zev::xbase::expr
