// The JSON reader of the index tests, built into this program too: the
// order and seek files of the fixtures are read with it.
#include "xbase/index/Json.cpp"  // NOLINT(bugprone-suspicious-include)
