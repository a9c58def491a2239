#include "toolkit/core/extensions/list_x.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/core/seeded_random.h"

namespace {

using VantoraTools::Core::SeededRandom;
using VantoraTools::Core::Extensions::ListX;
using VantoraTools::Core::Extensions::MersenneRandomSource;

std::vector<int> Iota(int n) {
  std::vector<int> list(static_cast<std::size_t>(n));
  std::iota(list.begin(), list.end(), 0);
  return list;
}

TEST(ListXTest, AddAndRemoveKeepElementsUnique) {
  std::vector<int> list{1, 2};
  EXPECT_FALSE(ListX::AddIfNotContains(list, 2));
  EXPECT_TRUE(ListX::AddIfNotContains(list, 3));
  ListX::AddIfNotContains(list, std::vector<int>{3, 4, 4, 5});
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));

  std::vector<int> withRepeats{1, 2, 1, 3};
  EXPECT_TRUE(ListX::RemoveIfContains(withRepeats, 1));
  EXPECT_FALSE(ListX::RemoveIfContains(withRepeats, 9));
  EXPECT_EQ(withRepeats, (std::vector<int>{2, 1, 3}));
  ListX::RemoveIfContains(withRepeats, std::vector<int>{1, 1, 3});
  EXPECT_EQ(withRepeats, (std::vector<int>{2}));
}

// Passing a list as its own items must not read through iterators the call invalidates.
TEST(ListXTest, ListPassedAsItsOwnItems) {
  std::vector<std::string> list{"a", "b", "c"};
  ListX::AddIfNotContains(list, list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  ListX::RemoveIfContains(list, list);
  EXPECT_TRUE(list.empty());
}

TEST(ListXTest, EndsOfAnEmptyListAreIndexErrors) {
  std::vector<int> list{4, 5, 6};
  EXPECT_EQ(ListX::FirstItem(list), 4);
  EXPECT_EQ(ListX::LastItem(list), 6);
  std::vector<int> empty;
  EXPECT_THROW(ListX::FirstItem(empty), std::out_of_range);
  EXPECT_THROW(ListX::LastItem(empty), std::out_of_range);
}

TEST(ListXTest, RandomPicksOnAnEmptyListFailWithTheFixedMessage) {
  const std::vector<int> empty;
  MersenneRandomSource random(1);
  const auto expectMessage = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "Can't get a random item from an empty list !");
    }
  };
  expectMessage([&] { ListX::RandomIndex(empty, random); });
  expectMessage([&] { ListX::RandomItem(empty, random); });
  expectMessage([&] { ListX::RandomIndex(empty, 3); });
  expectMessage([&] { ListX::RandomItem(empty, 3); });
  expectMessage([&] { ListX::ShuffleRandomItem(empty, 3); });
}

// Seed 5's first draw is 726643700: below 4 that is 1, below 10 it is 3.
TEST(ListXTest, SeededPickIsOneDrawBelowCount) {
  EXPECT_EQ(ListX::RandomIndex(Iota(4), 5), 1);
  EXPECT_EQ(ListX::RandomItem(std::vector<char>{'a', 'b', 'c', 'd'}, 5), 'b');
  EXPECT_EQ(ListX::RandomIndex(Iota(10), 5), 3);
  for (int seed = -50; seed < 50; ++seed) {
    const int index = ListX::RandomIndex(Iota(7), seed);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 7);
  }
}

TEST(ListXTest, UnseededPickStaysInRange) {
  MersenneRandomSource random(99);
  const std::vector<int> list = Iota(3);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) ++seen[static_cast<std::size_t>(ListX::RandomItem(list, random))];
  for (int count : seen) EXPECT_GT(count, 0);
}

// The seeded shuffle walks i from count down to 2, swapping element i - 1 with the one at a
// draw below i. With seed 5 the draws below 4, 3 and 2 are 1, 0 and 0:
// [A B C D] -> [A D C B] -> [C D A B] -> [D C A B].
TEST(ListXTest, SeededShuffleFollowsTheDraws) {
  std::vector<char> list{'A', 'B', 'C', 'D'};
  SeededRandom draws(5);
  EXPECT_EQ(draws.NextBelow(4), 1);
  EXPECT_EQ(draws.NextBelow(3), 0);
  EXPECT_EQ(draws.NextBelow(2), 0);
  ListX::Shuffle(list, 5);
  EXPECT_EQ(list, (std::vector<char>{'D', 'C', 'A', 'B'}));
}

TEST(ListXTest, ShuffleIsARepeatablePermutation) {
  for (int seed : {0, 1, 42, -42, std::numeric_limits<int>::min()}) {
    std::vector<int> a = Iota(50);
    std::vector<int> b = Iota(50);
    ListX::Shuffle(a, seed);
    ListX::Shuffle(b, seed);
    EXPECT_EQ(a, b) << "seed " << seed;
    EXPECT_NE(a, Iota(50)) << "seed " << seed;
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, Iota(50)) << "seed " << seed;
  }
  std::vector<int> unseeded = Iota(20);
  ListX::Shuffle(unseeded);
  std::sort(unseeded.begin(), unseeded.end());
  EXPECT_EQ(unseeded, Iota(20));
}

TEST(ListXTest, ShuffleOfTinyListsChangesNothing) {
  std::vector<int> empty;
  std::vector<int> one{7};
  ListX::Shuffle(empty, 3);
  ListX::Shuffle(one, 3);
  ListX::Shuffle(one);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<int>{7});
}

// Seed 23 over 4 elements: the copy is shuffled with seed 5 ([D C A B]) and read at 23 mod 4.
TEST(ListXTest, ShuffleRandomItemReadsTheShuffledCopy) {
  const std::vector<char> list{'A', 'B', 'C', 'D'};
  EXPECT_EQ(ListX::ShuffleRandomItem(list, 23), 'B');
  EXPECT_EQ(list, (std::vector<char>{'A', 'B', 'C', 'D'}));
  // Negative seeds read at the non-negative remainder instead of a negative index.
  for (int seed : {-1, -7, -23, std::numeric_limits<int>::min()}) {
    const char item = ListX::ShuffleRandomItem(list, seed);
    EXPECT_NE(std::find(list.begin(), list.end(), item), list.end()) << "seed " << seed;
  }
}

}  // namespace
