// Store elements whose state is saved in their store's save record. ElementSaveable<> is the
// common base; ElementSaveable<T> keeps a record of type T (a class derived from
// ElementSaveable<>::ElementSave that lists its jsonFields) and turns it to and from JSON.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "toolkit/core/datastores/element.h"
#include "toolkit/core/datastores/store_save.h"
#include "toolkit/core/save/json_fields.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

template <class T = void>
class ElementSaveable;

template <>
class ElementSaveable<void> : public Element {
 public:
  // Base of an element's saved state; holds nothing itself.
  struct ElementSave {};

  // The store's save record, owned by the store; set by the store before Initialize.
  void SetStoreSave(StoreSave* _storeSave) { storeSave = _storeSave; }

  void Initialize() override { Element::Initialize(); }
  // Writes the element's state into the store's record (not to disk: the store saves).
  virtual void Save() {}

 protected:
  StoreSave* storeSave = nullptr;

  // The record saved under guid in the store's save, or empty when there is none (no store
  // save, no entry, or an entry that does not read as a T: that one is logged).
  template <class T>
  std::optional<T> ReadSavedRecord() const;

  // Stores the record's JSON text under guid; refused, with an error line, without a store save.
  void WriteSavedRecord(std::string json);

 private:
  std::optional<platform::Json> ParseSavedRecord() const;
  void ReportUnreadableRecord(const std::string& why) const;
};

template <class T>
class ElementSaveable : public ElementSaveable<void> {
  static_assert(std::is_base_of_v<ElementSaveable<>::ElementSave, T>,
                "an element's record derives from ElementSaveable<>::ElementSave");

 public:
  // Reads the saved record (none on a first run), hands it to FromElementSave, then marks the
  // element initialised.
  void Initialize() override {
    const std::optional<T> record = this->template ReadSavedRecord<T>();
    FromElementSave(record ? &*record : nullptr);
    Element::Initialize();
  }

  void Save() override { WriteSavedRecord(VantoraTools::Core::Save::ToJsonText(ToElementSave())); }

  // Sets the element's state from its record; _elementSave is null when nothing was saved.
  virtual void FromElementSave(const T* _elementSave) = 0;
  // The element's state as a record.
  virtual T ToElementSave() = 0;
};

template <class T>
std::optional<T> ElementSaveable<void>::ReadSavedRecord() const {
  const std::optional<platform::Json> json = ParseSavedRecord();
  if (!json) return std::nullopt;
  try {
    T record{};
    VantoraTools::Core::Save::FromJson(*json, record, "element " + guid);
    return record;
  } catch (const std::exception& error) {
    ReportUnreadableRecord(error.what());
    return std::nullopt;
  }
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
