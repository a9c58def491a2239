// Player_Character: one character of the crowd game, in one of three roles fixed when it is
// authored or created: the leader (authored under the crowd root; the only member that reacts to
// gates, blocks and idle characters), an idle character standing on the track (joins the crowd
// when the leader touches it) or a follower (created by the crowd controller, walks to its slot).
// Its look is driven through its animation controller's parameters by name. Owned by its scene
// object; the crowd controller keeps followers by handle.
#pragma once

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/template.h"
#include "platform/physics/layer_mask.h"
#include "platform/presentation/material.h"
#include "platform/presentation/particle_system.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {
class Animator;
class SkinnedMeshRenderer;
}  // namespace platform

class Player_Character : public platform::Behaviour {
 public:
  // ---- Authored ---------------------------------------------------------------------------------
  bool isLeader = false;
  bool isPickup = false;
  float minXSpeed = 0;  // bounds of the sideways follow rate, per second
  float maxXSpeed = 0;
  float zSpeed = 0;         // forward/backward follow rate, per second
  float rotationSpeed = 0;  // turn rate toward the crowd's heading, per second
  float minJumpInterval = 0;
  float maxJumpInterval = 0;
  int walkAnimationCount = 0;   // "WalkState" is drawn from [0, walkAnimationCount)
  int danceAnimationCount = 0;  // "DanceState" is drawn from [0, danceAnimationCount)
  platform::LayerMask portalLayer;
  platform::LayerMask blockLayer;
  platform::LayerMask playersLayer;
  platform::Handle<platform::SceneObject> megaphone;
  platform::Handle<platform::SceneObject> leaderHat;
  platform::Handle<platform::SceneObject> leaderArea;
  platform::Material* leaderMat = nullptr;
  float wingPropPercentage = 0;  // chance in percent of showing one wing prop
  std::vector<platform::Handle<platform::SceneObject>> wingProps;
  float holdingPropPercentage = 0;  // chance in percent that a follower carries a prop
  std::vector<platform::Handle<platform::SceneObject>> holdingProps;
  std::vector<platform::Material*> signMaterials;  // faces of a carried prop named "Sign"
  platform::TemplateRef<platform::ParticleSystem> pickupFX;
  platform::Handle<platform::ParticleSystem> bangingWallFX;

  // ---- Formation (called by the crowd controller) ----------------------------------------------
  // Set once the member received a slot in the current re-formation.
  bool positioned() const { return _positioned; }
  void SetPositioned(bool pPositioned) { _positioned = pPositioned; }
  // The member's slot relative to the crowd root.
  void SetOffset(const glm::vec3& pOffset) { _offset = pOffset; }
  const glm::vec3& offset() const { return _offset; }

  // One frame's walk toward pPlayerPos + offset (world space), on the ground (y = 0).
  void Move(const glm::vec3& pPlayerPos);
  // One frame's turn toward pLookRotation (world space).
  void RotateTowardsVelocity(const glm::quat& pLookRotation);

  // The world placement of a parent, worked out once for a whole crowd of members under it.
  struct ParentFrame {
    const platform::Transform* parent = nullptr;
    glm::mat4 toWorld{1.0f};
    glm::mat4 toLocal{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    static ParentFrame Of(const platform::Transform* pParent);
  };
  // The same as Move and RotateTowardsVelocity, reading the parent's placement from pFrame when
  // it is this member's parent.
  void Move(const glm::vec3& pPlayerPos, const ParentFrame& pFrame);
  void RotateTowardsVelocity(const glm::quat& pLookRotation, const ParentFrame& pFrame);

  // The arithmetic of one frame's walk on its own, shared by Move and the crowd's batch walk so
  // that both give the same floats: the next local position of a member standing at pLocal under
  // pFrame's parent, approaching pTarget (world space) by pXFactor along x and pZFactor along z.
  static glm::vec3 WalkedLocalPosition(const glm::vec3& pLocal, const glm::vec3& pTarget,
                                       float pXFactor, float pZFactor, const ParentFrame& pFrame);
  // One frame's turn of a follower by pFactor toward pLocalLook, the crowd's heading in the space
  // of the follower's parent (LocalLookRotation), as the crowd's batch walk turns its followers:
  // the normalised linear blend with its factor corrected toward the spherical one, within a
  // twentieth of a degree of it at any angle and free of inverse cosines and sines. A follower
  // within the float rounding of the heading stands on it. The leader keeps the exact spherical
  // blend of RotateTowardsVelocity, because its rotation turns the box it meets gates and blocks
  // with; a follower's rotation only shows.
  static glm::quat TurnedLocalRotation(const glm::quat& pLocal, const glm::quat& pLocalLook,
                                       float pFactor);
  // pLookRotation (world space) in the space of pFrame's parent.
  static glm::quat LocalLookRotation(const glm::quat& pLookRotation, const ParentFrame& pFrame);

