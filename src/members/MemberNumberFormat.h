// The member-number format: a range prefix ("Nummernkreis") followed by a
// zero-padded running number; the used length is that of the picture MITPIC
// (at most 12 of the 12 places of MITGNR). The prefix length is the
// association's (AssociationVariant, mostly 1). Numbers are compared as
// text, left-aligned.
//
//   MemberNumberFormat f("01", "999999");   // prefix 1, running part 5 digits
//   f.compose("3", 17)   -> "300017"
//   f.maxRunning()       -> 99999
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zev::members {

class MemberNumberFormat {
 public:
  static constexpr size_t kFieldWidth = 12;  // width of MITGNR

  MemberNumberFormat() = default;
  // cVnr: association number; sMitpic: the member-number picture (its
  // trimmed length is the used length; capped at 12).
  MemberNumberFormat(std::string_view cVnr, std::string_view sMitpic);

  // The landlord numbers: a prefix of one character and the running digits
  // of the member-number picture, at most 10 places in all.
  static MemberNumberFormat forLandlords(std::string_view sMitpic);

  // Prefix length of an association (AssociationVariant).
  static size_t prefixLengthOf(std::string_view cVnr);

  size_t length() const { return length_; }              // LEN(MITPIC)
  size_t prefixLength() const { return prefixLength_; }  // p
  size_t runningDigits() const { return length_ > prefixLength_ ? length_ - prefixLength_ : 0; }
  // The largest running number: runningDigits() nines (0 when there are none).
  uint64_t maxRunning() const;

  // The prefix of a number: its first p characters.
  std::string prefix(std::string_view number) const;
  // The running part of a number read as a number: the digits after the
  // prefix up to the used length (a non-digit ends it; none gives 0).
  uint64_t running(std::string_view number) const;
  // prefix + running number zero-padded to runningDigits(); nullopt when
  // the running number has more digits than the format allows.
  std::optional<std::string> compose(std::string_view prefix, uint64_t running) const;
  // Whether a number fits the format: as long as the picture, its running
  // part all digits.
  bool fits(std::string_view number) const;
  // The number as the member table's key: trimmed and padded to 12 places.
  static std::string key(std::string_view number);

 private:
  size_t length_ = 7;
  size_t prefixLength_ = 1;
};

}  // namespace zev::members
