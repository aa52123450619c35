// A work table made anew, with the failure told to the person: the data
// layer's DBCREATELOCAL followed by SHOWCREATEERROR, as every run that fills
// a work table for printing or export begins.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ui.h"
#include "data/DataSession.h"
#include "xbase/FieldDef.h"

namespace zev::common {

// True only when the table exists afterwards as a new, empty table with the
// requested fields. Otherwise the person sees "Fehler 1 beim Anlegen von
// <name>" (an old table could not be removed) or "Fehler 2 ..." (creation
// failed), title "Hinweis an Entwickler", and the reason goes to the error
// log.
// Routine CREATEWORKTABLE.
bool createWorkTable(data::DataSession& session, Ui& ui, const std::string& cFile,
                     const std::vector<xbase::FieldDef>& aStruct, const std::string& cDriver = {},
                     const std::function<void()>& idle = {});

}  // namespace zev::common
