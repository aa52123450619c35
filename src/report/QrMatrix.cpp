#include "report/QrMatrix.h"

#include <qrencode.h>

namespace zev::report {

Result<QrMatrix> QrMatrix::encode(const std::string& bytes) {
  QRcode* code = QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
                                   0, QR_ECLEVEL_M);
  if (!code) return Status::invalid("QR-Code kann nicht gebildet werden (" + std::to_string(bytes.size()) + " Zeichen).");
  QrMatrix m;
  m.size_ = code->width;
  m.modules_.resize(static_cast<size_t>(code->width) * code->width);
  for (size_t i = 0; i < m.modules_.size(); ++i) m.modules_[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return m;
}

}  // namespace zev::report
