// A small save object that shows the save layer at work: a player's name, level, best score and
// unlocked items, with their defaults restored when no save can be read.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/core/save/save_data.h"

namespace VantoraTools::Core::Save {

class ExampleSaveData : public SaveData<ExampleSaveData> {
 public:
  std::string playerName = "Player";
  std::int32_t level = 1;
  float bestScore = 0.0f;
  std::vector<std::string> unlockedItems;

  static constexpr auto jsonFields =
      std::make_tuple(JsonField("playerName", &ExampleSaveData::playerName),
                      JsonField("level", &ExampleSaveData::level),
                      JsonField("bestScore", &ExampleSaveData::bestScore),
                      JsonField("unlockedItems", &ExampleSaveData::unlockedItems));

  // Back to the values of a new player.
  void ResetData() override;
};

}  // namespace VantoraTools::Core::Save
