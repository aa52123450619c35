// The encodings of Internet mail that the message builder needs: Base64 and
// quoted-printable bodies (RFC 2045), encoded words for non-ASCII header text
// (RFC 2047) and encoded parameter values for file names (RFC 2231).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::mail {

// Base64 of the bytes; with lineLength > 0 the text is cut into lines of that
// many characters, each ended by CR LF (also the last one).
std::string base64Encode(std::string_view bytes, size_t lineLength = 0);
// The bytes of a Base64 text; line breaks and blanks are skipped. Nothing for
// a text that is not Base64.
std::optional<std::string> base64Decode(std::string_view text);

// Quoted-printable form of a UTF-8 text. Every line break of the text (CR LF,
// LF or CR alone) becomes CR LF; encoded lines are at most 76 characters long
// (soft breaks "=" where a line is longer), blanks at a line end, "=", control
// characters and all non-ASCII bytes are encoded, and so is the "F" of a line
// beginning with "From " (some mail systems alter such lines).
std::string quotedPrintableEncode(std::string_view text);

// The text with every line break as CR LF.
std::string withCrLf(std::string_view text);

// Whether header text can be written as it is: printable ASCII and blanks,
// and no sequence that a reader would take for an encoded word.
bool isPlainHeaderText(std::string_view text);

// The UTF-8 text as a sequence of encoded words "=?UTF-8?B?...?=", each at
// most wordMax (at most 75) characters long and never splitting a character.
// The first word is at most firstWordMax characters long (the room left on
// the header's first line).
std::vector<std::string> encodedWords(std::string_view utf8, size_t firstWordMax = 75, size_t wordMax = 75);

// RFC 2231 value "UTF-8''" + percent-encoded text, cut into pieces of at
// most pieceMax characters that never split a percent escape; one piece when
// it fits.
std::vector<std::string> rfc2231Pieces(std::string_view utf8, size_t pieceMax);

}  // namespace zev::mail
