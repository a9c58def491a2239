// Stores and elements as content: their registrations, the GUID check of an element list, and an
// element's values as JSON.
#include "toolkit/core/datastores/store.h"
#include "toolkit/core/datastores/element_saveable.h"
#include "toolkit/core/datastores/store_fields.h"

#include <map>
#include <string>

namespace VantoraTools::Core::DesignPatterns::Datastores {

// The type is looked up from the object itself, so an element passed as its base still writes the
// fields of its own registered type.
platform::Json ElementToJson(const Element& element) {
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(element);
  // An unregistered type has no field list to walk; only the guid and name are written, without a
  // "type" entry.
  if (!type) return platform::Json{{"guid", element.guid}, {"_name", element._name}};
  platform::Json fields = platform::Json::object();
  for (const platform::FieldInfo* field : type->authoredFields())
    fields[field->name] = field->Read(element);
  return platform::Json{{"type", type->fullName}, {"fields", std::move(fields)}};
}

namespace detail {

// The map keeps the first holder of each guid. With guids A, B, A the third element is refused at
// index 2 and the message points to elements[0].
void CheckUniqueGuids(const std::vector<const Element*>& elements, platform::LoadContext& c) {
  std::map<std::string, size_t> first;  // guid -> index of the element that has it
  for (size_t i = 0; i < elements.size(); ++i) {
    // Null is an authored empty slot and has no guid, so a list may hold several.
    if (!elements[i]) continue;
    const auto [at, added] = first.emplace(elements[i]->guid, i);
    if (added) continue;
    // Must stay alive until Fail is called, so that the error is placed at entry i.
    auto scope = c.Index(i);
    c.Fail("element \"" + elements[i]->_name + "\" has the guid " + elements[i]->guid +
           " of elements[" + std::to_string(at->second) + "] (\"" + elements[at->second]->_name +
           "\"): each element of a store needs a guid of its own");
  }
}

}  // namespace detail
}  // namespace VantoraTools::Core::DesignPatterns::Datastores

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Datastores::Element,
               "VantoraTools.Core.DesignPatterns.Datastores.Element", platform::Asset) {
  using VantoraTools::Core::DesignPatterns::Datastores::Element;
  type.Field("guid", &Element::guid).Field("_name", &Element::_name);
  // Run-time state: a stored true would make AfterInitialization run callbacks before Initialize
  // had been called.
  type.Field("initialized", &Element::initialized).NotSerialised();
}

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Datastores::ElementSaveable<>,
               "VantoraTools.Core.DesignPatterns.Datastores.ElementSaveable",
               VantoraTools::Core::DesignPatterns::Datastores::Element) {
  // The C++ class has no pure virtual methods, so this mark is what tells the registry that it
  // serves only as a base.
  type.Abstract();
}

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Datastores::Store<>,
               "VantoraTools.Core.DesignPatterns.Datastores.Store", platform::Asset) {
  type.Abstract();
}
