// The XML form of the member data export (a name ending in ".XML"): the
// export table's structure and rows as a plain document of the program's
// own, without any foreign namespace (it is no banking message), UTF-8,
// indented; every value escaped, control characters XML cannot hold left
// out. The header line is the first record.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <document>
//     <database name="/daten/EXPORT.DBF">
//       <structure><field name="expodaten" type="C" len="57" dec="0"/></structure>
//       <records>
//         <record id="1"><expodaten>MITGNR;NAME</expodaten></record>
//         ...
#pragma once

#include <string>
#include <vector>

namespace zev::lists {

// `lines` are UTF-8; `tableName` names the export table in `database`.
std::string dataExportXml(const std::vector<std::string>& lines, const std::string& tableName);

// Markup characters as entities, CR LF and tabs kept as character
// references, other control characters and broken UTF-8 left out.
std::string xmlEscaped(const std::string& text);

}  // namespace zev::lists
