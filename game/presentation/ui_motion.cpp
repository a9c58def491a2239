// The pulse of a hint and the press of a button.
#include "game/presentation/ui_motion.h"

#include <algorithm>

#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/selectable.h"

// Pulse leaves the scale to an endless tween that lives from enable to disable, while PressDown
// steps it afresh each frame from the current x scale. Both go back to exactly 1 when disabled.
void Pulse::OnEnable() {
  transform().SetLocalScale(glm::vec3(1.0f));
  // The floor keeps a zero or negative period from giving an endless loop of empty legs.
  const float period = std::max(0.05f, this->period);
  _tween = platform::DOScale(transform(), scale, period)
               .SetEase(platform::Ease::InOutSine)
               .SetLoops(-1, platform::LoopType::Yoyo)
               .SetUpdate(true);
}

void Pulse::OnDisable() {
  // Killed before the reset, or the tween could overwrite it.
  _tween.Kill();
  transform().SetLocalScale(glm::vec3(1.0f));
}

void PressDown::Update() {
  const platform::Selectable* control = gameObject().GetComponent<platform::Selectable>();
  const bool held = control && control->isPointerDown() && control->IsInteractable();
  const float target = held ? pressedScale : 1.0f;
  const float now = transform().localScale().x;
  const float dt = platform::engine().clock().unscaledDeltaTime();
  // At speed 30 a 1/60 s frame covers half the way, 1 to 0.96; the clamp stops long frames
  // overshooting.
  const float k = std::clamp(dt * speed, 0.0f, 1.0f);
  const float next = now + (target - now) * k;
  transform().SetLocalScale(glm::vec3(std::abs(next - target) < 1e-3f ? target : next));
}

// Without this, a button disabled while held would stay shrunk.
void PressDown::OnDisable() {
  transform().SetLocalScale(glm::vec3(1.0f));
}

THRONG_REFLECT(Pulse, "Pulse", platform::Behaviour) {
  type.Field("scale", &Pulse::scale).Field("period", &Pulse::period);
}

THRONG_REFLECT(PressDown, "PressDown", platform::Behaviour) {
  type.Field("pressedScale", &PressDown::pressedScale).Field("speed", &PressDown::speed);
}
