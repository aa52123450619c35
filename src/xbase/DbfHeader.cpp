#include "xbase/DbfHeader.h"

#include <cstring>
#include <unordered_set>

#include "base/ByteOrder.h"
#include "base/StringUtil.h"

namespace zev::xbase {
namespace {

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;

Status corrupt(const std::string& file, const std::string& what) {
  return Status::corrupt("Tabelle " + file + " ist beschädigt: " + what);
}

// Descriptors no writer makes: a number with more decimals than places, a
// date, logical or memo field of another length, a name or type that is
// no text. Foreign types (Visual FoxPro's binary fields, null flags) pass.
Status checkDescriptor(const FieldDef& f, size_t number, const std::string& fileName) {
  std::string where = "Feld " + std::to_string(number) + " (" + f.name + ")";
  for (unsigned char c : f.name)
    if (c < 0x20 || c >= 0x7F) return corrupt(fileName, where + " hat einen ungültigen Namen");
  const char t = f.type;
  bool knownKind = (t >= 'A' && t <= 'Z') || (t >= '0' && t <= '9') || t == '@' || t == '+';
  if (!knownKind) return corrupt(fileName, where + " hat den unbekannten Typ " + std::to_string(static_cast<int>(t)));
  switch (t) {
    case 'N':
    case 'F':
      if (f.dec > 0 && f.dec >= f.len)
        return corrupt(fileName, where + ": " + std::to_string(f.dec) + " Nachkommastellen bei der Länge " +
                                     std::to_string(f.len) + " sind nicht möglich");
      break;
    case 'D':
      if (f.len != 8) return corrupt(fileName, where + ": ein Datumsfeld hat die Länge 8, nicht " + std::to_string(f.len));
      break;
    case 'L':
      if (f.len != 1)
        return corrupt(fileName, where + ": ein logisches Feld hat die Länge 1, nicht " + std::to_string(f.len));
      break;
    case 'M':
      if (f.len != 10 && f.len != 4)
        return corrupt(fileName, where + ": ein Memofeld hat die Länge 10 (oder 4), nicht " + std::to_string(f.len));
      break;
    default: break;
  }
  return Status::ok();
}

}  // namespace

bool DbfHeader::hasMemoFields() const {
  for (const auto& f : fields)
    if (f.type == 'M' && (f.len == 10 || f.len == 4)) return true;
  return false;
}

MemoKind DbfHeader::memoKind() const {
  switch (version) {
    case 0xF5: return MemoKind::Fpt;
    case 0x83:
    case 0x8B: return MemoKind::Dbt;
    default: break;
  }
  if (isVisualFoxPro()) return (flags & kFlagVfpMemo) || hasMemoFields() ? MemoKind::Fpt : MemoKind::None;
  // Other writers: memo fields without a memo version byte; the caller looks
  // for whichever memo file lies beside the table.
  return hasMemoFields() ? MemoKind::Fpt : MemoKind::None;
}

Status DbfHeader::checkPrefix(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& fileName) {
  if (size < kPrefixSize || fileSize < kPrefixSize)
    return corrupt(fileName, "der Dateikopf ist unvollständig (" + std::to_string(fileSize) + " Bytes)");
  uint16_t headerLength = le16(data + 8);
  uint16_t recordLength = le16(data + 10);
  if (headerLength < kPrefixSize + 1)
    return corrupt(fileName, "ungültige Kopflänge " + std::to_string(headerLength));
  if (headerLength > fileSize)
    return corrupt(fileName, "der Dateikopf ist unvollständig (Kopflänge " + std::to_string(headerLength) +
                                 ", Datei " + std::to_string(fileSize) + " Bytes)");
  if (recordLength < 2) return corrupt(fileName, "ungültige Satzlänge " + std::to_string(recordLength));
  return Status::ok();
}

Result<DbfHeader> DbfHeader::parse(const uint8_t* data, size_t size, uint64_t fileSize, const std::string& fileName) {
  ZEV_RETURN_IF_ERROR(checkPrefix(data, size, fileSize, fileName));
  DbfHeader h;
  h.version = data[0];
  h.lastUpdate = Date::fromYmd(1900 + data[1], data[2], data[3]);
  h.recCount = le32(data + 4);
  h.headerLength = le16(data + 8);
  h.recordLength = le16(data + 10);
  h.flags = data[28];
  h.codePageMark = data[29];
  if (size < h.headerLength) return corrupt(fileName, "der Dateikopf ist unvollständig");

  size_t pos = kPrefixSize;
  uint32_t offset = 1;
  bool terminated = false;
  while (pos < h.headerLength) {
    if (data[pos] == 0x0D) {
      terminated = true;
      break;
    }
    if (pos + 32 > h.headerLength) break;
    const uint8_t* d = data + pos;
    FieldDef f;
    size_t nameLen = 0;
    while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
    f.name = toUpperAscii(std::string_view(reinterpret_cast<const char*>(d), nameLen));
    f.type = static_cast<char>(d[11]);
    if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 32);
    uint32_t len = d[16];
    f.dec = d[17];
    if (f.type == 'C' && f.dec != 0) {
      // Text fields longer than 255 bytes keep the high byte of the length
      // in the decimals byte.
      len |= static_cast<uint32_t>(f.dec) << 8;
      f.dec = 0;
    }
    if (len == 0) return corrupt(fileName, "Feld " + std::to_string(h.fields.size() + 1) + " hat die Länge 0");
    if (f.name.empty()) return corrupt(fileName, "Feld " + std::to_string(h.fields.size() + 1) + " hat keinen Namen");
    f.len = static_cast<uint16_t>(len);
    ZEV_RETURN_IF_ERROR(checkDescriptor(f, h.fields.size() + 1, fileName));
    // Foreign types (VFP binary fields, null flags, ...) are kept as they
    // are; the field accessors hand them out as raw bytes.
    f.offset = offset;
    offset += f.len;
    if (offset > 0xFFFF) return corrupt(fileName, "die Felder sind länger als ein Satz sein kann");
    h.fields.push_back(std::move(f));
    pos += 32;
  }
  if (!terminated) return corrupt(fileName, "die Feldliste hat kein Abschlusszeichen");
  // The records start right behind the field list (its end mark and, with
  // most writers, one 0 byte; Visual FoxPro keeps 263 bytes for the
  // database container between). A header length beyond that would read
  // every field at the wrong place.
  const size_t slack = h.isVisualFoxPro() ? 264 : 1;
  if (h.headerLength > pos + 1 + slack)
    return corrupt(fileName, "die Kopflänge " + std::to_string(h.headerLength) + " passt nicht zur Feldliste (" +
                                 std::to_string(h.fields.size()) + " Felder, Ende bei Byte " + std::to_string(pos) +
                                 ")");
  if (h.fields.empty()) return corrupt(fileName, "die Tabelle hat keine Felder");
  if (offset != h.recordLength)
    return corrupt(fileName, "die Satzlänge im Kopf (" + std::to_string(h.recordLength) +
                                 ") passt nicht zu den Feldern (" + std::to_string(offset) + ")");
  return h;
}

