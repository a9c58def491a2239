// LevelSequence: an authored data asset that maps every level index (0, 1, 2, ... without end)
// to one of the finite set of authored level data. The level manager asks it whenever it loads
// or unloads an index. Concrete orders: LevelSequenceByLoop, LevelSequenceByLoopAndHub,
// LevelSequenceByLoopAndStep.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/asset.h"

namespace VantoraTools::LevelManager::Levels {
class LevelData;
}

namespace VantoraTools::LevelManager::Levels::LevelSequences {

class LevelSequence : public platform::Asset {
 public:
  // The authored level data of `_index` (shared, never to be changed). An index the order cannot
  // place is rejected with std::out_of_range.
  virtual Levels::LevelData* GetLevel(int32_t _index) = 0;

  // Empty when the authored data lies within the order's limits; otherwise a message naming this
  // asset and the field at fault. Values that break the limits are already refused when the asset
  // is read; this also catches fields that were left out of the file.
  virtual std::string LimitsFault() const = 0;

 protected:
  // "level sequence '<asset path or name>': <what>".
  std::string Fault(const std::string& what) const;
};

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences
