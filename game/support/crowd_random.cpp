// The replaceable random source of the crowd game.
#include "game/support/crowd_random.h"

namespace {
CrowdRandom::Source* g_source = nullptr;
}  // namespace

CrowdRandom::Source& CrowdRandom::source() {
  return g_source ? *g_source : Source::Default();
}

void CrowdRandom::SetSource(Source* pSource) {
  g_source = pSource;
}
