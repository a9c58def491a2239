// One seed for every source of randomness of a run. Each source that draws from an entropy pool
// or the clock registers a seeding function statically (as start-up steps are registered); a
// front-end asked for a repeatable run (--seed N) calls SeedRun before the first scene, and every
// source starts again from that seed. Without SeedRun nothing changes: the sources seed themselves
// as they always do. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Adds a seeding function; they run in the order registered. Returns true so it can initialise
// a static in the registering .cpp.
bool RegisterSeeding(std::function<void(std::uint32_t seed)> seed);
// Calls every registered seeding function with `seed`.
void SeedRun(std::uint32_t seed);

}  // namespace platform
