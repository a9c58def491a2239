/*
 * Replaces the program's global operator new and delete so that each allocation made through them
 * is counted. The new operators reach one of two helpers, for plain or aligned memory, which raise
 * one shared counter and take the memory from the C library; the throwing forms turn a null result
 * into std::bad_alloc. The delete operators all end in free, which accepts memory from both
 * helpers. Direct calls to malloc are not counted.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Set before any constructor of a global object runs, so allocations made during start-up are
// counted and not reset later.
uint64_t g_allocations = 0;

void* Allocate(std::size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which the callers would take for lack of memory, while operator new
  // must give a real pointer even for size 0. One byte avoids that.
  return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++g_allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc requires: 20 bytes at
  // alignment 16 give 35 / 16 = 2, times 16, so 32.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

namespace platform::testing {
uint64_t AllocationCount() {
  return g_allocations;
}
}  // namespace platform::testing

// Every form of the global allocation functions, so that none reaches the sanitizer's own
// operator new while its delete comes here.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Goes through the single-object form, which does the counting, so an array is counted once.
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
