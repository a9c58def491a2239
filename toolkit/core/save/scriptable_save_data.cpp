// ScriptableSaveData's hooks.
#include "toolkit/core/save/scriptable_save_data.h"

namespace VantoraTools::Core::Save {

void ScriptableSaveData::OnBeforeLoad() {
  SaveData::OnBeforeLoad();
  // SaveData::Load asks for the path after this hook, so changes to saveConfig apply to the same
  // call.
  SetSaveFileConfig(saveConfig);
}

void ScriptableSaveData::OnBeforeSave() {
  SaveData::OnBeforeSave();
  SetSaveFileConfig(saveConfig);
}

void ScriptableSaveData::ResetData() {
  score = 0.0f;
}

}  // namespace VantoraTools::Core::Save
