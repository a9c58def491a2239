// The crowd member: role set-up at creation, the follow walk and turn, the leader's trigger
// contacts and the animation parameters of every event.
#include "game/crowd/crowd_member.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/presentation/game_sounds.h"
#include "game/support/crowd_random.h"
#include "game/support/utils.h"
#include "game/track/block.h"
#include "game/track/portal.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/renderer.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/routine_runner.h"

namespace {

// Runs one crowd character from engine callbacks and from calls by the crowd controller. Awake
// looks up the transform, body renderer and animator that later methods rely on, then branches on
// isLeader and isPickup, so both flags must be set before it runs. When the leader touches an idle
// character, that character plays its effect and is destroyed, and PlayerController is asked for
// one follower instead. Walking and turning read world placement from a ParentFrame but store
// local values, so one frame can serve many members under the same parent.
template <class T>
const T* PickUniform(const std::vector<T>& pItems) {
  // Returns before drawing, so an empty list uses up no random number; callers must test the
  // pointer.
  if (pItems.empty()) return nullptr;
  // The upper bound is exclusive: three items give index 0, 1 or 2. The pointer refers into the
  // caller's vector and lasts only as long as that vector stays unchanged.
  return &pItems[static_cast<size_t>(CrowdRandom::Range(0, static_cast<int>(pItems.size())))];
}

}  // namespace

// An unset or expired handle is ignored, so optional objects need no test at the call sites.
void Player_Character::Show(const platform::Handle<platform::SceneObject>& pObject, bool pShown) {
  if (platform::SceneObject* o = pObject.get()) o->SetActive(pShown);
}

void Player_Character::Awake() {
  _transform = &transform();
  _mr = gameObject().GetComponentInChildren<platform::SkinnedMeshRenderer>(true);
  _animator = gameObject().GetComponentInChildren<platform::Animator>(true);
  platform::Animator* animator = _animator.get();

  // Everything is hidden first, so the authored visibility of the props does not matter and at
  // most one of each kind ends up shown.
  for (const auto& prop : wingProps) Show(prop, false);
  for (const auto& prop : holdingProps) Show(prop, false);

  // A percentage of 25 passes for about a quarter of the draws. This stands before the role
  // branches, so leaders and idle characters can get wings too.
  if (CrowdRandom::Range(0.0f, 100.0f) <= wingPropPercentage)
    if (const auto* wing = PickUniform(wingProps)) Show(*wing, true);

  if (isLeader) {
    if (platform::SkinnedMeshRenderer* body = _mr.get(); body && leaderMat) {
      std::vector<platform::Material*> materials = body->sharedMaterials();
      // Guarantees that index 0 exists. Only that entry is replaced; a body with three materials
      // keeps its second and third.
      if (materials.empty()) materials.push_back(nullptr);
      materials[0] = leaderMat;
      body->SetSharedMaterials(std::move(materials));
    }
    if (animator) animator->SetBool("IsLeader", true);
    // Leaving here keeps the leader's collider enabled and starts no jump routine. It also leaves
    // _speed at 0, as the draw comes later.
    return;
  }

  Show(megaphone, false);
  Show(leaderHat, false);
  Show(leaderArea, false);
  _speed = CrowdRandom::Range(minXSpeed, maxXSpeed);

  if (!isPickup && CrowdRandom::Range(0.0f, 100.0f) <= holdingPropPercentage) {
    // A picked entry whose handle is empty counts as carrying nothing, so such a follower still
    // gets a jump routine below.
    if (const auto* picked = PickUniform(holdingProps); picked && picked->get()) {
      platform::SceneObject& prop = *picked->get();
      prop.SetActive(true);
      if (animator) animator->SetBool("Holding", true);
      // The match is on the scene object's name, so renaming the prop silently loses its random
      // face.
      if (prop.name() == "Sign") {
        platform::MeshRenderer* mesh = prop.GetComponentInChildren<platform::MeshRenderer>(true);
        const auto* face = PickUniform(signMaterials);
        if (mesh && face) {
          platform::Material* own =
              mesh->materialCount() > 0 ? mesh->GetSharedMaterial(0) : nullptr;
          // The list is rebuilt with exactly two entries: the sign's own first material, or null
          // if it has none, and then the face.
          mesh->SetSharedMaterials({own, *face});
        }
      }
      // Set only once a prop is really shown; it decides below whether the follower jumps, and in
      // LevelComplete whether it dances.
      _holdingProp = true;
    }
  }

  if (!isPickup) {
    if (platform::Collider* collider =
            gameObject().GetComponentInChildren<platform::Collider>(true))
      collider->SetEnabled(false);
    if (animator) {
      // The parameter is a float but takes whole values: a count of 3 gives 0, 1 or 2.
      animator->SetFloat("WalkState",
                         static_cast<float>(CrowdRandom::Range(0, walkAnimationCount)));
      animator->SetBool("Walk", true);
    }
    // Must follow the prop choice, which settles _holdingProp. The handle is kept so that
    // LevelComplete can stop the endless routine.
    if (!_holdingProp) _jumpRoutine = StartCoroutine(JumpRoutine());
    return;
  }

  if (auto* box = gameObject().GetComponentInChildren<platform::BoxCollider>(true))
    box->size.x += 2.0f;
  if (animator) animator->SetBool("Waving", true);
  _transform->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  // Made now, so that joining the crowd during play makes nothing: a copy that has not played
  // yet plays as one made at that moment would.
  if (pickupFX) _pickupEffect = platform::Instantiate(pickupFX, _transform->parent());
}

