// Data stores: an authored list of elements that can be looked up and initialised. Store<> is
// the common base of all stores; Store<T> holds elements of type T (derived from Element).
//
// A store is a data asset like the others, a file under assets/ naming its elements' files:
//   {"type": "Game.ItemStore", "fields": {"elements": [{"asset": "stores/items/Sword"}, ...]}}
// A concrete store class registers with Store<> as its base and its fields through StoreFields
// (store_fields.h):
//   THRONG_REFLECT(ItemStore, "Game.ItemStore", VantoraTools::...::Datastores::Store<>) {
//     VantoraTools::...::Datastores::StoreFields(type);
//   }
// A loaded store is shared (the asset database owns it); code that wants a store of its own
// takes platform::CopyAsset of it, which copies the elements too.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/asset.h"
#include "toolkit/core/datastores/element.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

template <class T = void>
class Store;

template <>
class Store<void> : public platform::Asset {
 public:
  ~Store() override = default;
};

template <class T>
class Store : public Store<void> {
  static_assert(std::is_base_of_v<Element, T>, "a store's elements derive from Element");

 public:
  // Owned by the store, in authored order. An empty slot (null in the file) is skipped by every
  // operation.
  std::vector<std::unique_ptr<T>> elements;

  const std::vector<std::unique_ptr<T>>& Elements() const { return elements; }

  // The first element with that GUID (exact text comparison) or name; null when none. The
  // pointer lives as long as the store keeps the element.
  T* GetElementByGuid(std::string_view _guid) const {
    for (const auto& element : elements) {
      if (element && element->Guid() == _guid) return element.get();
    }
    return nullptr;
  }
  T* GetElementByName(std::string_view _name) const {
    for (const auto& element : elements) {
      if (element && element->Name() == _name) return element.get();
    }
    return nullptr;
  }

  // Initialises every element, in list order.
  virtual void Initialize() {
    for (const auto& element : elements) {
      if (element) element->Initialize();
    }
  }
};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
