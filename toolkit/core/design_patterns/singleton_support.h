// The parts of the singleton bases that do not depend on the class: naming a new instance's
// object, keeping an object across scene loads, and destroying an instance as its settings say.
#pragma once

#include <string>
#include <typeindex>

#include "toolkit/core/design_patterns/singleton_attribute.h"

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace VantoraTools::Core::DesignPatterns::Helpers {

// The name of a new scene object made for an instance of `type`: its registered full name. An
// unregistered class gets its compiler name and one warning per class saying how to fix it.
std::string SingletonObjectName(std::type_index type);

// Marks the object to survive scene loads (the engine refuses, with a warning, for a child).
// Nothing happens when it already lives in the persistent scene.
void KeepAcrossScenes(platform::SceneObject& object);

// Schedules the destruction of the component alone or of its whole scene object.
void DestroyAs(platform::Component& instance, DestroyMode mode);

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
