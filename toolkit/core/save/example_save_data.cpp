// Defaults of the example save.
#include "toolkit/core/save/example_save_data.h"

namespace VantoraTools::Core::Save {

void ExampleSaveData::ResetData() {
  playerName = "Player";
  level = 1;
  bestScore = 0.0f;
  unlockedItems.clear();
}

}  // namespace VantoraTools::Core::Save
