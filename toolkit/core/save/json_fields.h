// The JSON form of saved records: a record class lists its saved fields, in declaration order,
// as a static tuple, and ToJson / FromJson walk that list. Objects keep the listed order; text
// is one compact line. Supported field types: bool, 32- and 64-bit integers, enumerations
// (as their integer), float, double, std::string, std::vector of any of these, and nested
// records.
//
//   struct Data {
//     std::string guid;
//     std::string value;
//     static constexpr auto jsonFields =
//         std::make_tuple(JsonField("guid", &Data::guid), JsonField("value", &Data::value));
//   };
//
// A derived record extends its base's list with std::tuple_cat(Base::jsonFields, ...).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/base/json_io.h"

namespace VantoraTools::Core::Save {

// One saved field: its key and the member it reads and writes.
template <class Owner, class Value>
struct JsonFieldOf {
  const char* name;
  Value Owner::*member;
};

template <class Owner, class Value>
constexpr JsonFieldOf<Owner, Value> JsonField(const char* name, Value Owner::*member) {
  return {name, member};
}

template <class T>
concept JsonRecord = requires {
  T::jsonFields;
};

// ----- Whole values -----

// The value's JSON form.
template <class T>
platform::Json ToJson(const T& value);

// Overwrites value from json: a record's listed keys that are present overwrite their fields,
// absent keys leave them as they are, unknown keys are ignored; a list is replaced whole.
// Throws platform::ContentError naming `where` and the path inside the value (".datas[2].guid")
// when a value has the wrong type or range. value may be partly overwritten when it throws:
// callers that need all-or-nothing decode into a copy.
template <class T>
void FromJson(const platform::Json& json, T& value, const std::string& where);

// ToJson as one compact line; text that is not valid UTF-8 is written with replacement
// characters rather than refused.
std::string ToJsonText(const platform::Json& json);
template <class T>
std::string ToJsonText(const T& value) {
  return ToJsonText(ToJson(value));
}

// ----- Implementation -----

namespace internal {

platform::Json EncodeFloat(float value);
platform::Json EncodeDouble(double value);
float DecodeFloat(const platform::Json& json, const std::string& where);
double DecodeDouble(const platform::Json& json, const std::string& where);
[[noreturn]] void ThrowExpected(const std::string& where, std::string_view what,
                                const platform::Json& found);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace internal

template <class T>
platform::Json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return platform::Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return platform::Json(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return platform::Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return internal::EncodeFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return internal::EncodeDouble(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return platform::Json(value);
  } else if constexpr (internal::IsVector<T>::value) {
    platform::Json array = platform::Json::array();
    for (const auto& item : value) array.push_back(ToJson(item));
    return array;
  } else if constexpr (JsonRecord<T>) {
    platform::Json object = platform::Json::object();
    std::apply(
        [&](const auto&... field) { ((object[field.name] = ToJson(value.*(field.member))), ...); },
        T::jsonFields);
    return object;
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON form: give it a jsonFields list");
  }
}

template <class T>
void FromJson(const platform::Json& json, T& value, const std::string& where) {
  if constexpr (std::is_same_v<T, bool>) {
    value = platform::ReadBool(json, where);
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(platform::ReadInt32(json, where));
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    value = platform::ReadInt32(json, where);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    value = platform::ReadInt64(json, where);
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    value = platform::ReadUInt32(json, where);
  } else if constexpr (std::is_same_v<T, float>) {
    value = internal::DecodeFloat(json, where);
  } else if constexpr (std::is_same_v<T, double>) {
    value = internal::DecodeDouble(json, where);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = platform::ReadString(json, where);
  } else if constexpr (internal::IsVector<T>::value) {
    if (!json.is_array()) internal::ThrowExpected(where, "an array", json);
    T items;
    items.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      typename T::value_type item{};
      FromJson(json[i], item, where + "[" + std::to_string(i) + "]");
      items.push_back(std::move(item));
    }
    value = std::move(items);
  } else if constexpr (JsonRecord<T>) {
    if (!json.is_object()) internal::ThrowExpected(where, "an object", json);
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                const auto found = json.find(field.name);
                if (found != json.end()) {
                  FromJson(*found, value.*(field.member), where + "." + field.name);
                }
              }(),
              ...);
        },
        T::jsonFields);
  } else {
    static_assert(sizeof(T) == 0, "this type has no JSON form: give it a jsonFields list");
  }
}

}  // namespace VantoraTools::Core::Save
