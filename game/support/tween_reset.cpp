// Completing and killing the tweens of a target through the engine's tween runner.
#include "game/support/tween_reset.h"

#include "platform/engine/engine.h"
#include "platform/tween/tween_runner.h"

void ResetTween(platform::TweenKey pType, bool pComplete) {
  if (!platform::Engine::HasCurrent()) return;
  platform::TweenRunner& tweens = platform::engine().tweens();
  if (!tweens.IsTweening(pType)) return;
  // Kill with `complete` completes each tween (end values, OnComplete) and then ends it.
  tweens.Kill(pType, pComplete);
}
