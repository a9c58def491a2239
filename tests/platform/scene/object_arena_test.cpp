// The object arena: what it hands out stays intact however grants and frees interleave, blocks
// whose objects are all gone go back to the system, and an object made from a reused slot still
// counts as an allocation.
#include "platform/scene/object_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../support/allocation_counter.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

struct Grant {
  unsigned char* memory;
  std::size_t size;
  unsigned char mark;
};

bool Intact(const Grant& g) {
  for (std::size_t i = 0; i < g.size; ++i)
    if (g.memory[i] != static_cast<unsigned char>(g.mark + i)) return false;
  return true;
}

// Sizes around the slot steps and on both sides of the largest slot.
constexpr std::size_t kSizes[] = {0,   1,   8,    15,   16,   17,   31,   32,   33, 100,
                                  168, 320, 1000, 2048, 4095, 4096, 4097, 9000, 24, 48};

TEST(ObjectArenaTest, GrantsKeepTheirBytesWhileOthersComeAndGo) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<Grant> live;
    int broken = 0, misaligned = 0;
    unsigned char mark = 0;
    auto freeOne = [&](std::size_t i) {
      if (!Intact(live[i])) ++broken;
      object_arena::Free(live[i].memory, live[i].size);
      live[i] = live.back();
      live.pop_back();
    };
    for (int step = 0; step < 20000; ++step) {
      // Grows for a while, then shrinks to nothing, then grows again.
      const bool growing = (step / 5000) % 2 == 0;
      if (!live.empty() && random() % 100 < (growing ? 30u : 80u)) {
        freeOne(random() % live.size());
        continue;
      }
      const std::size_t size = kSizes[random() % std::size(kSizes)];
      Grant g{static_cast<unsigned char*>(object_arena::Allocate(size)), size, ++mark};
      if (reinterpret_cast<uintptr_t>(g.memory) % 16 != 0) ++misaligned;
      for (std::size_t i = 0; i < size; ++i) g.memory[i] = static_cast<unsigned char>(g.mark + i);
      live.push_back(g);
    }
    while (!live.empty()) freeOne(live.size() - 1);
    EXPECT_EQ(broken, 0) << "grants overwritten by others";
    EXPECT_EQ(misaligned, 0);
  }
}

TEST(ObjectArenaTest, BlocksWhoseObjectsAreAllGoneGoBackToTheSystem) {
  const std::size_t heldBefore = object_arena::heldBytes();
  const std::size_t liveBefore = object_arena::liveBytes();
  // About 25 MB in slots of 16 to 320 bytes, given back in an order unlike the order of making.
  std::vector<std::pair<void*, std::size_t>> grants;
  std::mt19937 random(5);
  for (int i = 0; i < 300000; ++i) {
    const std::size_t size = kSizes[i % 8 + 4];
    grants.push_back({object_arena::Allocate(size), size});
  }
  const std::size_t heldAtPeak = object_arena::heldBytes();
  if (heldAtPeak == heldBefore) {
    for (auto& [memory, size] : grants) object_arena::Free(memory, size);
    GTEST_SKIP() << "every grant is a plain operator new in this build";
  }
  for (int round = 0; round < 2; ++round) {
    std::shuffle(grants.begin(), grants.end(), random);
    for (auto& [memory, size] : grants) object_arena::Free(memory, size);
    EXPECT_EQ(object_arena::liveBytes(), liveBefore);
    // What stays: the blocks held before, a few spare ones and the one being cut.
    EXPECT_LE(object_arena::heldBytes(), heldBefore + (std::size_t{4} << 20) + (2u << 20));
    // Made again, the same grants fit in the blocks of the first time, give or take one (the
    // first time could take free slots of blocks held before).
    for (auto& [memory, size] : grants) memory = object_arena::Allocate(size);
    EXPECT_LE(object_arena::heldBytes(), heldAtPeak + (2u << 20));
  }
  for (auto& [memory, size] : grants) object_arena::Free(memory, size);
}

struct Plain : Object {
  char payload[200] = {};
};

TEST(ObjectArenaTest, AnObjectMadeFromAGivenBackSlotCountsAsAnAllocation) {
  delete new Plain;  // its slot and its anchor's slot are free for the next
  const uint64_t before = testing::AllocationCount();
  auto* again = new Plain;
  EXPECT_GE(testing::AllocationCount() - before, 2u);  // the object and its handles' anchor
  delete again;
}

}  // namespace
}  // namespace platform
