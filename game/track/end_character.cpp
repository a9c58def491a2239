#include "game/track/end_character.h"

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/extensions/random_source.h"

// At the first start, not at creation: an animation controller resets its parameters when it is
// created, and the character's own creation may run before that of the controller below it.
void EndCharacter::Start() {
  _animator = gameObject().GetComponentInChildren<platform::Animator>();
  VantoraTools::Core::Extensions::RandomSource& random =
      VantoraTools::Core::Extensions::RandomSource::Default();
  platform::Animator* animator = _animator.get();
  if (isDJ) {
    const int variant = random.Range(0, djAnimCount);
    if (animator) {
      animator->SetFloat("DJState", static_cast<float>(variant));
      animator->SetBool("DJ", true);
    }
  } else {
    if (platform::SceneObject* headphones = heaphones.get()) headphones->SetActive(false);
    const int variant = random.Range(0, danceAnimCount);
    if (animator) {
      animator->SetFloat("DanceState", static_cast<float>(variant));
      animator->SetBool("Dance", true);
    }
  }
  if (!animator)
    platform::Log::Warning("EndCharacter '" + gameObject().name() +
                           "' has no animation controller");
}

THRONG_REFLECT(EndCharacter, "EndCharacter", platform::Behaviour) {
  type.Field("isDJ", &EndCharacter::isDJ)
      .Field("danceAnimCount", &EndCharacter::danceAnimCount)
      .Field("djAnimCount", &EndCharacter::djAnimCount)
      .Field("heaphones", &EndCharacter::heaphones);
}
