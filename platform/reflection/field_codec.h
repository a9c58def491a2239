// How a field's C++ type is read from authored JSON, written back to JSON and copied by
// Instantiate: the FieldCodec<T> trait. Built in: bool, int32_t, int64_t, uint32_t, float, double,
// std::string, registered enumerations, glm::vec2/vec3/vec4/quat, Color, std::vector<T>,
// Handle<T> to scene objects, components and assets, pointers to assets (Asset-derived T*),
// std::function callbacks (null only), value types authored as another type (a layer mask as its
// 32-bit value, see AuthoredAsAnother below) and plain structs registered with THRONG_REFLECT.
//
// JSON forms: numbers are range-checked (a fraction, 4294967296 or 1e400 where they do not fit is
// an error); enums by name ("InGame") or by number (checked against the values); vectors and
// quaternions as arrays [x, y, z] / [x, y, z, w], a quaternion also as {"euler": [x, y, z]} in
// degrees; colours as [r, g, b, a] (a optional) or "#RRGGBB" / "#RRGGBBAA"; a scene object or
// component as {"ref": "path/inside/file"} with "component": "Full.Type.Name" to pick one
// component; an asset as {"asset": "path/under/assets"} or {"template": "path"}; null empties a
// reference; a plain struct as an object of its fields (fields left out keep their values).
//
// Adding a codec for your own type: specialise platform::FieldCodec<YourType> in a header that the
// registering .cpp includes, with
//   static std::string TypeName();  // shown by the inspector
//   static void FromJson(YourType& out, const Json& in, LoadContext& c);  // c.Fail(...)
//   static Json ToJson(const YourType& value);
//   static void Copy(YourType& dst, const YourType& src, const CopyContext& context);
//       // optional; plain assignment when absent
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/color.h"
#include "platform/base/json_io.h"
#include "platform/reflection/load_context.h"
#include "platform/scene/asset.h"
#include "platform/scene/object.h"

