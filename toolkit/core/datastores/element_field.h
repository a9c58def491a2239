// How a store's element list is authored: each entry names an element asset,
// {"asset": "stores/items/Sword"}, and the store gets its own copy of that asset (so initialising
// and changing a store's elements never touches the shared asset, nor another store naming the
// same file); null leaves an empty slot. An entry that names no file, or an asset that is not an
// element of the store's kind, is refused naming the file and the entry. Written back, an element
// shows its current values as {"type": ..., "fields": {...}}; copying a store copies its elements.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/json_io.h"
#include "platform/content/asset_database.h"
#include "platform/reflection/field_codec.h"
#include "toolkit/core/datastores/element.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {
// The element's type and current field values, as JSON.
platform::Json ElementToJson(const Element& element);
template <class T>
inline constexpr bool kIsElement = std::is_base_of_v<Element, T>;
}  // namespace VantoraTools::Core::DesignPatterns::Datastores

template <class T>
struct platform::FieldCodec<
    std::unique_ptr<T>,
    std::enable_if_t<VantoraTools::Core::DesignPatterns::Datastores::kIsElement<T>>> {
  static std::string TypeName() { return "Element<" + detail::TypeNameOf(typeid(T)) + ">"; }
  static void FromJson(std::unique_ptr<T>& out, const Json& in, LoadContext& c) {
    const TypeInfo& wanted = detail::RequireType(typeid(T), c);
    const Asset* shared = detail::AssetFromJson(in, wanted, c);
    out = shared ? CopyAsset<T>(static_cast<const T&>(*shared)) : nullptr;
  }
  static Json ToJson(const std::unique_ptr<T>& value) {
    return value ? VantoraTools::Core::DesignPatterns::Datastores::ElementToJson(*value)
                 : Json(nullptr);
  }
  static void Copy(std::unique_ptr<T>& dst, const std::unique_ptr<T>& src, const CopyContext&) {
    dst = src ? CopyAsset<T>(*src) : nullptr;
  }
};
