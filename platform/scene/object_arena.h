// Where the engine's objects live (scene objects, components, assets and their handles' anchors):
// blocks of 2 MB cut in creation order, with one free list per slot size. The objects of one
// template copy lie together, so that a pass over many objects (a crowd's walk) reads a few
// lines of one page per object's parts instead of one page per part; once the blocks add up to
// more than the game's scenes need (256 MB), new blocks go on huge pages where the system offers
// them.
//
// Objects are made and deleted on the main thread only: the arena has no lock. Under
// AddressSanitizer every grant is a plain operator new, so that a use after free of an object is
// still caught.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::object_arena {

// Memory for one object of `size` bytes, aligned for any type of up to 16-byte alignment.
// Sizes above kLargestSlot get a plain operator new.
void* Allocate(std::size_t size);
// Gives back what Allocate(size) handed out, with the same size.
void Free(void* memory, std::size_t size) noexcept;

inline constexpr std::size_t kLargestSlot = 4096;

// Grants served from the arena's own blocks since the start of the run (the plain operator new
// calls are not among them): a test counting a frame's allocations adds these.
uint64_t grantCount();
// Bytes of the blocks held now (0 when every grant is plain); a block whose objects are all gone
// goes back to the system once enough of them have piled up.
std::size_t heldBytes();
// Bytes granted and not yet given back, in whole slots.
std::size_t liveBytes();

// The allocator for std::allocate_shared of what belongs to an object (its handles' anchor).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 16, "the arena aligns to 16 bytes");
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace platform::object_arena
