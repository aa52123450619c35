// The control ids of a "Selektion" page. Most evaluation dialogs use the
// page 2000 (condition 2003, field list 2001, ...); dialogs whose selection
// page has another number add a constant offset (1000: 3003, 3161, ...;
// 2000: 4003, 4161, ...). The indicator "Selektion aktiv" keeps its id 1112
// whatever the offset: it lies outside the page.
#pragma once

namespace zev::selection {

struct SelectionIds {
  int offset = 0;

  int page() const { return 2000 + offset; }
  int condition() const { return 2003 + offset; }     // the condition edit (multi-line)
  int fields() const { return 2001 + offset; }        // the field list over MITGLDF
  int storedList() const { return 2004 + offset; }    // opens "Standard Selektionen"
  int name() const { return 2161 + offset; }          // the name the condition is stored under
  int check() const { return 2150 + offset; }         // "Prüfen"
  int save() const { return 2151 + offset; }          // "Speichern"
  int asSql() const { return 2105 + offset; }         // "als SQL ausführen" (server mode only)
  static constexpr int indicator() { return 1112; }   // "Selektion aktiv"
};

}  // namespace zev::selection