  // ---- Events of the crowd ---------------------------------------------------------------------
  void Block(bool pBlock);  // banging against a block, or no longer
  void Pickup();            // idle character: vanishes with its effect
  void Play();              // leader: starts walking
  void LevelComplete();
  void Gameover();  // leader: cries
  void Reset();     // back to the authored pose and parameters
  // Puts aside room for pCount more jump routines (every follower that does not carry a prop
  // runs one), so that followers made later start theirs without allocating.
  void ReserveJumpRoutines(int pCount);

  // ---- Readings ----
  bool holdingProp() const { return _holdingProp; }
  float speed() const { return _speed; }
  bool jumping() const;  // the jump routine runs
  platform::Animator* animator() const { return _animator.get(); }
  platform::SkinnedMeshRenderer* bodyRenderer() const { return _mr.get(); }

 protected:
  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  platform::Routine JumpRoutine();
  static void Show(const platform::Handle<platform::SceneObject>& pObject, bool pShown);
  // Mathf.Lerp with the factor clamped to [0, 1], landing exactly on the target at 1.
  static float Approach(float pFrom, float pTo, float pFactor);

  platform::Transform* _transform = nullptr;
  platform::Handle<platform::SkinnedMeshRenderer> _mr;
  platform::Handle<platform::Animator> _animator;
  bool _holdingProp = false;
  bool _positioned = false;
  float _speed = 0;
  glm::vec3 _offset{0.0f};
  platform::RoutineHandle _jumpRoutine;
  // An idle character's effect of joining, made with it and idle until it joins.
  platform::Handle<platform::ParticleSystem> _pickupEffect;
};

// The walk's and the turn's arithmetic, here so that the crowd's batch walk has it inline.
inline float Player_Character::Approach(float pFrom, float pTo, float pFactor) {
  if (pFactor >= 1.0f) return pTo;
  if (pFactor <= 0.0f) return pFrom;
  return pFrom + (pTo - pFrom) * pFactor;
}

inline glm::vec3 Player_Character::WalkedLocalPosition(const glm::vec3& pLocal,
                                                       const glm::vec3& pTarget, float pXFactor,
                                                       float pZFactor, const ParentFrame& pFrame) {
  const bool parented = pFrame.parent != nullptr;
  const glm::vec3 current = parented ? glm::vec3(pFrame.toWorld * glm::vec4(pLocal, 1.0f)) : pLocal;
  const glm::vec3 next(Approach(current.x, pTarget.x, pXFactor), 0.0f,
                       Approach(current.z, pTarget.z, pZFactor));
  return parented ? glm::vec3(pFrame.toLocal * glm::vec4(next, 1.0f)) : next;
}

inline glm::quat Player_Character::TurnedLocalRotation(const glm::quat& pLocal,
                                                       const glm::quat& pLocalLook, float pFactor) {
  // Turning the parent's rotation out of both sides keeps their angle, so the blend runs in the
  // parent's space. The shorter way round, as the spherical blend goes.
  float cosine = glm::dot(pLocal, pLocalLook);
  const glm::quat look = cosine < 0.0f ? -pLocalLook : pLocalLook;
  cosine = std::abs(cosine);
  // Within the float rounding of the heading (under about a thirtieth of a degree) the follower
  // stands on it: blending on would only shrink the remaining difference toward subnormal floats,
  // which cost many times the arithmetic of normal ones, frame after frame.
  if (pFactor >= 1.0f || cosine >= 1.0f) return pLocalLook;
  // A linear blend moves fastest along the arc halfway; this cubic in the factor, with
  // coefficients fitted over the angle between the two, brings it back to the arc's own pace.
  const float a = 1.0904f + cosine * (-3.2452f + cosine * (3.55645f - cosine * 1.43519f));
  const float b = 0.848013f + cosine * (-1.06021f + cosine * 0.215638f);
  const float half = pFactor - 0.5f;
  const float k = a * half * half + b;
  const float corrected = pFactor + pFactor * half * (pFactor - 1.0f) * k;
  return glm::normalize(pLocal * (1.0f - corrected) + look * corrected);
}
