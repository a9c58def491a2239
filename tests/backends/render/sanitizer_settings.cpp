// The renderer's tests run on Mesa's software rasteriser, whose threads make the leak checker's
// thread stopping crash at exit after the tests have passed. The program turns the leak checker off
// (every other test program keeps it) and asks Mesa for one rasteriser thread before any GL starts.
#include <cstdlib>

extern "C" int __lsan_is_turned_off() { return 1; }

namespace {
const bool kOneMesaThread = [] {
  setenv("LP_NUM_THREADS", "0", 0);  // an explicit setting from the environment wins
  return true;
}();
}  // namespace
