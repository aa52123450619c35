// Byte-range lock offsets of the table files: the FoxPro/Visual FoxPro scheme
// with a structural CDX, which dBASE-family engines use by default for CDX
// tables. The bytes lie far behind any real data; the locks only mark them.
//
//   record n          0x7FFFFFFE - n, 1 byte, exclusive, never waited for
//   header / append   0x7FFFFFFE, 1 byte, exclusive, held while the record
//                     count grows and the header is rewritten
//   whole file        0x77FFFFFF, 0x07FFFFFF bytes (covers every record lock,
//                     not the header byte), exclusive, never waited for
//   open mode         0x7FFFFFFF, 1 byte: every shared opener holds it shared,
//                     an exclusive opener holds it exclusive, so exclusive use
//                     fails while anybody (process or machine) has the table
//                     open. Beside it the open mode is also taken as a
//                     whole-file flock (shared / exclusive) on the table and
//                     memo files, as other dBASE engines on Linux do.
//   memo file         byte 0, 1 byte, exclusive while blocks are allocated
//
// All locks are open-file-description locks (F_OFD_SETLK): they belong to the
// open file, so two opens in one process exclude each other like two
// processes, and closing another descriptor of the file does not drop them.
#pragma once

#include <cstdint>

namespace zev::xbase {

struct LockScheme {
  static constexpr uint64_t kHeader = 0x7FFFFFFEull;
  static constexpr uint64_t kFileStart = 0x77FFFFFFull;
  static constexpr uint64_t kFileLength = 0x07FFFFFFull;
  static constexpr uint64_t kOpenMode = 0x7FFFFFFFull;
  static constexpr uint64_t kMemo = 0;
  // Highest record number the scheme can lock (its byte is kFileStart).
  static constexpr uint32_t kMaxRecords = 0x07FFFFFFu;

  static constexpr uint64_t record(uint32_t recNo) { return kHeader - recNo; }
};

}  // namespace zev::xbase
