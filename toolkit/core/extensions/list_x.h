// Helpers on std::vector: set-like adds and removes, first/last access, random picks and
// in-place shuffles. Seeded forms use SeededRandom and repeat exactly for one seed; unseeded
// forms draw from a RandomSource (RandomSource::Default() unless one is passed).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "toolkit/core/extensions/random_source.h"
#include "toolkit/core/seeded_random.h"

namespace VantoraTools::Core::Extensions {

struct ListX {
  // The message of the std::out_of_range thrown by the random picks on an empty list.
  static constexpr const char* kEmptyListError = "Can't get a random item from an empty list !";

  // ----- Adding and removing -----

  // Appends item unless the list already holds an equal element; true when appended.
  template <class T>
  static bool AddIfNotContains(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
  }
  // Each item of items in order, so a repeat within items is added once.
  template <class T>
  static void AddIfNotContains(std::vector<T>& list, const std::vector<T>& items) {
    for (const T& item : std::vector<T>(items)) AddIfNotContains(list, item);
  }

  // Removes the first element equal to item; true when one was removed.
  template <class T>
  static bool RemoveIfContains(std::vector<T>& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
  }
  // Each item of items in order; every item removes at most one element.
  template <class T>
  static void RemoveIfContains(std::vector<T>& list, const std::vector<T>& items) {
    for (const T& item : std::vector<T>(items)) RemoveIfContains(list, item);
  }

  // ----- Ends -----

  // Element 0 / element count - 1; std::out_of_range on an empty list.
  template <class T>
  static T& FirstItem(std::vector<T>& list) {
    return list.at(0);
  }
  template <class T>
  static T& LastItem(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("ListX::LastItem: the list is empty");
    return list.back();
  }

  // ----- Random picks (std::out_of_range with kEmptyListError on an empty list) -----

  // An index in [0, count) from the random source.
  template <class T>
  static int RandomIndex(const std::vector<T>& list,
                         RandomSource& random = RandomSource::Default()) {
    return random.Range(0, CountOf(list));
  }
  template <class T>
  static const T& RandomItem(const std::vector<T>& list,
                             RandomSource& random = RandomSource::Default()) {
    return list[static_cast<std::size_t>(RandomIndex(list, random))];
  }

  // One draw below count from a generator seeded with seed.
  template <class T>
  static int RandomIndex(const std::vector<T>& list, std::int32_t seed) {
    return SeededRandom(seed).NextBelow(CountOf(list));
  }
  template <class T>
  static const T& RandomItem(const std::vector<T>& list, std::int32_t seed) {
    return list[static_cast<std::size_t>(RandomIndex(list, seed))];
  }

  // ----- Shuffles -----

  // In place: for i from count down to 2, draw j below i and swap elements j and i - 1.
  // Lists of 0 or 1 elements are left alone and nothing is drawn.
  template <class T>
  static void Shuffle(std::vector<T>& list, std::int32_t seed) {
    if (list.size() < 2) return;
    SeededRandom random(seed);
    for (std::size_t i = list.size(); i >= 2; --i) {
      const auto j = static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(i)));
      using std::swap;
      swap(list[j], list[i - 1]);
    }
  }
  // The same with a seed taken from the clock.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(list, ClockSeed());
  }

  // A copy of the list shuffled with the seed seed / count (truncated), read at position
  // seed mod count. A negative seed reads at the non-negative remainder, so every seed gives
  // an element rather than an index error.
  template <class T>
  static T ShuffleRandomItem(const std::vector<T>& list, std::int32_t seed) {
    const std::int32_t count = CountOf(list);
    std::vector<T> copy(list);
    Shuffle(copy, seed / count);
    std::int32_t position = seed % count;
    if (position < 0) position += count;
    return copy[static_cast<std::size_t>(position)];
  }

 private:
  // The element count, refusing an empty list for the random picks. Lists past 2^31 - 1
  // elements are beyond what the 32-bit draws address.
  template <class T>
  static std::int32_t CountOf(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range(kEmptyListError);
    return static_cast<std::int32_t>(std::min<std::size_t>(list.size(), 2147483647u));
  }

  static std::int32_t ClockSeed();
};

}  // namespace VantoraTools::Core::Extensions
