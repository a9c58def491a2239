#include "platform/services/state_probe.h"

#include <algorithm>
#include <cmath>

#include "platform/base/json_io.h"

namespace platform {

namespace {

// Room a text gets when first set, so that the texts set every frame rarely grow.
constexpr size_t kTextRoom = 256;

Json& Values() {
  static Json values = Json::object();
  return values;
}

}  // namespace

void StateProbe::Set(std::string_view name, double value) {
  // JSON has no form for infinity or NaN, so the null is chosen here explicitly.
  Values()[std::string(name)] = std::isfinite(value) ? Json(value) : Json(nullptr);
}

void StateProbe::SetText(std::string_view name, std::string_view value) {
  Json& slot = Values()[std::string(name)];
  // A text set again reuses the storage of the one it replaces (some are set every frame).
  if (!slot.is_string()) {
    std::string text;
    text.reserve(std::max(value.size(), kTextRoom));
    slot = std::move(text);
  }
  slot.get_ref<std::string&>().assign(value);
}

void StateProbe::Remove(std::string_view name) {
  Values().erase(std::string(name));
}

void StateProbe::Clear() {
  Values() = Json::object();
}

std::string StateProbe::ToJson() {
  return Values().dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
