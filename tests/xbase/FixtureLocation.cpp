// The shared test support finds the fixtures through ZEV_FIXTURES_DIR when
// its own compiled-in default does not point at the source tree; this test
// program knows the folder and passes it on before any test runs.
#include <cstdlib>

namespace {
#ifdef ZEV_FIXTURES
const bool kFixturesKnown = [] { return ::setenv("ZEV_FIXTURES_DIR", ZEV_FIXTURES, 0) == 0; }();
#endif
}  // namespace
