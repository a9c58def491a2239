/*
 * Keeps seeding functions in a function-local static list, so registrations made during static
 * initialisation find it constructed whichever .cpp file initialises first.
 */
#include "platform/base/run_seed.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::function<void(std::uint32_t)>>& Seedings() {
  static std::vector<std::function<void(std::uint32_t)>> seedings;
  return seedings;
}
}  // namespace

bool RegisterSeeding(std::function<void(std::uint32_t seed)> seed) {
  Seedings().push_back(std::move(seed));
  return true;
}

void SeedRun(std::uint32_t seed) {
  for (const auto& seeding : Seedings()) seeding(seed);
}

}  // namespace platform