// Waits before the first jump and draws a new interval each round, which keeps followers created
// together from jumping in unison. The animator is fetched again after each wait because its
// handle may have expired meanwhile.
platform::Routine Player_Character::JumpRoutine() {
  while (true) {
    co_await platform::WaitForSeconds{CrowdRandom::Range(minJumpInterval, maxJumpInterval)};
    if (platform::Animator* animator = _animator.get()) animator->SetTrigger("Jump");
  }
}

void Player_Character::ReserveJumpRoutines(int pCount) {
  // A routine made and never started runs nothing (no random draw); only its frame's size counts.
  const platform::Routine sample = JumpRoutine();
  sample.ReserveFrames(pCount);
}

bool Player_Character::jumping() const {
  // Without a current engine there is no routine runner to ask, so the answer is false.
  return platform::Engine::HasCurrent() && platform::engine().routines().IsRunning(_jumpRoutine);
}

// The three layer tests are independent, so an object whose layer is in several masks gets each
// matching reaction. The controller and the game manager may both be null, and each use is
// guarded.
void Player_Character::OnTriggerEnter(platform::Collider& other) {
  if (!isLeader) return;
  PlayerController* crowd = PlayerController::instance();
  GameManager* game = GameManager::instance();
  platform::SceneObject& touched = other.gameObject();
  const int layer = touched.layer;

  if (portalLayer.Contains(layer)) {
    Portal* portal = touched.GetComponentInParent<Portal>();
    // A gate already used, or closed because the other gate of its pair was taken in this same
    // step, is passed by.
    const platform::Collider* trigger = portal ? portal->trigger() : nullptr;
    if (portal && (!trigger || trigger->enabled())) {
      // On the divider of a pair both triggers are entered in one step; the pair decides which
      // one the leader takes, whichever contact the physics reports first.
      const platform::Collider* own = gameObject().GetComponent<platform::Collider>();
      const glm::vec3 at = _transform->position();
      // Without a collider of its own the leader is passed as a box of zero size at its position.
      const platform::Bounds leader = own ? own->bounds() : platform::Bounds{at, at};
      // The extra one counts the leader: 9 followers make a crowd of 10. The gate returned may not
      // be the one touched, so the calls below use it rather than `portal`.
      Portal& taken = portal->TakenBy(leader, at.x, crowd ? crowd->followerCount() + 1 : 1);
      taken.Deactivate();
      if (crowd) crowd->UsePortal(taken);
    }
  }
  if (blockLayer.Contains(layer)) {
    // The global qualifier is needed because the member function Block hides the class of that
    // name here.
    if (::Block* block = touched.GetComponentInParent<::Block>()) {
      if (crowd) crowd->StartBlock(*block);
      if (game) game->Vibrate(platform::HapticPattern::LightImpact);
    }
  }
  if (playersLayer.Contains(layer)) {
    // Only an idle character joins: a follower or the leader itself is never picked up.
    Player_Character* idle = touched.GetComponentInParent<Player_Character>();
    // Pickup only requests destruction, so the object may still be touched afterwards; the last
    // test keeps a second contact from adding another follower.
    if (idle && idle != this && idle->isPickup && !idle->gameObject().destroyRequested()) {
      idle->Pickup();
      GameSounds::Play(VantoraTools::AudioManager::SFX::Pickup);
      if (crowd) crowd->AddPlayerCharacter(1, true);
      if (game) game->Vibrate(platform::HapticPattern::LightImpact);
    }
  }
}

