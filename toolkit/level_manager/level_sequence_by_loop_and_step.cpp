/*
 * Picks a level in three stages: the sequence chooses a loop by the index, the loop chooses a step
 * by the distance from its start, and the step shuffles its pool with a seed derived from the
 * index and takes one element. The index is passed down unchanged, except below every loop's
 * start, where it is raised first. Answers that come from a loop are cached by index. LimitsFault
 * keeps empty loops and pools out of an uncached lookup, and the same scan of the loops runs when
 * the asset is read.
 */
#include "toolkit/level_manager/level_sequence_by_loop_and_step.h"

#include <stdexcept>

#include "platform/reflection/read_check.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/seeded_random.h"
#include "toolkit/level_manager/level_data.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

namespace {

// 32-bit two's complement wrapping, without signed overflow in C++.
int32_t Wrap(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
int32_t Add(int32_t a, int32_t b) {
  return Wrap(static_cast<int64_t>(a) + b);
}
int32_t Sub(int32_t a, int32_t b) {
  return Wrap(static_cast<int64_t>(a) - b);
}

// Empty when every loop has steps and every step a pool without empty entries; otherwise what is
// wrong, with the place under m_loops.
std::string LoopsFault(const std::vector<LevelSequenceByLoopAndStep::Loop>& loops) {
  for (size_t l = 0; l < loops.size(); ++l) {
    const std::string loop = "m_loops[" + std::to_string(l) + "]";
    if (loops[l].m_steps.empty()) return loop + ".m_steps is empty; a loop needs at least one step";
    for (size_t s = 0; s < loops[l].m_steps.size(); ++s) {
      const std::string step = loop + ".m_steps[" + std::to_string(s) + "].m_levels";
      const auto& pool = loops[l].m_steps[s].m_levels;
      if (pool.empty()) return step + " is empty; a step needs at least one level";
      for (size_t i = 0; i < pool.size(); ++i)
        if (!pool[i]) return step + "[" + std::to_string(i) + "] names no level data";
    }
  }
  return {};
}

}  // namespace

int32_t LevelSequenceByLoopAndStep::FirstDraw(int32_t seed) {
  return Core::SeededRandom(seed).Next();
}

Levels::LevelData* LevelSequenceByLoopAndStep::Step::GetLevel(int32_t _index, int32_t _seed) const {
  const int32_t n = static_cast<int32_t>(m_levels.size());
  if (n == 0) throw std::out_of_range("a step without levels has no level for any index");
  // The order changes once every n indices. With 3 levels, seed 10 and index 7, the pool is
  // shuffled with seed 10 + 7 / 3 = 12 and position 7 % 3 = 1 is taken; indices 6 and 8 share that
  // order.
  const std::vector<Levels::LevelData*> shuffled = ShuffleOrdered(m_levels, Add(_seed, _index / n));
  const int32_t position = _index % n;
  // The remainder takes the sign of the index: in a pool of 3, index -4 gives -1 and is rejected,
  // while -3 gives 0 and is answered.
  if (position < 0)
    throw std::out_of_range("level index " + std::to_string(_index) + " lands on position " +
                            std::to_string(position) + " of a step pool");
  return shuffled[static_cast<size_t>(position)];
}

Levels::LevelData* LevelSequenceByLoopAndStep::Loop::GetLevel(int32_t _index, int32_t _seed) const {
  const int32_t n = NumberOfStep();
  if (n == 0) throw std::out_of_range("a loop without steps has no level for any index");
  // With start 10 and 3 steps, index 14 gives 4 % 3 = 1. The step is then asked with 14, not 4, so
  // its pool position does not depend on where the loop starts.
  const int32_t step = Sub(_index, m_levelMin) % n;
  if (step < 0)
    throw std::out_of_range("level index " + std::to_string(_index) + " lies before the loop");
  return m_steps[static_cast<size_t>(step)].GetLevel(_index, _seed);
}

Levels::LevelData* LevelSequenceByLoopAndStep::GetLevel(int32_t _index) {
  // A cached index is answered before the limits are checked, so the authored data is not looked
  // at again for it.
  if (auto cached = m_cachedLevels.find(_index); cached != m_cachedLevels.end()) {
    m_cachedLevel = cached->second;
    return m_cachedLevel;
  }
  if (std::string fault = LimitsFault(); !fault.empty()) throw std::out_of_range(fault);

  // Searched from the back, so the last listed loop that starts at or below the index wins: with
  // starts 0, 10 and 20, index 15 goes to the second loop.
  for (size_t i = m_loops.size(); i-- > 0;) {
    if (m_loops[i].LevelMin() <= _index) {
      Levels::LevelData* level = m_loops[i].GetLevel(_index, m_seed);
      m_cachedLevel = level;
      m_cachedLevels.emplace(_index, level);
      return level;
    }
  }
  // LimitsFault has already made sure that a default level exists when there are no loops. This
  // answer is not cached and leaves m_cachedLevel as it was.
  if (m_loops.empty()) return m_defaultlevel;

  // Below every loop's start: the first loop answers for the smallest index at or above its start
  // that lies a whole number of its step counts above `_index`. Only that index is cached.
  const Loop& first = m_loops.front();
  const int64_t steps = first.NumberOfStep();
  const int64_t gap = static_cast<int64_t>(first.LevelMin()) - _index;
  // Rounds the gap up to whole rounds of steps. With start 10, 3 steps and index 2, the gap of 8
  // becomes 9 and the raised index is 11, which is step 1. The gap is positive here because no
  // loop matched, and 64-bit arithmetic keeps it from overflowing.
  const int32_t raised = Wrap(_index + (gap + steps - 1) / steps * steps);
  Levels::LevelData* level = first.GetLevel(raised, m_seed);
  m_cachedLevel = level;
  m_cachedLevels.emplace(raised, level);  // keeps an existing entry
  return level;
}

std::string LevelSequenceByLoopAndStep::LimitsFault() const {
  if (m_loops.empty() && !m_defaultlevel)
    return Fault("m_loops is empty and m_defaultlevel names no level data");
  std::string fault = LoopsFault(m_loops);
  return fault.empty() ? fault : Fault(fault);
}

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep::Step,
               "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequenceByLoopAndStep+Step") {
  using Step = VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep::Step;
  type.Field("m_levels", &Step::m_levels);
}

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep::Loop,
               "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequenceByLoopAndStep+Loop") {
  using Loop = VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep::Loop;
  type.Field("m_levelMin", &Loop::m_levelMin);
  type.Field("m_steps", &Loop::m_steps);
}

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep,
               "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequenceByLoopAndStep",
               VantoraTools::LevelManager::Levels::LevelSequences::LevelSequence) {
  using Sequence = VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep;
  type.Field("m_defaultlevel", &Sequence::m_defaultlevel);
  type.Field("m_seed", &Sequence::m_seed);
  type.Field("m_loops", &Sequence::m_loops);
  // Every loop is read whole, so a loop without steps or a step without levels is refused here,
  // also when the member was left out.
  platform::CheckAfterRead(type, [](const Sequence& s, const platform::LoadContext& c) {
    // An empty loop list passes this check because there is nothing to scan; whether a default
    // level is there instead is checked by LimitsFault.
    if (std::string fault =
            VantoraTools::LevelManager::Levels::LevelSequences::LoopsFault(s.m_loops);
        !fault.empty())
      c.Fail(fault);
  });
}
