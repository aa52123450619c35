// The postal address of a member as a letter prints it in the window of
// the envelope, one text per line; every line begins with `indent` blanks
// (an empty line stays empty). Join the lines with addressText() for the
// ANSCHRIFT memo of a letter table.
//
//   auto lines = memberAddress(source, {.indent = 7, .withSecondPerson = true});
//
// Rules of every block:
// - name: title, first name and name with single blanks; when that is
//   longer than the limit (50 characters; 32 for the second person's own
//   block) the first name is shortened to its initial and a full stop;
// - the address form ("Herrn", "Frau", "Firma" ...) is the TABELLE row
//   "ANRD" of the salutation code; without such a row there is no form line;
// - the address supplement and the street each on a line when not empty;
// - the place: postcode without blanks, a blank and the town. A German
//   address (country empty, "D" or "DE") is followed by an empty line; a
//   foreign one by the country's name from the TABELLE row "LAKZ" in
//   capitals, or, without such a row, the country code stands before the
//   postcode ("NL-1012 Amsterdam").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Status.h"
#include "letters/MemberSource.h"
#include "letters/MergeFacts.h"

namespace zev::letters {

struct AddressOptions {
  size_t indent = 0;
  // The second person (MIPERSON) on the second line when the member has
  // one: "Herrn Max Muster" / "Frau Erika Muster". Without: the address form
  // on the first line and the name on the second.
  bool withSecondPerson = false;
};

// Routine BILDEADRESSE: the member's address block. A member whose POSTF is
// set gets the block of the alternative address (EXTRAADR; no second
// person), as long as the member has one.
Result<std::vector<std::string>> memberAddress(const MemberSource& source, const AddressOptions& options);

// Routine BILDE2ADRESSE: the second person's own block: address form, name,
// STRASSE2, PLZ2 ORT2 (LAND2). A second person without an address of their
// own (street, postcode and town empty) lives at the member's address.
Result<std::vector<std::string>> secondPersonAddress(const MemberSource& source, size_t indent);

// Routine BILDEEXTRAADR: the block of the alternative postal address
// (EXTRAADR: ANREDEKZ, TITEL, VORNAME, NAME, ZUSATZADR, STRASSE, PLZ, ORT,
// LANDKZ).
Result<std::vector<std::string>> alternativeAddress(const MemberSource& source, size_t indent);

// The lines as one text, every line ending with CR LF.
std::string addressText(const std::vector<std::string>& lines);

// The association's return address above the window: name, street and
// postcode with town, separated by " · " (parts that are empty left out).
std::string senderLine(const AssociationFacts& association);

}  // namespace zev::letters
