// LevelSequenceByLoopAndStep: index ranges (loops, each starting at its LevelMin) that cycle
// through steps; each step draws its level from a pool in a seeded, repeatable order that changes
// every pool-size indices. Answers are cached by index for as long as the asset stays loaded, and
// a cached answer is returned even where a later computation would differ.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/level_manager/level_sequence.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

class LevelSequenceByLoopAndStep : public LevelSequence {
 public:
  // One step of a loop: a pool of levels (authored: at least one, no empty entry).
  struct Step {
    // Element _index mod n of the pool shuffled with seed _seed + _index / n (n the pool size,
    // 32-bit wrapping arithmetic). An index that lands outside the pool (a negative one) is
    // rejected with std::out_of_range.
    Levels::LevelData* GetLevel(int32_t _index, int32_t _seed) const;

    std::vector<Levels::LevelData*> m_levels;
  };

  // A range of indices from m_levelMin on, cycling through its steps (authored: at least one).
  struct Loop {
    int32_t LevelMin() const { return m_levelMin; }
    int32_t NumberOfStep() const { return static_cast<int32_t>(m_steps.size()); }
    // Step (_index - LevelMin) mod NumberOfStep, asked with the full index.
    Levels::LevelData* GetLevel(int32_t _index, int32_t _seed) const;

    int32_t m_levelMin = 0;
    std::vector<Step> m_steps;
  };

  Levels::LevelData* GetLevel(int32_t _index) override;
  std::string LimitsFault() const override;

  // Authored.
  Levels::LevelData* m_defaultlevel = nullptr;  // the answer when no loop is authored
  int32_t m_seed = 0;
  std::vector<Loop> m_loops;  // in ascending order of LevelMin; lookups go by list position

  // Run-time state: answers by index, and the answer given last.
  const std::map<int32_t, Levels::LevelData*>& CachedLevels() const { return m_cachedLevels; }
  Levels::LevelData* CachedLevel() const { return m_cachedLevel; }

  // A new list holding `_list`'s elements in the order drawn from `_seed` (one draw of the
  // seeded generator); `_list` is not changed. The first element always stays first.
  template <class T>
  static std::vector<T> ShuffleOrdered(const std::vector<T>& _list, int32_t _seed);

 private:
  static int32_t FirstDraw(int32_t seed);

  std::map<int32_t, Levels::LevelData*> m_cachedLevels;
  Levels::LevelData* m_cachedLevel = nullptr;
};

template <class T>
std::vector<T> LevelSequenceByLoopAndStep::ShuffleOrdered(const std::vector<T>& _list,
                                                          int32_t _seed) {
  std::vector<T> working = _list;
  std::vector<T> result;
  result.reserve(working.size());
  if (working.empty()) return result;
  const int32_t draw = FirstDraw(_seed);
  size_t position = 0;
  for (;;) {
    result.push_back(std::move(working[position]));
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(position));
    if (working.empty()) return result;
    position = static_cast<size_t>(draw) % working.size();
  }
}

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences
