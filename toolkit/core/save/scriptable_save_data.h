// A ready-made save object with an authored file configuration, a date text and a score,
// with editor-style save, load and delete commands.
#pragma once

#include <string>
#include <tuple>

#include "toolkit/core/save/save_data.h"

namespace VantoraTools::Core::Save {

class ScriptableSaveData : public SaveData<ScriptableSaveData> {
 public:
  FileConfiguration saveConfig;
  std::string lastSaveDate;
  float score = 0.0f;

  static constexpr auto jsonFields =
      std::make_tuple(JsonField("saveConfig", &ScriptableSaveData::saveConfig),
                      JsonField("lastSaveDate", &ScriptableSaveData::lastSaveDate),
                      JsonField("score", &ScriptableSaveData::score));

  void SaveInEditor() { Save(); }
  void LoadInEditor() { Load(); }
  void DeleteFileInEditor() { DeleteFile(); }

  // The file used is always saveConfig's.
  void OnBeforeLoad() override;
  void OnBeforeSave() override;
  // score back to 0.
  void ResetData() override;
};

}  // namespace VantoraTools::Core::Save
