// Number and text details of the saved JSON form.
#include "toolkit/core/save/json_fields.h"

#include <cstdlib>
#include <limits>

#include "toolkit/core/float_text.h"

namespace VantoraTools::Core::Save::internal {
namespace {

// JSON has no NaN or infinity; they are written as these texts so they read back as they were.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";

template <class Float>
platform::Json EncodeNonFinite(Float value) {
  if (std::isnan(value)) return kNaN;
  return value > 0 ? kInfinity : kNegativeInfinity;
}

template <class Float>
bool DecodeNonFinite(const platform::Json& json, Float& value) {
  if (!json.is_string()) return false;
  const auto& text = json.get_ref<const std::string&>();
  if (text == kNaN) {
    value = std::numeric_limits<Float>::quiet_NaN();
  } else if (text == kInfinity) {
    value = std::numeric_limits<Float>::infinity();
  } else if (text == kNegativeInfinity) {
    value = -std::numeric_limits<Float>::infinity();
  } else {
    return false;
  }
  return true;
}

}  // namespace

platform::Json EncodeFloat(float value) {
  if (!std::isfinite(value)) return EncodeNonFinite(value);
  // The shortest text that reads back as this float, turned into the double it names: 0.1f is
  // written 0.1 rather than 0.10000000149011612, and still reads back as exactly 0.1f.
  return platform::Json(std::strtod(ShortestText(value).c_str(), nullptr));
}

platform::Json EncodeDouble(double value) {
  if (!std::isfinite(value)) return EncodeNonFinite(value);
  return platform::Json(value);
}

float DecodeFloat(const platform::Json& json, const std::string& where) {
  float value = 0.0f;
  if (DecodeNonFinite(json, value)) return value;
  return platform::ReadFloat(json, where);
}

double DecodeDouble(const platform::Json& json, const std::string& where) {
  double value = 0.0;
  if (DecodeNonFinite(json, value)) return value;
  return platform::ReadDouble(json, where);
}

void ThrowExpected(const std::string& where, std::string_view what, const platform::Json& found) {
  // A long value is cut: the message names the place, it need not repeat the file.
  std::string text = ToJsonText(found);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  throw platform::ContentError(where + ": expected " + std::string(what) + ", found " + text);
}

}  // namespace VantoraTools::Core::Save::internal

namespace VantoraTools::Core::Save {

std::string ToJsonText(const platform::Json& json) {
  return json.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace VantoraTools::Core::Save
