// One entry of a mailing's recipient list (a row of MAILEMPF): the address
// the message goes to, the member it is for ("unbekannt" for an address-book
// entry) and the send status: "notok" before sending, "OK" once the server
// took the message, otherwise the reason it was not sent.
//
// A status beginning with "ungewiss" marks a message that was on its way
// when the program ended (a crash, a killed process): the server may have
// taken it. A resume does not send it again unless the clerk says so, so no
// member gets a message twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zev::mailing {

inline constexpr const char* kStatusOk = "OK";
inline constexpr const char* kStatusNotOk = "notok";
inline constexpr const char* kStatusUncertain =
    "ungewiss: Versand unterbrochen, Zustellung nicht bestätigt";
inline constexpr const char* kUnknownMember = "unbekannt";

struct MailRecipient {
  std::string address;
  std::string mitgnr;   // member number, or "unbekannt"
  std::string status = kStatusNotOk;
  uint32_t recNo = 0;   // its row in MAILEMPF (0: not stored yet)

  bool sent() const { return status == kStatusOk; }
  bool uncertain() const { return std::string_view(status).substr(0, 8) == "ungewiss"; }
  bool isMember() const { return !mitgnr.empty() && mitgnr != kUnknownMember; }
};

}  // namespace zev::mailing
