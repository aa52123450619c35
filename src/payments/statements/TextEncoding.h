// The character set of a statement file. MT940 files come in the bank's
// choice: UTF-8 today, ISO-8859-1 or the DOS code page 850 from older bank
// programs, now and then Windows-1252. camt files say theirs in the XML
// declaration and are read by the XML library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zev::payments::statements {

enum class TextEncoding { Utf8, Latin1, Cp850, Cp1252 };

// "UTF-8", "ISO-8859-1", "CP850", "Windows-1252".
const char* encodingName(TextEncoding encoding);
// The encoding for a name as an administrator types it ("utf8", "latin1",
// "iso-8859-1", "cp850", "850", "cp1252", "windows-1252"; any case).
std::optional<TextEncoding> encodingFromName(std::string_view name);

// The encoding a file's bytes are most likely in: UTF-8 when every byte
// sequence is valid UTF-8; otherwise CP850 when its German letters (ä ö ü
// Ä Ö Ü ß at 0x84 0x94 0x81 0x8E 0x99 0x9A 0xE1) outnumber those of
// ISO-8859-1 (0xE4 0xF6 0xFC 0xC4 0xD6 0xDC 0xDF); otherwise Windows-1252
// when a byte 0x80–0x9F occurs (no ISO-8859-1 text has those), else
// ISO-8859-1.
TextEncoding detectEncoding(std::string_view bytes);

// The bytes as UTF-8 text. A UTF-8 byte-order mark is dropped; an invalid
// UTF-8 sequence becomes U+FFFD.
std::string decodeText(std::string_view bytes, TextEncoding encoding);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace zev::payments::statements
