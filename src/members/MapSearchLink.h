// The web map search of an address (the house button of the owned
// properties): a neutral map service is asked for street, postcode and town
// given as one query parameter, every character but letters, digits and
// "-_~" percent-encoded from UTF-8, so umlauts, '&', '#' and blanks cannot
// break out of the parameter (and a closing dot is not taken for the end of
// a sentence).
//
//   mapSearchLink("Hauptstr. 1 & 2", "50667", "Köln")
//     -> https://www.openstreetmap.org/search?query=Hauptstr%2E%201%20%26%202%2C%2050667%20K%C3%B6ln
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/SafeLink.h"

namespace zev::members {

// "street, postcode town" (parts left out when empty); nullopt without any.
std::optional<SafeLink> mapSearchLink(std::string_view street, std::string_view postcode, std::string_view town);

// Percent-encoding of a query value (letters, digits and "-_~" kept).
std::string percentEncoded(std::string_view utf8);

}  // namespace zev::members