// The effect is placed under the character's parent, not under the character, so it goes on
// playing after the character is gone. If the effect prepared in Awake no longer exists, one is
// made on the spot.
void Player_Character::Pickup() {
  if (pickupFX) {
    const glm::vec3 at = _transform->position() + glm::vec3(0.0f, 2.0f, 0.0f);
    platform::ParticleSystem* fx = _pickupEffect.get();
    if (!fx) fx = platform::Instantiate(pickupFX, _transform->parent());
    if (fx) {
      fx->transform().SetPosition(at);
      fx->Play();
    }
  }
  platform::engine().Destroy(&gameObject());
}

// A snapshot: it must be taken again once the parent has moved or turned. Without a parent the
// identity defaults stay, making local and world space the same.
Player_Character::ParentFrame Player_Character::ParentFrame::Of(
    const platform::Transform* pParent) {
  ParentFrame frame;
  frame.parent = pParent;
  if (!pParent) return frame;
  frame.toWorld = pParent->localToWorldMatrix();
  frame.toLocal = glm::inverse(frame.toWorld);
  frame.rotation = pParent->rotation();
  frame.inverseRotation = glm::inverse(frame.rotation);
  return frame;
}

void Player_Character::Move(const glm::vec3& pPlayerPos) {
  Move(pPlayerPos, ParentFrame::Of(_transform->parent()));
}

void Player_Character::Move(const glm::vec3& pPlayerPos, const ParentFrame& pFrame) {
  // A frame of another parent would convert into the wrong space. The fallback builds a matching
  // frame, so it calls back here only once.
  if (pFrame.parent != _transform->parent()) {
    Move(pPlayerPos);
    return;
  }
  const float dt = platform::engine().clock().deltaTime();
  // The factors are shares of the remaining gap, not distances: a dt of 0.02 at rate 5 gives 0.1,
  // closing a gap of 4 by 0.4 in that frame.
  _transform->SetLocalPosition(WalkedLocalPosition(
      _transform->localPosition(), pPlayerPos + _offset, dt * _speed, dt * zSpeed, pFrame));
}

void Player_Character::RotateTowardsVelocity(const glm::quat& pLookRotation) {
  RotateTowardsVelocity(pLookRotation, ParentFrame::Of(_transform->parent()));
}

void Player_Character::RotateTowardsVelocity(const glm::quat& pLookRotation,
                                             const ParentFrame& pFrame) {
  if (pFrame.parent != _transform->parent()) {
    RotateTowardsVelocity(pLookRotation);
    return;
  }
  const float dt = platform::engine().clock().deltaTime();
  // At rate 10, a dt of 0.02 turns a fifth of the remaining angle, while a long frame of 0.15
  // would give 1.5 and is held at 1 to prevent overshooting.
  const float factor = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
  const glm::quat current = pFrame.rotation * _transform->localRotation();
  const glm::quat next =
      factor >= 1.0f ? pLookRotation : glm::slerp(current, pLookRotation, factor);
  // The stored rotation is the next frame's input, so normalising keeps rounding errors from
  // building up.
  _transform->SetLocalRotation(pFrame.parent ? glm::normalize(pFrame.inverseRotation * next)
                                             : next);
}

