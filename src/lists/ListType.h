// The kinds of member list of the "Listen" dialog: radio button, caption,
// type code, layout and control record, the title used in messages, and
// the letters of the work table's name.
#pragma once

#include <string>
#include <vector>

namespace zev::lists {

enum class ListKind { Members, Ema, Rsv, Email, Notes, Places, SecondPersons, Komfort };

struct ListType {
  ListKind kind;
  int radio;            // radio button on the page "Listentyp"
  const char* caption;  // its caption
  const char* code;     // type code (TYP of the work table, PARAM1)
  const char* layout;   // report layout
  int controlRecord;    // the report's record in RRWRUNIN
  const char* title;    // title in messages ("<title> fertig.")
  const char* table;    // work table: "LIST" + these letters + the user's running number
};

// Every list type in the order of the radio buttons.
const std::vector<ListType>& listTypes();
// The report layouts the lists print, each once.
std::vector<std::string> listLayouts();
const ListType& listTypeOf(ListKind kind);
// nullptr when no list type has that radio id.
const ListType* listTypeByRadio(int radio);

// Types that walk the member table and apply the common member rules.
bool walksMembers(ListKind kind);

}  // namespace zev::lists
