// Typed front of the serialisation manager for one save-data class T.
#pragma once

#include <filesystem>
#include <memory>

#include "toolkit/core/save/serialization_manager.h"

namespace VantoraTools::Core::Save {

template <class T>
struct SaveManager {
  using ExistingFileResolveMode = SerializationManager::ExistingFileResolveMode;

  static bool Save(const T& data, const std::filesystem::path& filePath,
                   ExistingFileResolveMode fileResolveMode = ExistingFileResolveMode::Replace) {
    return SerializationManager::SaveToJson(data, filePath, fileResolveMode);
  }
  // A new T, or empty on failure (see SerializationManager::LoadFromJson).
  static std::unique_ptr<T> Load(const std::filesystem::path& filePath) {
    return SerializationManager::LoadFromJson<T>(filePath);
  }
  // Overwrites data from the file; false, data unchanged, on failure.
  static bool LoadTo(T& data, const std::filesystem::path& filePath) {
    return SerializationManager::OverwriteFromJson(data, filePath);
  }
  static void DeleteSaveFile(const std::filesystem::path& filePath) {
    SerializationManager::DeleteFile(filePath);
  }
};

}  // namespace VantoraTools::Core::Save