namespace platform {

// Implemented in field_codec.cpp; the codecs below call them.
namespace detail {
std::string TypeNameOf(std::type_index type);  // registered full name, or a readable stand-in
const TypeInfo& RequireType(std::type_index type, const LoadContext& context);
int64_t EnumFromJson(std::type_index type, const Json& in, LoadContext& context);
Json EnumToJson(std::type_index type, int64_t value);
void StructFromJson(std::type_index type, void* out, const Json& in, LoadContext& context);
Json StructToJson(std::type_index type, const void* value);
void StructCopy(std::type_index type, void* dst, const void* src, const CopyContext& context);
bool IsRegistered(std::type_index type);
Json ReferenceToJson(const Object* target);  // {"ref": scene path[, "component": type]} or null
Json AssetToJson(const Asset* asset);        // {"asset": path} or null
Asset* AssetFromJson(const Json& in, const TypeInfo& wanted, LoadContext& context);
}  // namespace detail

// The generic case: a plain struct registered with THRONG_REFLECT (checked when first used).
template <class T, class Enable = void>
struct FieldCodec {
  static constexpr bool kGenericStruct = true;
  static std::string TypeName() requires std::is_class_v<T> {
    return detail::TypeNameOf(typeid(T));
  }
  static void FromJson(T& out, const Json& in, LoadContext& context) requires std::is_class_v<T> {
    detail::StructFromJson(typeid(T), &out, in, context);
  }
  static Json ToJson(const T& value) requires std::is_class_v<T> {
    return detail::StructToJson(typeid(T), &value);
  }
  static void Copy(T& dst, const T& src, const CopyContext& context) requires std::is_class_v<T> {
    dst = src;
    detail::StructCopy(typeid(T), &dst, &src, context);
  }
};

// True when T can be written to JSON (used for method results).
template <class T>
concept Encodable = requires(const T& value) {
  { FieldCodec<T>::ToJson(value) } -> std::same_as<Json>;
};

namespace detail {
template <class T>
void CopyValue(T& dst, const T& src, const CopyContext& context) {
  if constexpr (requires { FieldCodec<T>::Copy(dst, src, context); })
    FieldCodec<T>::Copy(dst, src, context);
  else
    dst = src;
}
}  // namespace detail

// ----- Scalars ---------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static std::string TypeName() { return "bool"; }
  static void FromJson(bool& out, const Json& in, LoadContext& c) { out = ReadBool(in, c.where()); }
  static Json ToJson(bool v) { return v; }
};
template <>
struct FieldCodec<int32_t> {
  static std::string TypeName() { return "int"; }
  static void FromJson(int32_t& out, const Json& in, LoadContext& c) {
    out = ReadInt32(in, c.where());
  }
  static Json ToJson(int32_t v) { return v; }
};
template <>
struct FieldCodec<int64_t> {
  static std::string TypeName() { return "long"; }
  static void FromJson(int64_t& out, const Json& in, LoadContext& c) {
    out = ReadInt64(in, c.where());
  }
  static Json ToJson(int64_t v) { return v; }
};
template <>
struct FieldCodec<uint32_t> {
  static std::string TypeName() { return "uint"; }
  static void FromJson(uint32_t& out, const Json& in, LoadContext& c) {
    out = ReadUInt32(in, c.where());
  }
  static Json ToJson(uint32_t v) { return v; }
};
template <>
struct FieldCodec<float> {
  static std::string TypeName() { return "float"; }
  static void FromJson(float& out, const Json& in, LoadContext& c) {
    out = ReadFloat(in, c.where());
  }
  static Json ToJson(float v) { return v; }
};
template <>
struct FieldCodec<double> {
  static std::string TypeName() { return "double"; }
  static void FromJson(double& out, const Json& in, LoadContext& c) {
    out = ReadDouble(in, c.where());
  }
  static Json ToJson(double v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static std::string TypeName() { return "string"; }
  static void FromJson(std::string& out, const Json& in, LoadContext& c) {
    out = ReadString(in, c.where());
  }
  static Json ToJson(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() { return detail::TypeNameOf(typeid(E)); }
  static void FromJson(E& out, const Json& in, LoadContext& c) {
    out = static_cast<E>(detail::EnumFromJson(typeid(E), in, c));
  }
  static Json ToJson(E v) { return detail::EnumToJson(typeid(E), static_cast<int64_t>(v)); }
};

// ----- Vectors, rotations, colours (implemented in field_codec.cpp) -----------------------

template <>
struct FieldCodec<glm::vec2> {
  static std::string TypeName() { return "Vector2"; }
  static void FromJson(glm::vec2& out, const Json& in, LoadContext& c);
  static Json ToJson(const glm::vec2& v);
};
template <>
struct FieldCodec<glm::vec3> {
  static std::string TypeName() { return "Vector3"; }
  static void FromJson(glm::vec3& out, const Json& in, LoadContext& c);
  static Json ToJson(const glm::vec3& v);
};
template <>
struct FieldCodec<glm::vec4> {
  static std::string TypeName() { return "Vector4"; }
  static void FromJson(glm::vec4& out, const Json& in, LoadContext& c);
  static Json ToJson(const glm::vec4& v);
};
template <>
struct FieldCodec<glm::quat> {
  static std::string TypeName() { return "Quaternion"; }
  static void FromJson(glm::quat& out, const Json& in, LoadContext& c);
  static Json ToJson(const glm::quat& v);  // [x, y, z, w]
};
template <>
struct FieldCodec<Color> {
  static std::string TypeName() { return "Color"; }
  static void FromJson(Color& out, const Json& in, LoadContext& c);
  static Json ToJson(const Color& v);  // [r, g, b, a]
};

// ----- Values authored as another type ---------------------------------------------------

// A small value type that is authored as another one (a layer mask as its 32-bit value) says so
// in its body, and needs no codec of its own, so its layer need not know reflection:
//   using AuthoredAs = int32_t;                                // converts to and from it
//   static constexpr const char* kAuthoredName = "LayerMask";  // the name the inspector shows
template <class T>
concept AuthoredAsAnother = requires {
  typename T::AuthoredAs;
  { T::kAuthoredName } -> std::convertible_to<const char*>;
};

template <class T>
struct FieldCodec<T, std::enable_if_t<AuthoredAsAnother<T>>> {
  using As = typename T::AuthoredAs;
  static std::string TypeName() { return T::kAuthoredName; }
  static void FromJson(T& out, const Json& in, LoadContext& c) {
    As value = static_cast<As>(out);
    FieldCodec<As>::FromJson(value, in, c);
    out = T(value);
  }
  static Json ToJson(const T& value) { return FieldCodec<As>::ToJson(static_cast<As>(value)); }
};

// ----- Lists -----------------------------------------------------------------------------

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
  static std::string TypeName() { return "List<" + FieldCodec<T>::TypeName() + ">"; }
  static void FromJson(std::vector<T, A>& out, const Json& in, LoadContext& c) {
    if (!in.is_array()) c.Fail("expected an array");
    std::vector<T, A> items;
    items.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      auto scope = c.Index(i);
      T item{};
      FieldCodec<T>::FromJson(item, in[i], c);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
  static Json ToJson(const std::vector<T, A>& v) {
    Json out = Json::array();
    for (const T& item : v) out.push_back(FieldCodec<T>::ToJson(item));
    return out;
  }
  static void Copy(std::vector<T, A>& dst, const std::vector<T, A>& src, const CopyContext& c) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        dst[i] = static_cast<bool>(src[i]);
      } else {
        detail::CopyValue(dst[i], src[i], c);
      }
    }
  }
};

