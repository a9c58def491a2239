// Base of a save-data object that knows its own file: Save, Load and DeleteFile go to the path
// of its saveFileConfig. T is the derived class itself; it lists its saved fields in jsonFields
// (see json_fields.h) and may override the hooks.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "toolkit/core/save/file_configuration.h"
#include "toolkit/core/save/save_manager.h"

namespace VantoraTools::Core::Save {

template <class T>
class SaveData {
 public:
  static constexpr const char* defaultSaveExtension = "save";
  static constexpr const char* defaultSaveSubFolder = "";

  virtual ~SaveData() = default;

  // ----- Creation (the caller owns the result) -----

  // A T saved as saveName.save in the persistent data folder.
  static std::unique_ptr<T> Create(const std::string& saveName) {
    return Create(FileConfiguration(FileConfiguration::DirectoryMode::RelativeToPersistentDataPath,
                                    defaultSaveSubFolder, saveName, defaultSaveExtension));
  }
  // A T with the default configuration (mySave.save in the persistent data folder).
  static std::unique_ptr<T> Create() { return Create(FileConfiguration()); }
  static std::unique_ptr<T> Create(const FileConfiguration& saveFileConfig) {
    auto data = std::make_unique<T>();
    data->SetSaveFileConfig(saveFileConfig);
    return data;
  }
  // A copy of original's values and file configuration.
  static std::unique_ptr<T> Duplicate(const T& original) { return std::make_unique<T>(original); }

  // ----- File (run time only, not saved) -----
  const FileConfiguration& saveFileConfig() const { return m_saveFileConfig; }
  void SetSaveFileConfig(FileConfiguration config) { m_saveFileConfig = std::move(config); }

  // ----- Saving and loading -----

  // OnBeforeSave, write (replacing the file), OnAfterSave; true when the file was written.
  bool Save() {
    OnBeforeSave();
    const bool saved = SaveManager<T>::Save(Self(), m_saveFileConfig.GetFilePath(),
                                            SerializationManager::ExistingFileResolveMode::Replace);
    OnAfterSave();
    return saved;
  }

  // OnBeforeLoad, read into this object, ResetData when that failed (missing or damaged file;
  // the file itself is left alone, and a damaged one is kept aside before the next Save writes
  // over it), OnAfterLoad. true when the file was read.
  bool Load() {
    OnBeforeLoad();
    const bool ok = SaveManager<T>::LoadTo(Self(), m_saveFileConfig.GetFilePath());
    if (!ok) ResetData();
    OnAfterLoad();
    return ok;
  }

  void DeleteFile() { SaveManager<T>::DeleteSaveFile(m_saveFileConfig.GetFilePath()); }

  // ----- Hooks (empty here) -----
  virtual void ResetData() {}
  virtual void OnBeforeSave() {}
  virtual void OnAfterSave() {}
  virtual void OnBeforeLoad() {}
  virtual void OnAfterLoad() {}

 protected:
  SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData& operator=(const SaveData&) = default;

 private:
  T& Self() { return static_cast<T&>(*this); }

  FileConfiguration m_saveFileConfig;
};

}  // namespace VantoraTools::Core::Save