Status DbfHeader::validateFields(const std::vector<FieldDef>& fields) {
  if (fields.empty()) return Status::invalid("Die Tabelle braucht mindestens ein Feld.");
  if (fields.size() > 1000) return Status::invalid("Zu viele Felder (höchstens 1000).");
  std::unordered_set<std::string> names;
  size_t total = 1;
  for (const auto& f : fields) {
    const std::string& n = f.name;
    bool okName = !n.empty() && n.size() <= 10 && n[0] >= 'A' && n[0] <= 'Z';
    for (char c : n) okName = okName && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!okName)
      return Status::invalid("Ungültiger Feldname \"" + n +
                             "\" (1 bis 10 Zeichen A-Z, 0-9, _, beginnend mit einem Buchstaben).");
    if (!names.insert(n).second) return Status::invalid("Der Feldname " + n + " kommt doppelt vor.");
    std::string where = "Feld " + n + ": ";
    switch (f.type) {
      case 'C':
        if (f.len < 1 || f.len > 254) return Status::invalid(where + "Textlänge muss zwischen 1 und 254 liegen.");
        if (f.dec != 0) return Status::invalid(where + "Textfelder haben keine Nachkommastellen.");
        break;
      case 'N':
      case 'F':
        if (f.len < 1 || f.len > 20) return Status::invalid(where + "Zahlenlänge muss zwischen 1 und 20 liegen.");
        if (f.dec > 15 || (f.dec > 0 && f.dec + 2 > f.len))
          return Status::invalid(where + "zu viele Nachkommastellen für die Länge.");
        break;
      case 'D':
        if (f.len != 8) return Status::invalid(where + "Datumsfelder haben die Länge 8.");
        break;
      case 'L':
        if (f.len != 1) return Status::invalid(where + "Logische Felder haben die Länge 1.");
        break;
      case 'M':
        if (f.len != 10) return Status::invalid(where + "Memofelder haben die Länge 10.");
        break;
      default:
        return Status::invalid(where + "unbekannter Feldtyp '" + std::string(1, f.type) + "' (erlaubt: C N D L M).");
    }
    total += f.len;
  }
  if (total > 0xFFFF) return Status::invalid("Die Felder sind zusammen zu lang für einen Satz.");
  return Status::ok();
}

DbfHeader DbfHeader::forFields(std::vector<FieldDef> fields, MemoKind memo, Date today) {
  DbfHeader h;
  h.fields = std::move(fields);
  uint32_t offset = 1;
  for (auto& f : h.fields) {
    f.offset = offset;
    offset += f.len;
  }
  h.recordLength = static_cast<uint16_t>(offset);
  h.headerLength = static_cast<uint16_t>(kPrefixSize + 32 * h.fields.size() + 2);
  h.version = !h.hasMemoFields() ? 0x03 : memo == MemoKind::Dbt ? 0x83 : 0xF5;
  h.lastUpdate = today;
  return h;
}

void DbfHeader::encodeDateAndCount(uint8_t out[7]) const {
  if (lastUpdate.isEmpty()) {
    out[0] = out[1] = out[2] = 0;
  } else {
    int y = lastUpdate.year() - 1900;
    out[0] = static_cast<uint8_t>(y < 0 ? 0 : y > 255 ? 255 : y);
    out[1] = static_cast<uint8_t>(lastUpdate.month());
    out[2] = static_cast<uint8_t>(lastUpdate.day());
  }
  putLe32(out + 3, recCount);
}

std::string DbfHeader::encode() const {
  std::string out(headerLength, '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  p[0] = version;
  encodeDateAndCount(p + 1);
  putLe16(p + 8, headerLength);
  putLe16(p + 10, recordLength);
  p[28] = flags;
  p[29] = codePageMark;
  size_t pos = kPrefixSize;
  for (const auto& f : fields) {
    uint8_t* d = p + pos;
    std::memcpy(d, f.name.data(), f.name.size() < 10 ? f.name.size() : 10);
    d[11] = static_cast<uint8_t>(f.type);
    if (f.type == 'C' && f.len > 255) {
      d[16] = static_cast<uint8_t>(f.len & 0xFF);
      d[17] = static_cast<uint8_t>(f.len >> 8);
    } else {
      d[16] = static_cast<uint8_t>(f.len);
      d[17] = f.dec;
    }
    pos += 32;
  }
  if (pos < out.size()) p[pos] = 0x0D;
  return out;
}

}  // namespace zev::xbase
