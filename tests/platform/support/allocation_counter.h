// Counts heap allocations made through operator new in this test program, so that a test can show
// that a piece of code allocates nothing.
#pragma once

#include <cstdint>

namespace platform::testing {

// Allocations made so far by this program.
uint64_t AllocationCount();

}  // namespace platform::testing
