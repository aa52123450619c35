// The modules of a QR code, made by libqrencode: byte mode, error
// correction level M (what the EPC QR code of bank transfers asks for), the
// smallest version the text fits in.
//
//   auto code = QrMatrix::encode("BCD\n002\n1\nSCT\n...");
//   for (row, col < code->size()) code->dark(row, col)
#pragma once

#include <string>
#include <vector>

#include "base/Status.h"

namespace zev::report {

class QrMatrix {
 public:
  static Result<QrMatrix> encode(const std::string& bytes);

  int size() const { return size_; }
  bool dark(int row, int col) const { return modules_[static_cast<size_t>(row) * size_ + col]; }

 private:
  int size_ = 0;
  std::vector<bool> modules_;
};

}  // namespace zev::report
