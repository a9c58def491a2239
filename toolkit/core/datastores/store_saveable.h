// A store whose elements' state is kept in one save file, saveName.save in the persistent data
// folder. Initialize loads the file (defaults on a first run or a damaged file) and initialises
// every element from it; Save writes every element's state and then the file. Nothing saves
// on its own.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/log.h"
#include "toolkit/core/datastores/element_saveable.h"
#include "toolkit/core/datastores/guid.h"
#include "toolkit/core/datastores/store.h"
#include "toolkit/core/datastores/store_save.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

template <class T>
class StoreSaveable : public Store<T> {
  static_assert(std::is_base_of_v<ElementSaveable<>, T>,
                "a saveable store's elements derive from ElementSaveable");

 public:
  // Run time only: made by Initialize, owned here, lent to every element.
  std::unique_ptr<StoreSave> storeSave;
  // Authored; a fresh GUID until then.
  std::string saveName = NewGuid();

  void Initialize() override {
    std::unique_ptr<StoreSave> loaded = StoreSave::Create(saveName);
    loaded->Load();
    for (const auto& element : this->elements) {
      if (element) element->SetStoreSave(loaded.get());
    }
    storeSave = std::move(loaded);
    Store<T>::Initialize();
  }

  // Every element's Save in list order, then the file. Refused before Initialize, which would
  // replace the saved file with states that were never loaded. true when the file was written.
  virtual bool Save() {
    if (!storeSave) {
      platform::Log::Error("[Save] Error, store " + saveName +
                           " is saved before it was initialised; nothing written");
      return false;
    }
    for (const auto& element : this->elements) {
      if (element) element->Save();
    }
    return storeSave->Save();
  }
};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