glm::quat Player_Character::LocalLookRotation(const glm::quat& pLookRotation,
                                              const ParentFrame& pFrame) {
  // With the parent turned 30 degrees about y and a heading of 90, the local result is 60.
  return pFrame.parent ? glm::normalize(pFrame.inverseRotation * pLookRotation) : pLookRotation;
}

void Player_Character::Block(bool pBlock) {
  if (platform::ParticleSystem* fx = bangingWallFX.get()) {
    if (pBlock)
      fx->Play();
    else
      fx->Stop();
  }
  if (platform::Animator* animator = _animator.get()) animator->SetBool("Block", pBlock);
}

void Player_Character::Play() {
  if (platform::Animator* animator = _animator.get()) animator->SetBool("Walk", true);
}

void Player_Character::LevelComplete() {
  if (isLeader) {
    Show(megaphone, false);
  } else if (jumping()) {
    StopCoroutine(_jumpRoutine);
    // Clearing the handle after the stop leaves no reference to the ended routine.
    _jumpRoutine = {};
  } else {
    Show(megaphone, false);
  }
  // Prop carriers keep their current animation instead of dancing.
  if (_holdingProp) return;
  if (platform::Animator* animator = _animator.get()) {
    // Chosen before the trigger fires, so the dance starts with the new variant.
    animator->SetFloat("DanceState",
                       static_cast<float>(CrowdRandom::Range(0, danceAnimationCount)));
    animator->SetTrigger("Dance");
  }
}

void Player_Character::Gameover() {
  if (platform::ParticleSystem* fx = bangingWallFX.get()) fx->Stop();
  if (platform::Animator* animator = _animator.get()) animator->SetTrigger("Crying");
}

void Player_Character::Reset() {
  platform::Animator* animator = _animator.get();
  if (animator) animator->Rebind();
  if (!isLeader) return;
  // Has to come after Rebind, which puts the animator's parameters back to their defaults.
  if (animator) animator->SetBool("IsLeader", true);
  // Undoes the hiding done by LevelComplete.
  Show(megaphone, true);
}

void Player_Character::OnDestroy() {
  Utils::ResetTween(transform(), true);
}

THRONG_REFLECT(Player_Character, "Player_Character", platform::Behaviour) {
  using P = Player_Character;
  type.Field("isLeader", &P::isLeader)
      .Field("isPickup", &P::isPickup)
      .Field("minXSpeed", &P::minXSpeed)
      .Field("maxXSpeed", &P::maxXSpeed)
      .Field("zSpeed", &P::zSpeed)
      .Field("rotationSpeed", &P::rotationSpeed)
      .Field("minJumpInterval", &P::minJumpInterval)
      .Field("maxJumpInterval", &P::maxJumpInterval)
      .Field("walkAnimationCount", &P::walkAnimationCount)
      .Field("danceAnimationCount", &P::danceAnimationCount)
      .Field("portalLayer", &P::portalLayer)
      .Field("blockLayer", &P::blockLayer)
      .Field("playersLayer", &P::playersLayer)
      .Field("megaphone", &P::megaphone)
      .Field("leaderHat", &P::leaderHat)
      .Field("leaderArea", &P::leaderArea)
      .Field("leaderMat", &P::leaderMat)
      .Field("wingPropPercentage", &P::wingPropPercentage)
      .Field("wingProps", &P::wingProps)
      .Field("holdingPropPercentage", &P::holdingPropPercentage)
      .Field("holdingProps", &P::holdingProps)
      .Field("signMaterials", &P::signMaterials)
      .Field("pickupFX", &P::pickupFX)
      .Field("bangingWallFX", &P::bangingWallFX);
  type.Property<bool>(
          "positioned", [](const P& c) { return c.positioned(); },
          [](P& c, bool v) { c.SetPositioned(v); })
      .NotSerialised();
  // These three are worked out at run time, by Awake or through SetOffset, so they are exposed to
  // reflection but kept out of the saved data.
  type.Field("_holdingProp", &P::_holdingProp).Private().NotSerialised();
  type.Field("_speed", &P::_speed).Private().NotSerialised();
  type.Field("_offset", &P::_offset).Private().NotSerialised();
}
