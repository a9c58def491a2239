/*
 * Converts values between JSON and C++ fields: enums, registered structs, object and asset
 * references, vectors, rotations and colours. The struct functions look the type up in the global
 * TypeRegistry and hand each authored field to that field's own conversion, so nested values
 * recurse. Readers report bad input through LoadContext::Fail and rely on it not returning, since
 * the code after it uses what was just checked. The struct and reference writers do not fail on an
 * unknown type but give null instead.
 */
#include "platform/reflection/field_codec.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

std::string Demangled(const std::type_index& type) {
  // __cxa_demangle allocates its result with malloc, so the text is copied and then freed here;
  // free accepts the null left by a failure, in which case the raw type name is returned.
  int status = 0;
  char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : type.name();
  std::free(text);
  return out;
}

// A fixed-length array of floats (vectors, quaternions, colours).
template <size_t N>
void ReadFloats(const Json& in, LoadContext& c, float (&out)[N], size_t minimum = N) {
  // Passing a smaller `minimum` makes the last numbers optional. Elements the input lacks are left
  // as they were in `out`, so such a caller must fill it beforehand.
  if (!in.is_array() || in.size() < minimum || in.size() > N) {
    std::string count =
        minimum == N ? std::to_string(N) : std::to_string(minimum) + " or " + std::to_string(N);
    c.Fail("expected an array of " + count + " numbers, found " + Excerpt(in));
  }
  for (size_t i = 0; i < in.size(); ++i) {
    // Must live until the read below is done, so that an error is reported at this element.
    auto scope = c.Index(i);
    out[i] = ReadFloat(in[i], c.where());
  }
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Climbs from the object to its root, putting each ancestor's name in front: Hand under Arm under
// Root gives "Root/Arm/Hand", and a root object just its own name.
std::string ScenePath(const SceneObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

namespace detail {

// Tries classes, then enumerations, and falls back to the C++ name so that a message can name an
// unregistered type too.
std::string TypeNameOf(std::type_index type) {
  TypeRegistry& registry = TypeRegistry::Global();
  if (const TypeInfo* info = registry.Find(type)) return info->fullName;
  if (const EnumInfo* info = registry.FindEnum(type)) return info->fullName;
  return Demangled(type);
}

bool IsRegistered(std::type_index type) {
  return TypeRegistry::Global().Find(type) != nullptr;
}

const TypeInfo& RequireType(std::type_index type, const LoadContext& context) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info) context.Fail("type " + Demangled(type) + " is not registered");
  return *info;
}

// Accepts a registered name or a registered number: for ParticleStopAction, "Disable" and 1 both
// give 1, while 3 fails with the list of names.
int64_t EnumFromJson(std::type_index type, const Json& in, LoadContext& context) {
  const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
  if (!info) context.Fail("enumeration " + Demangled(type) + " is not registered");
  auto expected = [&] {
    std::string list;
    for (size_t i = 0; i < info->names.size(); ++i) list += (i ? ", " : "") + info->names[i];
    return "one of " + list + " (" + info->fullName + ")";
  };
  if (in.is_string()) {
    if (auto value = info->ValueOf(in.get<std::string>())) return *value;
    context.Fail("expected " + expected() + ", found " + Excerpt(in));
  }
  if (!in.is_number()) context.Fail("expected " + expected() + ", found " + Excerpt(in));
  const int64_t value = ReadInt64(in, context.where());
  for (int64_t v : info->values)
    if (v == value) return value;
  context.Fail("expected " + expected() + ", found " + Excerpt(in));
}

Json EnumToJson(std::type_index type, int64_t value) {
  if (const EnumInfo* info = TypeRegistry::Global().FindEnum(type)) {
    std::string_view name = info->NameOf(value);
    if (!name.empty()) return std::string(name);
  }
  return value;
}

void StructFromJson(std::type_index type, void* out, const Json& in, LoadContext& context) {
  const TypeInfo& info = RequireType(type, context);
  if (!in.is_object()) context.Fail("expected an object of " + info.fullName + " fields");
  // Every key is checked before any field is written, so a misspelt key fails the load instead of
  // being ignored, and `out` is still untouched at that point.
  for (auto& [key, value] : in.items()) {
    const FieldInfo* field = info.FindField(key);
    if (!field || !field->serialised)
      context.Fail("unknown field " + QuoteText(key) + " of " + info.fullName);
  }
  for (const FieldInfo* field : info.authoredFields()) {
    auto it = in.find(field->name);
    // A field the input leaves out keeps the value `out` already holds, such as its default.
    if (it == in.end()) continue;
    auto scope = context.Member(field->name);
    field->fromJson(out, *it, context);
  }
}

Json StructToJson(std::type_index type, const void* value) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info) return nullptr;
  Json out = Json::object();
  for (const FieldInfo* field : info->authoredFields()) out[field->name] = field->toJson(value);
  return out;
}

// Copies authored fields only; other members of `dst` keep their values, and an unregistered type
// copies nothing.
void StructCopy(std::type_index type, void* dst, const void* src, const CopyContext& context) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info) return;
  for (const FieldInfo* field : info->authoredFields()) field->copy(dst, src, context);
}

