/*
 * Replaces the program's global operator new and delete so that allocations are counted and, on
 * request, their call stacks are kept. An allocating call ends in Allocate or AllocateAligned,
 * which raises the counter, offers the call to Trace, and takes the memory from malloc or
 * aligned_alloc; that is why the delete forms can all be a plain free. The functions in
 * platform::testing read the counter and switch, print and clear the trace. The counter only
 * grows, so a caller compares two readings of it.
 */
#include "allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/scene/object_arena.h"

namespace {
uint64_t g_allocations = 0;

// Call stacks of traced allocations, in fixed storage: keeping them must not allocate.
constexpr int kTraceDepth = 24;
constexpr int kTraceCapacity = 4096;
bool g_tracing = false;
// Set while backtrace runs: an operator new call from inside it is still counted, but does not
// enter Trace a second time.
bool g_inTrace = false;
int g_traced = 0;
int g_untraced = 0;  // past the capacity
int g_depth[kTraceCapacity];
void* g_frames[kTraceCapacity][kTraceDepth];

void Trace() {
  if (!g_tracing || g_inTrace) return;
  if (g_traced == kTraceCapacity) {
    ++g_untraced;
    return;
  }
  g_inTrace = true;
  // backtrace returns how many frames it wrote, at most kTraceDepth; printing needs that number,
  // as the rest of the row is stale or zero.
  g_depth[g_traced] = backtrace(g_frames[g_traced], kTraceDepth);
  ++g_traced;
  g_inTrace = false;
}

void* Allocate(std::size_t size) {
  ++g_allocations;
  Trace();
  // malloc(0) may return null, which operator new would take for a failure, so an empty request
  // asks for one byte.
  return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++g_allocations;
  Trace();
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes aligned
  // to 16 give 35 / 16 * 16 = 32.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

namespace platform::testing {
uint64_t AllocationCount() {
  // Objects made from the object arena's blocks never reach operator new, and count all the same.
  return g_allocations + object_arena::grantCount();
}

void TraceAllocations(bool on) {
  if (on && !g_tracing) {
    // The first backtrace loads the unwinder (through malloc, not counted); not in a traced frame.
    void* frames[2];
    g_inTrace = true;
    backtrace(frames, 2);
    g_inTrace = false;
  }
  g_tracing = on;
}

void PrintAllocationTraces(const char* heading) {
  const bool was = g_tracing;
  // Paused so that an allocation made while printing does not add to the list being walked; the
  // old setting returns at the end.
  g_tracing = false;
  std::fprintf(stderr, "%s: %d allocation(s) traced%s\n", heading, g_traced,
               g_untraced ? ", more not kept" : "");
  // backtrace_symbols_fd writes straight to the descriptor, past stdio's buffer, so a flush keeps
  // the heading ahead of its frames.
  std::fflush(stderr);
  for (int i = 0; i < g_traced; ++i) {
    std::fprintf(stderr, "-- allocation %d\n", i + 1);
    std::fflush(stderr);
    backtrace_symbols_fd(g_frames[i], g_depth[i], STDERR_FILENO);
  }
  ClearAllocationTraces();
  g_tracing = was;
}

void ClearAllocationTraces() {
  // The stored frames stay where they are; with the count at zero, the next traced call overwrites
  // them from slot 0. The allocation counter is left alone.
  g_traced = 0;
  g_untraced = 0;
}
}  // namespace platform::testing

// Every form of the global allocation functions, so that none reaches the sanitizer's own
// operator new while its delete comes here.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwards instead of calling Allocate, so an array is counted once and a failure throws from
  // one place.
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
// The size and alignment are not needed: free also takes back what aligned_alloc gave.
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
