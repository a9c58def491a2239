// What LevelSequenceByLoop and LevelSequenceByLoopAndHub share: the index arithmetic of a list
// followed by an endless loop over its tail, and the limits of their authored data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflection/load_context.h"

namespace VantoraTools::LevelManager::Levels {
class LevelData;
}

namespace VantoraTools::LevelManager::Internal {

// The list entry of `index` for a list of `count` entries that loops from `resetIndex` (data
// within the limits below). A negative index is rejected with std::out_of_range.
int32_t LoopEntry(int32_t index, int32_t count, int32_t resetIndex);

// Empty when `levels` is not empty, holds no empty entry and `resetIndex` lies in 0 ... size - 1;
// otherwise what is wrong, naming the field ("m_levelsData is empty").
std::string LoopLimitsFault(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex);

// The checks run while the asset is read, right after each field (in whichever order the file
// gives them): they refuse with context.Fail.
void CheckLevelsWhileReading(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex,
                             const platform::LoadContext& context);
void CheckResetIndexWhileReading(const std::vector<Levels::LevelData*>& levels, int32_t resetIndex,
                                 const platform::LoadContext& context);

}  // namespace VantoraTools::LevelManager::Internal
