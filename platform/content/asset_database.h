// Loading shared assets from the assets folder: data assets ({"type": "Full.Type.Name",
// "fields": {...}}) and object templates (an object tree, see platform/content/template.h), each
// a JSON file named by its path under the folder without ".json" ("levels/Level_01"). A loaded
// asset is cached and shared read-only for the rest of the run; the database owns it.
//
// Assets() is the installed database: the current engine's assets folder (EngineConfig::assetsDir,
// or the source tree's assets/ when that is empty; AssetsOf in platform/engine/engine.h), or the
// source tree's assets/ when no engine exists. Databases are kept per folder for the whole run, so
// assets outlive the engine that first loaded them. Content installs the lookup that reflection
// uses for asset references (platform/reflection/load_context.h) to read from Assets().
//
// Resources::Load<T>(name) loads "resources/<name>" (assets/resources/<name>.json): settings
// assets and the templates code asks for by name live there.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/scene/asset.h"

namespace platform {

class AssetDatabase {
 public:
  explicit AssetDatabase(std::filesystem::path root);
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // The database for a folder, made on first use and kept for the run.
  static AssetDatabase& ForFolder(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return root_; }
  // The file an asset path names ("levels/Level_01" -> <root>/levels/Level_01.json).
  std::filesystem::path FileOf(const std::string& assetPath) const;
  bool Exists(const std::string& assetPath) const;

  // The shared asset at `assetPath`, loaded on first use. Throws ContentError naming the file (and
  // the line, column or field) for a missing, malformed or invalid file, an unknown type or field,
  // a bad value, or a template that contains itself. Assets may refer to each other (and to
  // themselves) through fields. A refused asset is not cached, nor is anything loaded for it.
  Asset& Load(const std::string& assetPath);
  // The same, but a failure is logged as an error and gives null; also null when the asset is not
  // a T.
  template <class T>
  T* Find(const std::string& assetPath) {
    return dynamic_cast<T*>(FindAsset(assetPath));
  }
  Asset* FindAsset(const std::string& assetPath);

  // Reads a data asset from JSON text that did not come from a file (tests, tools). The asset is
  // not cached; the caller owns it. `sourceName` names the text in messages.
  std::unique_ptr<Asset> LoadFromText(std::string_view text, const std::string& sourceName);

  // Drops every cached asset (for tests that rewrite files); earlier pointers dangle, handles
  // empty.
  void Clear();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Asset>> cache_;
  std::vector<std::string> loading_;  // paths being loaded (nested loads)
  std::vector<std::string> added_;    // cached during the current outermost load
};

// The installed database (the current engine's), else the source tree's assets/.
AssetDatabase& Assets();

class Resources {
 public:
  // "resources/<name>" as a T, or null (logged) when missing, malformed or not a T.
  template <class T>
  static T* Load(const std::string& name) {
    return dynamic_cast<T*>(LoadAsset(name));
  }
  static Asset* LoadAsset(const std::string& name);
};

// An owned copy of an asset's authored fields (references to other assets are shared, not
// copied), for code that must change an asset. The copy has no asset path.
std::unique_ptr<Asset> CopyAssetObject(const Asset& asset);
template <class T>
std::unique_ptr<T> CopyAsset(const T& asset) {
  std::unique_ptr<Asset> copy = CopyAssetObject(asset);
  if (auto* typed = dynamic_cast<T*>(copy.get())) {
    copy.release();
    return std::unique_ptr<T>(typed);
  }
  return nullptr;
}

}  // namespace platform
