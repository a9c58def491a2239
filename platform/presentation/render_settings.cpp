/*
 * Describes the drawing settings to reflection and, when a SceneLighting awakes, copies its values
 * over the installed set.
 */
#include "platform/presentation/render_settings.h"

#include "platform/base/installed.h"
#include "platform/reflection/type_registry.h"

THRONG_REFLECT(platform::RenderSettings, "platform.RenderSettings") {
  using R = platform::RenderSettings;
  type.Field("fog", &R::fog)
      .Field("fogColor", &R::fogColor)
      .Field("fogStartDistance", &R::fogStartDistance)
      .Field("fogEndDistance", &R::fogEndDistance)
      .Field("ambientLight", &R::ambientLight);
}
THRONG_REFLECT(platform::SceneLighting, "platform.SceneLighting", platform::Behaviour) {
  type.Field("settings", &platform::SceneLighting::settings);
}

namespace platform {

void SceneLighting::Awake() {
  // The whole struct is copied, so fields left at their defaults replace installed values too.
  // With nothing installed, this does nothing.
  if (RenderSettings* installed = Installed<RenderSettings>::get()) *installed = settings;
}

}  // namespace platform
