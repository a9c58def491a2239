// The example item's saved state and the registrations that let content author items and stores.
#include "toolkit/core/datastores/example/example_item.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/core/datastores/store_fields.h"

namespace VantoraTools::Core::DesignPatterns::Datastores::Example {

void ExampleItem::FromElementSave(const ExampleItemSave* _elementSave) {
  // Without a record the count is set to 0 rather than left alone, so initialising again never
  // keeps an unsaved count.
  count = _elementSave ? _elementSave->count : 0;
}

// A count of 3 is written as {"count": 3} through jsonFields, and FromElementSave restores the 3
// at the next initialisation.
ExampleItemSave ExampleItem::ToElementSave() {
  ExampleItemSave save;
  save.count = count;
  return save;
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores::Example

// The base listed is ElementSaveable<>, the one registered in store.cpp, not the
// ElementSaveable<ExampleItemSave> the class derives from.
THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Datastores::Example::ExampleItem,
               "VantoraTools.Core.DesignPatterns.Datastores.Example.ExampleItem",
               VantoraTools::Core::DesignPatterns::Datastores::ElementSaveable<>) {
  using VantoraTools::Core::DesignPatterns::Datastores::Example::ExampleItem;
  type.Field("price", &ExampleItem::price);
  // The count travels through the store's save record, so it is kept out of the authored data.
  type.Field("count", &ExampleItem::count).NotSerialised();
}

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Datastores::Example::ExampleItemStore,
               "VantoraTools.Core.DesignPatterns.Datastores.Example.ExampleItemStore",
               VantoraTools::Core::DesignPatterns::Datastores::Store<>) {
  VantoraTools::Core::DesignPatterns::Datastores::StoreFields(type);
}
