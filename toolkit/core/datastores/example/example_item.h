// Example of a saveable store authored as content: items with an authored price, of which the
// player holds a saved count. assets/stores/ExampleItems.json names the item files under
// assets/stores/items/. For a game to copy; the game itself does not use it.
#pragma once

#include <cstdint>
#include <tuple>

#include "toolkit/core/datastores/element_saveable.h"
#include "toolkit/core/datastores/store_saveable.h"
#include "toolkit/core/save/json_fields.h"

namespace VantoraTools::Core::DesignPatterns::Datastores::Example {

// The saved part of an item.
struct ExampleItemSave : ElementSaveable<>::ElementSave {
  std::int32_t count = 0;
  static constexpr auto jsonFields =
      std::make_tuple(Save::JsonField("count", &ExampleItemSave::count));
};

class ExampleItem : public ElementSaveable<ExampleItemSave> {
 public:
  // Authored.
  std::int32_t price = 0;
  // Run time, saved: how many the player holds (0 on a first run).
  std::int32_t count = 0;

  void FromElementSave(const ExampleItemSave* _elementSave) override;
  ExampleItemSave ToElementSave() override;
};

class ExampleItemStore : public StoreSaveable<ExampleItem> {};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores::Example
