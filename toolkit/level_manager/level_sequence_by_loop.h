// LevelSequenceByLoop: the authored levels in order, then an endless loop over the entries from
// m_resetIndex to the last one. With 10 levels and reset index 3, indices 0-9 give entries 0-9
// and 10, 11, ... give 3, 4, ..., 9, 3, ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/level_manager/level_sequence.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

class LevelSequenceByLoop : public LevelSequence {
 public:
  // Entry `_index` while it is below the number of levels, then the loop's entry. A negative
  // index is rejected with std::out_of_range.
  Levels::LevelData* GetLevel(int32_t _index) override;
  std::string LimitsFault() const override;

  int32_t NbLevels() const { return static_cast<int32_t>(m_levelsData.size()); }

  // Authored: at least one level, no empty entry; m_resetIndex in 0 ... NbLevels() - 1.
  std::vector<Levels::LevelData*> m_levelsData;
  int32_t m_resetIndex = 0;

 protected:
  int32_t MaxIndex() const { return NbLevels() - 1; }
};

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences
