// Where the crowd, its members, the gates and the block rows draw their random numbers: the
// toolkit's process-wide source unless a test puts its own seeded one in place.
#pragma once

#include "toolkit/core/extensions/random_source.h"

class CrowdRandom {
 public:
  CrowdRandom() = delete;

  using Source = VantoraTools::Core::Extensions::RandomSource;

  // The source in use; RandomSource::Default() until replaced.
  static Source& source();
  // Puts `pSource` in place (borrowed: it must outlive its use); null restores the default.
  static void SetSource(Source* pSource);

  // A float in [pMin, pMax], both ends included.
  static float Range(float pMin, float pMax) { return source().Range(pMin, pMax); }
  // An integer in [pMin, pMax), the upper end excluded; pMin when pMax <= pMin.
  static int Range(int pMin, int pMax) { return source().Range(pMin, pMax); }
};
