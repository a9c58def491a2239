/*
 * Plays the two authored lists of finish effects on request, and makes the lists and that call
 * available through the platform's reflection.
 */
#include "game/track/level_end.h"

#include "platform/reflection/type_registry.h"

void LevelEnd::Activate() {
  for (const auto& effect : confettiFXs)
    if (effect) effect->Play();
  for (const auto& effect : soundWavesFXs)
    if (effect) effect->Play();
}

THRONG_REFLECT(LevelEnd, "LevelEnd", platform::Behaviour) {
  type.Field("confettiFXs", &LevelEnd::confettiFXs);
  type.Field("soundWavesFXs", &LevelEnd::soundWavesFXs);
  type.Method("Activate", &LevelEnd::Activate);
}
