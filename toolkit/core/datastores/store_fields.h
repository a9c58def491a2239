// Registration of a store's authored fields, for the store class's THRONG_REFLECT body (see
// store.h for the file form).
#pragma once

#include <vector>

#include "platform/reflection/type_registry.h"
#include "toolkit/core/datastores/element.h"
#include "toolkit/core/datastores/element_field.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

namespace detail {
// Refuses, at the entry, an element whose GUID an earlier element of the list already has: the two
// would share one saved state.
void CheckUniqueGuids(const std::vector<const Element*>& elements, platform::LoadContext& c);
}  // namespace detail

// Registers a store's authored fields ("elements", and "saveName" for a saveable store) in its
// THRONG_REFLECT body. A list in which two elements have one GUID is refused.
template <class S>
void StoreFields(platform::TypeBuilder<S>& type) {
  type.Field("elements", &S::elements);
  auto read = std::move(type.info().fields.back().fromJson);
  type.info().fields.back().fromJson = [read](void* self, const platform::Json& value,
                                              platform::LoadContext& context) {
    read(self, value, context);
    std::vector<const Element*> elements;
    for (const auto& element : static_cast<S*>(self)->elements) elements.push_back(element.get());
    detail::CheckUniqueGuids(elements, context);
  };
  if constexpr (requires { &S::saveName; }) type.Field("saveName", &S::saveName);
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
