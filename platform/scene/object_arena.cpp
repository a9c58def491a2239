#include "platform/scene/object_arena.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define THRONG_PLAIN_OBJECTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THRONG_PLAIN_OBJECTS 1
#endif
#endif

namespace platform::object_arena {

#if defined(THRONG_PLAIN_OBJECTS)

void* Allocate(std::size_t size) {
  return ::operator new(size);
}
void Free(void* memory, std::size_t) noexcept {
  ::operator delete(memory);
}
uint64_t grantCount() {
  return 0;
}
std::size_t heldBytes() {
  return 0;
}
std::size_t liveBytes() {
  return 0;
}

#else

namespace {

// A block is aligned to its size, so the block of a slot is its address with the low bits cut;
// its header comes first and the slots follow. A slot given back goes on its own block's list for
// its size, and the blocks holding free slots of a size are chained, so a block whose slots are
// all given back leaves every list at once.
constexpr std::size_t kBlockSize = std::size_t{2} << 20;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestSlot / kGrain;
// Emptied blocks kept for the next ones needed (the rest go back to the system at once), so that
// an object made and deleted over and over at the edge of a block does not map and unmap it.
constexpr std::size_t kSpareBlocks = 2;
// Blocks past this many (256 MB) go on huge pages. A fresh huge page costs more to get (the
// system may first have to gather 2 MB of free memory: making a crowd of 10,000 followers took
// half as long again on huge pages), so the game's scenes, its largest crowd included (about
// 150 MB), stay on small pages; only heaps far beyond that, where nearly every object read would
// miss the processor's page cache, pay it.
[[maybe_unused]] constexpr std::size_t kBlocksOnSmallPages = 128;

struct FreeSlot {
  FreeSlot* next;
};

struct Block {
  std::size_t live;  // slots granted and not given back
  Block* nextSpare;
  // This block's free slots of each size; a block is in the chain of a size exactly when it has
  // free slots of that size.
  FreeSlot* free[kClasses];
  Block* prevWith[kClasses];
  Block* nextWith[kClasses];
};
constexpr std::size_t kHeader = (sizeof(Block) + kGrain - 1) / kGrain * kGrain;

// All trivially destructible and zero-initialised: usable by objects deleted at exit, after
// every other static has gone.
struct State {
  Block* with[kClasses];  // head of the chain of blocks with free slots of each size
  Block* current;         // the block new slots are cut from
  char* bump;             // next unused byte of the current block
  char* end;              // end of the current block
  Block* spares;
  std::size_t spareCount;
  std::size_t held;  // blocks held, spares included
  std::size_t liveBytes;
  uint64_t grants;
};
State g_state;

Block* BlockOf(const void* slot) {
  return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(kBlockSize - 1));
}

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGrain;
}

Block* MapBlock() {
  void* block;
#if defined(__linux__)
  // Twice the size, then the unaligned ends cut off.
  void* raw =
      mmap(nullptr, 2 * kBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kBlockSize - 1) & ~(kBlockSize - 1);
  const uintptr_t tail = aligned + kBlockSize;
  if (aligned > start) munmap(raw, aligned - start);
  if (start + 2 * kBlockSize > tail)
    munmap(reinterpret_cast<void*>(tail), start + 2 * kBlockSize - tail);
  block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  if (g_state.held >= kBlocksOnSmallPages) madvise(block, kBlockSize, MADV_HUGEPAGE);
#endif
#else
  block = ::operator new (kBlockSize, std::align_val_t{kBlockSize});
#endif
  ++g_state.held;
  return static_cast<Block*>(block);
}

void UnmapBlock(Block* block) {
  --g_state.held;
#if defined(__linux__)
  munmap(block, kBlockSize);
#else
  ::operator delete (block, std::align_val_t{kBlockSize});
#endif
}

void Chain(Block* block, std::size_t c) {
  Block*& head = g_state.with[c];
  block->prevWith[c] = nullptr;
  block->nextWith[c] = head;
  if (head) head->prevWith[c] = block;
  head = block;
}

void Unchain(Block* block, std::size_t c) {
  Block* prev = block->prevWith[c];
  Block* next = block->nextWith[c];
  (prev ? prev->nextWith[c] : g_state.with[c]) = next;
  if (next) next->prevWith[c] = prev;
}

// A block with no live slot: out of every chain, its slots forgotten.
void Clear(Block* block) {
  for (std::size_t c = 0; c < kClasses; ++c)
    if (block->free[c]) {
      Unchain(block, c);
      block->free[c] = nullptr;
    }
}

void StartCurrent(Block* block) {
  State& s = g_state;
  s.current = block;
  s.bump = reinterpret_cast<char*>(block) + kHeader;
  s.end = reinterpret_cast<char*>(block) + kBlockSize;
}

// An emptied block other than the current one: kept as a spare or given back.
void Retire(Block* block) {
  State& s = g_state;
  Clear(block);
  if (s.spareCount < kSpareBlocks) {
    block->nextSpare = s.spares;
    s.spares = block;
    ++s.spareCount;
  } else {
    UnmapBlock(block);
  }
}

void NextBlock() {
  State& s = g_state;
  Block* block = s.spares;
  if (block) {
    s.spares = block->nextSpare;
    --s.spareCount;
  } else {
    block = MapBlock();
    std::memset(block, 0, kHeader);  // no live slot, no free list, in no chain
  }
  Block* old = s.current;
  StartCurrent(block);
  if (old && old->live == 0) Retire(old);
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargestSlot) return ::operator new(size);
  State& s = g_state;
  const std::size_t c = ClassOf(size);
  const std::size_t slotSize = (c + 1) * kGrain;
  void* slot;
  Block* block = s.with[c];
  if (block) {
    FreeSlot* reused = block->free[c];
    block->free[c] = reused->next;
    if (!block->free[c]) Unchain(block, c);
    slot = reused;
  } else {
    if (static_cast<std::size_t>(s.end - s.bump) < slotSize) NextBlock();
    block = s.current;
    slot = s.bump;
    s.bump += slotSize;
  }
  ++block->live;
  s.liveBytes += slotSize;
  ++s.grants;
  return slot;
}

void Free(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (size > kLargestSlot) {
    ::operator delete(memory);
    return;
  }
  State& s = g_state;
  const std::size_t c = ClassOf(size);
  s.liveBytes -= (c + 1) * kGrain;
  Block* block = BlockOf(memory);
  if (--block->live == 0) {
    if (block == s.current) {
      Clear(block);
      StartCurrent(block);
    } else {
      Retire(block);
    }
    return;
  }
  auto* slot = static_cast<FreeSlot*>(memory);
  slot->next = block->free[c];
  if (!block->free[c]) Chain(block, c);
  block->free[c] = slot;
}

uint64_t grantCount() {
  return g_state.grants;
}
std::size_t heldBytes() {
  return g_state.held * kBlockSize;
}
std::size_t liveBytes() {
  return g_state.liveBytes;
}

#endif

}  // namespace platform::object_arena
