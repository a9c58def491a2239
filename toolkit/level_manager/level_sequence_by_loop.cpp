/*
 * Maps a level index to an entry of the authored list; shared loop helpers compute the position
 * and check the limits, both at lookup and while the asset is read.
 */
#include "toolkit/level_manager/level_sequence_by_loop.h"

#include <stdexcept>

#include "platform/reflection/read_check.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/level_manager/internal/loop_order.h"
#include "toolkit/level_manager/level_data.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

Levels::LevelData* LevelSequenceByLoop::GetLevel(int32_t _index) {
  // Checked before the list is indexed, so broken authored data ends in the same exception type as
  // an index that cannot be placed.
  if (std::string fault = LimitsFault(); !fault.empty()) throw std::out_of_range(fault);
  // With 5 levels and reset index 2 the loop covers entries 2, 3 and 4, so index 9 gives entry 3.
  return m_levelsData[static_cast<size_t>(Internal::LoopEntry(_index, NbLevels(), m_resetIndex))];
}

std::string LevelSequenceByLoop::LimitsFault() const {
  std::string fault = Internal::LoopLimitsFault(m_levelsData, m_resetIndex);
  // An empty result must stay empty, since GetLevel takes any text as a fault.
  return fault.empty() ? fault : Fault(fault);
}

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop,
               "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequenceByLoop",
               VantoraTools::LevelManager::Levels::LevelSequences::LevelSequence) {
  using Sequence = VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop;
  namespace Internal = VantoraTools::LevelManager::Internal;
  type.Field("m_levelsData", &Sequence::m_levelsData);
  platform::CheckAfterRead(type, [](const Sequence& s, const platform::LoadContext& c) {
    Internal::CheckLevelsWhileReading(s.m_levelsData, s.m_resetIndex, c);
  });
  type.Field("m_resetIndex", &Sequence::m_resetIndex);
  platform::CheckAfterRead(type, [](const Sequence& s, const platform::LoadContext& c) {
    Internal::CheckResetIndexWhileReading(s.m_levelsData, s.m_resetIndex, c);
  });
}
