/*
 * Loads the shipped settings assets at start-up and lets each one install itself as its class's
 * instance. For each concrete subclass in the registry, InitializeAll takes the file name from the
 * inherited annotation, checks that the asset exists, loads it, verifies its class and calls
 * Initialize. A class that fails a step is skipped without stopping the others.
 */
#include "toolkit/core/design_patterns/singleton_settings_asset.h"

#include <string>

#include "platform/content/asset_database.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/engine_run.h"
#include "toolkit/core/design_patterns/singleton_settings_asset_attribute.h"

namespace VantoraTools::Core::DesignPatterns {

namespace {
// Must equal the name given to THRONG_REFLECT at the end of this file, since the scan finds
// subclasses through it.
constexpr const char* kBaseName = "VantoraTools.Core.DesignPatterns.SingletonSettingsAsset";
Helpers::RunScoped<bool> g_done;

// The nearest annotation wins, starting with the type itself. `owner` is set only when one is
// found, so it may be read only after a non-null result.
const platform::Annotation* FindInherited(const platform::TypeInfo& type,
                                          const platform::TypeInfo*& owner) {
  if (const platform::Annotation* a =
          type.FindAnnotation(SingletonSettingsAssetAttribute::kAnnotation)) {
    owner = &type;
    return a;
  }
  for (const platform::TypeInfo* base : type.baseTypes())
    if (const platform::Annotation* a = FindInherited(*base, owner)) return a;
  return nullptr;
}
}  // namespace

std::optional<SingletonSettingsAssetAttribute> SingletonSettingsAssetAttribute::Of(
    const platform::TypeInfo& type) {
  const platform::TypeInfo* owner = nullptr;
  const platform::Annotation* a = FindInherited(type, owner);
  if (!a) return std::nullopt;
  // The order matters: the key is looked up only in an object that contains it, and the text is
  // read only once the value is known to be a string.
  if (!a->args.is_object() || !a->args.contains("filename") || !a->args["filename"].is_string() ||
      a->args["filename"].get<std::string>().empty()) {
    platform::Log::Error("SingletonSettingsAssetAttribute of " + owner->fullName +
                         ": 'filename' must be a non-empty text, not " + a->args.dump());
    return std::nullopt;
  }
  return SingletonSettingsAssetAttribute(a->args["filename"].get<std::string>());
}

void SingletonSettingsAsset<>::InitializeAll(platform::Engine& engine) {
  if (g_done.Get()) return;
  g_done.Get() = true;
  platform::AssetDatabase& assets = platform::Assets();
  for (const platform::TypeInfo* type :
       platform::TypeRegistry::Global().ConcreteSubclassesOf(kBaseName)) {
    std::optional<SingletonSettingsAssetAttribute> attribute =
        SingletonSettingsAssetAttribute::Of(*type);
    if (!attribute) continue;
    // The prefixed path serves the existence check and the error text, while LoadAsset takes the
    // bare name. "BuildHelpersSetting" is checked as "resources/BuildHelpersSetting".
    const std::string path = "resources/" + attribute->Filename();
    if (!assets.Exists(path)) continue;  // a missing settings asset is not an error
    platform::Asset* asset = platform::Resources::LoadAsset(attribute->Filename());
    if (!asset) continue;  // malformed: the database logged why
    auto* settings = dynamic_cast<SingletonSettingsAsset<>*>(asset);
    // The cast proves that this is a settings asset, and IsInstance that it is of the scanned
    // class. Without the second test, a file holding another settings class would set that other
    // class's instance.
    if (!settings || !type->IsInstance(*asset)) {
      platform::Log::Error("SingletonSettingsAsset: " + assets.FileOf(path).string() + " holds a " +
                           platform::TypeRegistry::Global().FullNameOf(*asset) + ", not a " +
                           type->fullName + "; it is not used");
      continue;
    }
    settings->Initialize();
  }
}

}  // namespace VantoraTools::Core::DesignPatterns

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>,
               "VantoraTools.Core.DesignPatterns.SingletonSettingsAsset", platform::Asset) {}
