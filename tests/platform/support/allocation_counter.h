// Counts heap allocations made in this test program (operator new, and the objects made from the
// object arena's blocks), so that a test can show that a piece of code allocates nothing.
#pragma once

#include <cstdint>

namespace platform::testing {

// Allocations made so far by this program: operator new calls and the object arena's grants.
uint64_t AllocationCount();

// While tracing is on, the call stack of each allocation is kept (the first 4,096 since the last
// print), so that a test can say where the allocations it counted come from.
void TraceAllocations(bool on);
// Writes the kept call stacks to standard error, one frame a line as `program(+offset)`, for
// `addr2line -Cfpie <program>` to name, and forgets them. `heading` comes first.
void PrintAllocationTraces(const char* heading);
// Forgets the kept call stacks.
void ClearAllocationTraces();

}  // namespace platform::testing
