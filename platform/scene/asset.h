// Base of authored data assets (settings, level data, sequences, transitions, object templates):
// objects loaded from JSON files under the assets folder. A loaded asset is shared and read-only;
// the AssetDatabase owns it and keeps it for the rest of the run. Code that must change one works
// on a copy it owns (CopyAsset in platform/content/asset_database.h).
#pragma once

#include <string>

#include "platform/scene/object.h"

namespace platform {

class Asset : public Object {
 public:
  // The file's path under the assets folder without ".json" ("levels/Level_01"); empty for an
  // asset made in code or copied.
  const std::string& assetPath() const { return assetPath_; }
  // The last part of the path, or the name given by SetName.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  friend class AssetDatabase;
  std::string assetPath_;
  std::string name_;
};

}  // namespace platform
