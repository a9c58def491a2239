// Example behaviour that drives the save layer with an ExampleSaveData: it loads the save when it
// is created (a new player's values on a first run) and offers the calls a test button or the
// inspector would make: record a score, reach the next level, unlock an item, save, load again,
// delete the file. For a game to copy; the game itself does not use it.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "toolkit/core/save/example_save_data.h"

namespace VantoraTools::Core::Save {

class TestScript : public platform::Behaviour {
 public:
  // Authored: the save's name; the file is <persistent data folder>/<saveName>.save.
  std::string saveName = "ExampleSave";

  // The loaded save; null before the behaviour was created. Owned here.
  ExampleSaveData* data() const { return m_data.get(); }

  // Keeps the better of the best score and `_score`.
  void RecordScore(float _score);
  void NextLevel();
  // Adds `_item` to the unlocked items unless it is there already.
  void Unlock(const std::string& _item);
  // true when the file was written or read.
  bool SaveData();
  bool LoadData();
  void DeleteData();

 protected:
  void Awake() override;

 private:
  std::unique_ptr<ExampleSaveData> m_data;
};

}  // namespace VantoraTools::Core::Save
