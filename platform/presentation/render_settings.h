// Scene-wide drawing settings: fog and ambient light, one set owned and installed by the engine
// (Engine::renderSettings() for game code). A scene's SceneLighting behaviour writes its authored
// values into the installed set when the scene loads.
#pragma once

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace platform {

struct RenderSettings {
  bool fog = false;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  float fogStartDistance = 30;
  float fogEndDistance = 120;
  Color ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
};

class SceneLighting : public Behaviour {
 public:
  RenderSettings settings;

 protected:
  void Awake() override;
};

}  // namespace platform
