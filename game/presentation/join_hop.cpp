// The hop of a follower that joins.
#include "game/presentation/join_hop.h"

#include "game/crowd/crowd_member.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"

// A follower's body gets one tween of its local height, up and back to where it began; a leader, a
// pickup, an unset body or a duration not above zero starts none.
void JoinHop::Start() {
  const Player_Character* member = gameObject().GetComponent<Player_Character>();
  platform::SceneObject* part = body.get();
  if (!member || member->isLeader || member->isPickup || !part || !(duration > 0)) return;
  platform::Transform& t = part->transform();
  const float rest = t.localPosition().y;
  // The end height is absolute, hence rest is added; by default each leg lasts 0.14 s.
  platform::DOLocalMoveY(t, rest + height, duration * 0.5f)
      .SetEase(platform::Ease::OutQuad)
      .SetLoops(2, platform::LoopType::Yoyo);
}

THRONG_REFLECT(JoinHop, "JoinHop", platform::Behaviour) {
  type.Field("body", &JoinHop::body)
      .Field("height", &JoinHop::height)
      .Field("duration", &JoinHop::duration);
}
