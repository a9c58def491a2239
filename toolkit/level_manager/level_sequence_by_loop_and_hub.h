// LevelSequenceByLoopAndHub: a hub level for every negative index; from 0 on, the same order as
// LevelSequenceByLoop (the authored list, then a loop from m_resetIndex to the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/level_manager/level_sequence.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

class LevelSequenceByLoopAndHub : public LevelSequence {
 public:
  Levels::LevelData* GetLevel(int32_t _index) override;
  std::string LimitsFault() const override;

  int32_t NbLevels() const { return static_cast<int32_t>(m_levelsData.size()); }

  // Authored: the hub, at least one level, no empty entry; m_resetIndex in 0 ... NbLevels() - 1.
  Levels::LevelData* m_hubData = nullptr;
  std::vector<Levels::LevelData*> m_levelsData;
  int32_t m_resetIndex = 0;

 protected:
  int32_t MaxIndex() const { return NbLevels() - 1; }
};

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences
