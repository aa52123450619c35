#include "members/MemberNumberFormat.h"

#include "base/StringUtil.h"
#include "data/AssociationVariant.h"

namespace zev::members {

MemberNumberFormat::MemberNumberFormat(std::string_view cVnr, std::string_view sMitpic)
    : length_(std::min(trimRight(sMitpic).size(), kFieldWidth)), prefixLength_(prefixLengthOf(cVnr)) {
  if (length_ == 0) length_ = 7;
}

MemberNumberFormat MemberNumberFormat::forLandlords(std::string_view sMitpic) {
  MemberNumberFormat f;
  size_t length = trimRight(sMitpic).size();
  f.length_ = std::min<size_t>(length == 0 ? 7 : length, 10);
  f.prefixLength_ = 1;
  return f;
}

size_t MemberNumberFormat::prefixLengthOf(std::string_view cVnr) {
  return data::AssociationVariant(cVnr).memberNumberPrefixLength();
}

uint64_t MemberNumberFormat::maxRunning() const {
  uint64_t max = 0;
  for (size_t i = 0; i < runningDigits(); ++i) max = max * 10 + 9;
  return max;
}

std::string MemberNumberFormat::prefix(std::string_view number) const {
  return std::string(number.substr(0, std::min(prefixLength_, number.size())));
}

uint64_t MemberNumberFormat::running(std::string_view number) const {
  uint64_t value = 0;
  for (size_t i = prefixLength_; i < std::min(length_, number.size()); ++i) {
    char c = number[i];
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

bool MemberNumberFormat::fits(std::string_view number) const {
  if (number.size() != length_) return false;
  for (size_t i = prefixLength_; i < number.size(); ++i)
    if (number[i] < '0' || number[i] > '9') return false;
  return true;
}

std::optional<std::string> MemberNumberFormat::compose(std::string_view prefix, uint64_t running) const {
  if (running > maxRunning()) return std::nullopt;
  std::string digits = std::to_string(running);
  return std::string(prefix) + padLeft(digits, runningDigits(), '0');
}

std::string MemberNumberFormat::key(std::string_view number) {
  return padRight(trim(number), kFieldWidth);
}

}  // namespace zev::members