// ----- References ------------------------------------------------------------------------

// Handle to a scene object, a component or an asset.
template <class T>
struct FieldCodec<Handle<T>> {
  static std::string TypeName() { return "Handle<" + detail::TypeNameOf(typeid(T)) + ">"; }
  static void FromJson(Handle<T>& out, const Json& in, LoadContext& c) {
    const TypeInfo& wanted = detail::RequireType(typeid(T), c);
    if constexpr (std::is_base_of_v<Asset, T>) {
      out = static_cast<T*>(detail::AssetFromJson(in, wanted, c));
    } else {
      if (in.is_null()) {
        out.Reset();
        return;
      }
      out = dynamic_cast<T*>(c.ResolveReference(in, wanted));
    }
  }
  static Json ToJson(const Handle<T>& v) {
    if constexpr (std::is_base_of_v<Asset, T>)
      return detail::AssetToJson(v.get());
    else
      return detail::ReferenceToJson(v.get());
  }
  static void Copy(Handle<T>& dst, const Handle<T>& src, const CopyContext& c) {
    dst = dynamic_cast<T*>(c.Remap(src.get()));
  }
};

// A shared asset by pointer (assets live for the whole run).
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, std::remove_const_t<T>>>> {
  static std::string TypeName() {
    return "Asset<" + detail::TypeNameOf(typeid(std::remove_const_t<T>)) + ">";
  }
  static void FromJson(T*& out, const Json& in, LoadContext& c) {
    const TypeInfo& wanted = detail::RequireType(typeid(std::remove_const_t<T>), c);
    out = static_cast<T*>(detail::AssetFromJson(in, wanted, c));
  }
  static Json ToJson(T* v) { return detail::AssetToJson(v); }
};

// Callbacks: only null can be authored or passed (methods with optional callback parameters).
template <class R, class... A>
struct FieldCodec<std::function<R(A...)>> {
  static std::string TypeName() { return "Callback"; }
  static void FromJson(std::function<R(A...)>& out, const Json& in, LoadContext& c) {
    if (!in.is_null()) c.Fail("expected null (a callback cannot be given as a value)");
    out = nullptr;
  }
  static Json ToJson(const std::function<R(A...)>&) { return nullptr; }
};

}  // namespace platform