Json ReferenceToJson(const Object* target) {
  if (!target) return nullptr;
  if (auto* object = dynamic_cast<const SceneObject*>(target))
    return Json{{"ref", ScenePath(*object)}};
  // One object can carry several components, so the path alone is not enough and the component's
  // registered type name is added when it has one.
  if (auto* component = dynamic_cast<const Component*>(target)) {
    Json out{{"ref", ScenePath(component->gameObject())}};
    std::string type = TypeRegistry::Global().FullNameOf(*component);
    if (!type.empty()) out["component"] = type;
    return out;
  }
  if (auto* asset = dynamic_cast<const Asset*>(target)) return AssetToJson(asset);
  return nullptr;
}

Json AssetToJson(const Asset* asset) {
  if (!asset) return nullptr;
  Json out{{"asset", asset->assetPath()}};
  if (asset->assetPath().empty()) out["name"] = asset->name();
  return out;
}

Asset* AssetFromJson(const Json& in, const TypeInfo& wanted, LoadContext& context) {
  if (in.is_null()) return nullptr;
  const Json* path = nullptr;
  // Exactly one key is allowed, and both spellings lead to the same load. The contains() checks
  // must come first, because operator[] on a const Json requires the key to exist.
  if (in.is_object() && in.size() == 1) {
    if (in.contains("asset")) path = &in["asset"];
    if (in.contains("template")) path = &in["template"];
  }
  if (!path || !path->is_string())
    context.Fail(
        "expected an asset reference {\"asset\": \"path\"} or {\"template\": \"path\"} "
        "or null, found " +
        Excerpt(in));
  return context.LoadAsset(path->get<std::string>(), wanted);
}

}  // namespace detail

// ----- Vectors, rotations, colours -------------------------------------------------------

void FieldCodec<glm::vec2>::FromJson(glm::vec2& out, const Json& in, LoadContext& c) {
  float v[2];
  ReadFloats(in, c, v);
  out = {v[0], v[1]};
}
Json FieldCodec<glm::vec2>::ToJson(const glm::vec2& v) {
  return Json::array({v.x, v.y});
}

void FieldCodec<glm::vec3>::FromJson(glm::vec3& out, const Json& in, LoadContext& c) {
  float v[3];
  ReadFloats(in, c, v);
  out = {v[0], v[1], v[2]};
}
Json FieldCodec<glm::vec3>::ToJson(const glm::vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

void FieldCodec<glm::vec4>::FromJson(glm::vec4& out, const Json& in, LoadContext& c) {
  float v[4];
  ReadFloats(in, c, v);
  out = {v[0], v[1], v[2], v[3]};
}
Json FieldCodec<glm::vec4>::ToJson(const glm::vec4& v) {
  return Json::array({v.x, v.y, v.z, v.w});
}

void FieldCodec<glm::quat>::FromJson(glm::quat& out, const Json& in, LoadContext& c) {
  if (in.is_object()) {
    if (in.size() != 1 || !in.contains("euler"))
      c.Fail("expected a rotation [x, y, z, w] or {\"euler\": [x, y, z]}, found " + Excerpt(in));
    auto scope = c.Member("euler");
    float e[3];
    ReadFloats(in["euler"], c, e);
    out = EulerToQuat({e[0], e[1], e[2]});
    return;
  }
  float v[4];
  ReadFloats(in, c, v);
  // JSON holds x, y, z, w but glm's constructor takes w first: [0, 0, 0, 1] becomes q(1, 0, 0, 0),
  // no rotation.
  const glm::quat q(v[3], v[0], v[1], v[2]);
  const float length = glm::length(q);
  // Written as a negated comparison so that a NaN length is refused as well; isfinite catches an
  // infinite one. What passes is normalised, so [0, 0, 0, 2] is stored as [0, 0, 0, 1].
  if (!(length > 1e-6f) || !std::isfinite(length))
    c.Fail("expected a rotation (a quaternion of non-zero length), found " + Excerpt(in));
  out = q / length;
}
Json FieldCodec<glm::quat>::ToJson(const glm::quat& v) {
  return Json::array({v.x, v.y, v.z, v.w});
}

void FieldCodec<Color>::FromJson(Color& out, const Json& in, LoadContext& c) {
  if (in.is_string()) {
    const std::string text = in.get<std::string>();
    // The two allowed lengths leave whole pairs of digits after the '#', so text[i + 1] below
    // stays within the string.
    const bool shape = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    int bytes[4] = {0, 0, 0, 255};
    bool ok = shape;
    // Each pair fills one byte: i = 1, 3, 5, 7 go to bytes 0 to 3. "#FF8000" gives 255, 128, 0 and
    // leaves alpha at its preset 255.
    for (size_t i = 1; ok && i < text.size(); i += 2) {
      const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0)
        ok = false;
      else
        bytes[(i - 1) / 2] = hi * 16 + lo;
    }
    if (!ok) c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Excerpt(in));
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return;
  }
  if (!in.is_array())
    c.Fail("expected a colour [r, g, b, a] or \"#RRGGBBAA\", found " + Excerpt(in));
  // Preset to 1 because a three-number array leaves the fourth untouched: [1, 0, 0] reads as
  // opaque red.
  float v[4] = {1, 1, 1, 1};
  ReadFloats(in, c, v, 3);
  out = Color(v[0], v[1], v[2], v[3]);
}
Json FieldCodec<Color>::ToJson(const Color& v) {
  return Json::array({v.r, v.g, v.b, v.a});
}

}  // namespace platform
