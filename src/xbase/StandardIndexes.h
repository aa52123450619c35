// The index support of the running program: CDX and NTX files whose keys
// come from the expression language. Programs and tests install it once on
// their Environment; from then on every table opens with its structural CDX
// (and the NTX files named in OpenOptions::indexFiles), and every record
// change keeps every open tag current.
//
//   xbase::Environment env(platform);
//   xbase::StandardIndexes::install(env);
//   auto members = env.open(dir / "MITGLIED.DBF");  // tags attached
//   (*members)->setOrder("IMITGNR");
//
// Index files are told apart by their extension: ".CDX" (and ".IDX") are
// compound files, everything else is read as NTX.
#pragma once

#include "xbase/Environment.h"
#include "xbase/IndexOpener.h"
#include "xbase/index/IndexTypes.h"
#include "xbase/index/KeySource.h"

namespace zev::xbase {

class StandardIndexes {
 public:
  // Installs opener() on the Environment.
  static void install(Environment& env, idx::Collation collation = idx::Collation::German850);
  // Opens the file of a request as CDX or NTX with keys from keySources().
  static IndexOpener opener(idx::Collation collation = idx::Collation::German850);
  // Compiles the orders of an index file against the area of the request.
  static idx::KeySourceFactory keySources(const IndexOpenRequest& request);
  // Whether a file name denotes a compound (CDX) index.
  static bool isCompound(const std::filesystem::path& file);
};

}  // namespace zev::xbase
