/*
 * Class-independent helpers for the singleton bases: they name an instance's object, keep an
 * object across scene loads and destroy an instance. Scene changes go through the global engine.
 */
#include "toolkit/core/design_patterns/singleton_support.h"

#include <set>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/type_names.h"

namespace VantoraTools::Core::DesignPatterns::Helpers {

std::string SingletonObjectName(std::type_index type) {
  std::string name = FullTypeName(type);
  static std::set<std::type_index> warned;
  // The insert runs only for unregistered types and succeeds once per type, which limits the
  // warning to one per class for the life of the process.
  if (!IsRegisteredType(type) && warned.insert(type).second)
    platform::Log::Warning("Singleton: " + name +
                           " is not registered with the type registry, so its object is named "
                           "after the compiler's name and its SingletonAttribute is not read; "
                           "register it with THRONG_REFLECT");
  return name;
}

void KeepAcrossScenes(platform::SceneObject& object) {
  platform::Engine& engine = platform::engine();
  if (object.scene() == &engine.scenes().persistentScene()) return;
  engine.DontDestroyOnLoad(&object);
}

void DestroyAs(platform::Component& instance, DestroyMode mode) {
  // Starts as the component alone; SceneObject mode widens the target to the owning object, and
  // with it the other components there.
  platform::Object* target = &instance;
  if (mode == DestroyMode::SceneObject) target = &instance.gameObject();
  platform::engine().Destroy(target);
}

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
