// Full type names for the toolkit's patterns: the reflection registry's name of a class
// ("VantoraTools.LevelManager.SceneLevelData+RoutineHost"), with a readable stand-in for a class
// that was never registered.
#pragma once

#include <string>
#include <typeindex>

namespace VantoraTools::Core::DesignPatterns::Helpers {

// The registered full name, or the compiler's name of the class with "::" turned into ".".
std::string FullTypeName(std::type_index type);
// Whether the class is registered with the reflection registry.
bool IsRegisteredType(std::type_index type);

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
