/*
 * Gives a class a dotted, readable name: the registry's name if it has one, otherwise the
 * demangled compiler name with its separators replaced.
 */
#include "toolkit/core/design_patterns/type_names.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::DesignPatterns::Helpers {

namespace {
std::string Demangled(const char* name) {
#if defined(__GNUG__) || defined(__clang__)
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                              std::free);
  if (status == 0 && text) return text.get();
#endif
  return name;
}
}  // namespace

std::string FullTypeName(std::type_index type) {
  if (const platform::TypeInfo* info = platform::TypeRegistry::Global().Find(type))
    return info->fullName;
  std::string name = Demangled(type.name());
  // Each search resumes at the dot just written: "A::B::C" becomes "A.B::C", then "A.B.C".
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return name;
}

bool IsRegisteredType(std::type_index type) {
  return platform::TypeRegistry::Global().Find(type) != nullptr;
}

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
