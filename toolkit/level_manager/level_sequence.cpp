/*
 * Builds the message prefix that concrete sequences share when they report faulty authored data,
 * and registers the common base type for reflection.
 */
#include "toolkit/level_manager/level_sequence.h"

#include "platform/reflection/type_registry.h"

namespace VantoraTools::LevelManager::Levels::LevelSequences {

std::string LevelSequence::Fault(const std::string& what) const {
  // An empty path would leave the quotes blank, so the name stands in.
  const std::string& asset = assetPath().empty() ? name() : assetPath();
  return "level sequence '" + asset + "': " + what;
}

}  // namespace VantoraTools::LevelManager::Levels::LevelSequences

THRONG_REFLECT(VantoraTools::LevelManager::Levels::LevelSequences::LevelSequence,
               "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequence", platform::Asset) {}
