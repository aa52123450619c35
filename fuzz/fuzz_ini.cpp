// Settings files come from Windows workstations, editors and other programs.
// Whatever their bytes: reading never fails, writing the text back unchanged
// gives the same bytes, and a value set is found again after a new read.
// The same input also goes through the German number reading and pictures.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/GermanFormat.h"
#include "base/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  zev::IniDocument doc = zev::IniDocument::parse(bytes);
  if (doc.serialize() != bytes) std::abort();
  for (const auto& section : doc.sections())
    for (const auto& key : doc.keys(section))
      if (!doc.get(section, key)) std::abort();

  zev::IniDocument edited = doc;
  for (const auto& section : doc.sections()) {
    if (edited.set(section, "ZevFuzz", "Wert 1")) {
      auto again = zev::IniDocument::parse(edited.serialize());
      if (again.get(section, "zevfuzz") != "Wert 1") std::abort();
    }
  }
  if (edited.set("System", "ProgrammStop", "1")) {
    auto again = zev::IniDocument::parse(edited.serialize());
    if (again.get("SYSTEM", "programmstop") != "1") std::abort();
  }

  // First line: a typed amount; second line: a picture.
  size_t nl = bytes.find('\n');
  std::string_view typed = bytes.substr(0, std::min<size_t>(nl, 64));
  std::string_view picture = nl == std::string_view::npos ? std::string_view("@E 99999.99") : bytes.substr(nl + 1, 40);
  if (auto d = zev::parseGermanDecimal(typed)) {
    std::string shown = zev::formatPicture(*d, picture);
    if (shown.size() > picture.size() + 40) std::abort();
  }
  (void)zev::parseBookingAmount(typed);
  return 0;
}
