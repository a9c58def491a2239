// The example save's calls, each going through SaveData's own Save, Load and DeleteFile.
#include "toolkit/core/save/test_script.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::Save {

// Load's result is ignored because a missing file is normal on a first run; the object exists
// either way, so the other calls work from here on.
void TestScript::Awake() {
  m_data = ExampleSaveData::Create(saveName);
  m_data->Load();
}

void TestScript::RecordScore(float _score) {
  if (m_data) m_data->bestScore = std::max(m_data->bestScore, _score);
}

void TestScript::NextLevel() {
  if (m_data) ++m_data->level;
}

void TestScript::Unlock(const std::string& _item) {
  if (!m_data) return;
  auto& items = m_data->unlockedItems;
  // The linear search keeps the list free of duplicates and in unlock order.
  if (std::find(items.begin(), items.end(), _item) == items.end()) items.push_back(_item);
}

bool TestScript::SaveData() {
  // Before Awake the null check short-circuits, giving false with no file touched.
  return m_data && m_data->Save();
}

bool TestScript::LoadData() {
  // Replaces unsaved progress with the file's values; a failed read runs ResetData.
  return m_data && m_data->Load();
}

void TestScript::DeleteData() {
  // Only the file goes: the values in memory stay, and a later SaveData writes them out again.
  if (m_data) m_data->DeleteFile();
}

}  // namespace VantoraTools::Core::Save

THRONG_REFLECT(VantoraTools::Core::Save::TestScript, "VantoraTools.Core.Save.TestScript",
               platform::Behaviour) {
  using VantoraTools::Core::Save::TestScript;
  type.Field("saveName", &TestScript::saveName);
  type.Method("RecordScore", &TestScript::RecordScore, {"_score"});
  type.Method("NextLevel", &TestScript::NextLevel);
  type.Method("Unlock", &TestScript::Unlock, {"_item"});
  type.Method("SaveData", &TestScript::SaveData);
  type.Method("LoadData", &TestScript::LoadData);
  type.Method("DeleteData", &TestScript::DeleteData);
}
