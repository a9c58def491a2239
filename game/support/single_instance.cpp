// The one step of the single-instance access that needs the engine.
#include "game/support/single_instance.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

void single_instance_detail::DestroyDuplicate(platform::Component& pDuplicate) {
  platform::engine().Destroy(&pDuplicate.gameObject());
}
