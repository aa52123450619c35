// The member the letter tests start from: Herr Max Muster, Hauptstraße 12a,
// 50667 Köln, held in memory with the address forms, salutation templates
// and country names of the data-set template.
#pragma once

#include "letters/MemoryMemberSource.h"

namespace zev::test {

inline letters::MemoryMemberSource herrMaxMuster() {
  letters::MemoryMemberSource m;
  m.set("MITGLIED", "MITGNR", "1000042")
      .set("MITGLIED", "ANREDKZ", "1")
      .set("MITGLIED", "ANREDE", "Herrn")
      .set("MITGLIED", "VNAME", "Max")
      .set("MITGLIED", "NAME", "Muster")
      .set("MITGLIED", "STRASSE", "Hauptstraße 12a")
      .set("MITGLIED", "PLZ", "50667")
      .set("MITGLIED", "ORT", "Köln")
      .addLookup("ANRD", "1", "Herrn")
      .addLookup("ANRD", "2", "Frau")
      .addLookup("ANRD", "3", "Firma")
      .addLookup("ANRD", "4", "Familie", "Sehr geehrte Familie ...")
      .addLookup("ANRD", "5", "Eheleute", "Sehr geehrte Eheleute ...")
      .addLookup("LAKZ", "NL", "Niederlande")
      .addLookup("LAKZ", "A", "Österreich");
  return m;
}

}  // namespace zev::test
