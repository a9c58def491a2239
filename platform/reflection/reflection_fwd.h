// The names of the reflection registry without the registry: for headers that only declare a
// friend for their class's registration, or pass registry types by reference. A class's .cpp,
// where the registration sits, includes platform/reflection/type_registry.h.
#pragma once

namespace platform {

class TypeInfo;
class TypeRegistry;
class LoadContext;
template <class C>
class TypeBuilder;
// Registration bodies are members of Reflector<C> so that THRONG_REFLECT_FRIEND can grant access.
template <class C>
struct Reflector;

}  // namespace platform

// In a class body: lets the class's registration name its private members.
#define THRONG_REFLECT_FRIEND \
  template <class>            \
  friend struct ::platform::Reflector
