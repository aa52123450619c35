// What a merge knows besides the member: the association, the clerk, the
// print date and the layout of the text (run facts, the same for every
// member), and the amounts a run has computed for the member (member facts,
// set before each member; left empty they are taken from the member's
// fields).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "data/AssociationVariant.h"

namespace zev::letters {

// How a community of heirs ("ERBENGEMEINSCHAFT") is greeted; the
// association decides (AssociationFacts::heirs).
using data::HeirsSalutation;

struct AssociationFacts {
  std::string number;    // ZEVNR
  std::string mandant;   // MDT of the association's row ("" without mandants)
  std::string name;      // ZEVNAM
  std::string office;    // ZEVGST
  std::string street;    // STRASSE
  std::string postcode;  // PLZ
  std::string place;     // ORT
  std::string taxNumber; // STNR
  // JH0 (the next year) and JH1 .. JH4 (the current accounting year and the
  // three before it), four digits each.
  std::array<std::string, 5> years;
  std::string creditorId;                  // GLID of the association's ZEVSEPA row
  bool maskIban = false;                   // UPD24 "J": IBANs print masked
  std::string memberPicture = "9999999";   // MITPIC, the member-number picture
  HeirsSalutation heirs = HeirsSalutation::Both;
};

struct ClerkFacts {
  std::string code;   // USERKZ of the clerk's RECHTE row, else the clerk code
  std::string name;   // USERNAME of RECHTE, else the login name
  std::string email;  // USEREMAIL of RECHTE
};

struct MergeFacts {
  AssociationFacts association;
  ClerkFacts clerk;
  Date printDate;             // "#Datum"
  size_t margin = 0;          // blanks before every line of the text block
  size_t lineWidth = 200;     // a longer stored line is cut into pieces of this width
  bool secondPersonOnly = false;  // "#Adresse" and "#Anrede" address the second person alone

  // Per member: the open total (ALLSUM), the open premiums (ALLRS) and the
  // end of the period (BISDAT) of the run's control row; unset: the member's
  // open amounts and ENDEM.
  std::optional<Money> total;
  std::optional<Money> premiums;
  std::optional<Date> periodEnd;
};

}  // namespace zev::letters
