// PlayerController: the crowd. The root object walks forward along +z and is steered sideways
// within the track's limits; the leader stands at the root and the followers arrange themselves
// behind it. The controller applies gate arithmetic to the head count, holds the crowd at block
// rows while it spends followers on them, ends the level at the finish line or when a block finds
// nobody left, and drives the head-count label (written once per change of the head count: once
// per gate, pickup or follower spent) and the progress gauge. One per main scene (the game's
// single-instance access). It owns its formation (CrowdFormation: the followers, their slots,
// adding, removing, re-forming), to which its formation operations delegate, and its routines;
// the followers themselves belong to the scene and are kept by handle.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/crowd/crowd_formation.h"
#include "game/crowd/crowd_member.h"
#include "game/support/single_instance.h"
#include "platform/base/event.h"
#include "platform/content/template.h"
#include "platform/presentation/particle_system.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

class Block;
class LevelEnd;
class Portal;

class PlayerController : public platform::Behaviour {
 public:
  // The single controller, or null.
  static PlayerController* instance() { return _instance.get(); }

  // ---- Authored tuning (no built-in defaults) ---------------------------------------------------
  float verticalSpeed = 0;           // forward speed, units per second, while not held
  float horizontalSpeed = 0;         // factor on the steering value
  float xMovementLimit = 0;          // the root's x stays in [-limit, +limit]
  float characterBlockInterval = 0;  // seconds between two losses at a block
  float playerCharactersRadius = 0;  // spacing radius of the formation
  float crowdZOffset = 0;            // gap between the leader and the front of the formation
  int minFXCrowdCount = 0;           // fewest followers for crowd effects
  float minCrowdFXInterval = 0;
  float maxCrowdFXInterval = 0;
  platform::Handle<platform::SceneObject> characterContainer;  // parent of new followers
  platform::TemplateRef<Player_Character> playerCharacterPrefab;
  std::vector<platform::TemplateRef<platform::ParticleSystem>> crowdFXs;

  // ---- Called by the game input and the crowd's members
  // ------------------------------------------ Steering for this frame only: _velocity.x =
  // horizontalSpeed * pVelocity.
  void SetHorizontalVelocity(float pVelocity);
  // Applies a gate the leader walked through (after the gate deactivated itself).
  void UsePortal(Portal& lPortal);
  // Holds the crowd at a block and spends the first follower on it at once; ignored for the block
  // already held.
  void StartBlock(Block& pBlock);
  // Ends the hold: called by the block row when it breaks, and by Reset.
  void StopBlock();
  // Creates pCount followers at the root, then re-forms (also when pCount <= 0) if asked. The
  // crowd stops growing at maxFollowers, with one warning per controller.
  void AddPlayerCharacter(int pCount, bool pRepositionCrowd = true);
  // The most followers the crowd holds: a phone walks this many at play speed.
  static constexpr int MAX_FOLLOWERS = 10000;
  // The cap in force: MAX_FOLLOWERS, unless a benchmark raises it to walk a larger crowd. Not
  // authored.
  int maxFollowers = MAX_FOLLOWERS;
  // The most spare followers built when play starts. The level's bound assumes every gate taken
  // at its best with nothing lost, which no run reaches in the longer levels; building hundreds
  // more than a run uses would make the start of play stall on a phone. Followers past the
  // spares are built when they are made, as without spares.
  static constexpr int MAX_SPARES = 200;
  // The longest move of the root between two physics steps, in world units: well under the depth
  // of a gate's trigger (0.4) and the leader's, so that no contact is stepped over.
  static constexpr float MAX_MOVE_STEP = 0.3f;

  // ---- Readings (tests, debug panel) -----------------------------------------------------------
  int followerCount() const { return _formation.count(); }
  // Followers in order of creation (the leader is not among them).
  const std::vector<platform::Handle<Player_Character>>& playerCharacters() const {
    return _formation.followers();
  }
  // Formation slots in the root's local space, in spiral order.
  const std::vector<glm::vec3>& playerCharacterPositions() const { return _formation.slots(); }
  Player_Character* leaderCharacter() const { return _leaderCharacter.get(); }
  bool blocked() const { return _block; }
  Block* currentBlock() const { return _currentBlock.get(); }
  const glm::vec3& velocity() const { return _velocity; }
  platform::Canvas* countCanvas() const { return _canvas.get(); }
  platform::Text* characterCountText() const { return _characterCountTxt.get(); }
  // How many times the head-count label has been written since creation.
  int characterCountWrites() const { return _characterCountWrites; }
  // The value last sent to the progress gauge: root z over the finish line's z.
  float progression() const { return _progression; }
  bool blockRoutineRunning() const;
  bool blockHapticsRunning() const;
  bool crowdFXRunning() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;

  void InitSingleton();

  // Gate arithmetic; N = followers + 1 before the gate.
  void AddUp(int pValue);
  void Substract(int pValue);
  void Multiply(int pValue);
  void Divide(int pValue);

  // Formation: delegated to _formation; the label is written once per call that changed the
  // head count.
  void RemovePlayerCharacter(int pCount, bool pRepositionCrowd = true, bool pRemoveRandom = false);
  void RepositionCrowdAfterAdding();
  void RepositionCrowdAfterRemoving();
  std::vector<glm::vec3> GeneratePositions(int pCount) const;
  // The root, the followers' parent and the spacing, as authored now.
  CrowdFormation::Place FormationPlace() const;

  void UpdateCharacterCount(int pValue);
  void Move();
  // The followers walk to their slots (in every state of the game) and, when pTurn, turn
  // toward the crowd's motion, in one batch.
  void MoveCrowd(bool pTurn);
  // The leader turns toward the crowd's motion.
  void RotateTowardVelocity();
  // The look rotation along _velocity; the identity (facing +z) for a zero velocity.
  glm::quat LookRotation() const;
  // Where the followers' parent (the container) stands this frame.
  Player_Character::ParentFrame FollowersFrame() const;
  void ShakeCamera();
  LevelEnd* levelEnd() const;
  // Builds spare followers for the most the loaded level can make the crowd create (whichever
  // gates are taken, with every idle character joining), so that gates and idle characters hand
  // out spares instead of building followers while the level is played.
  void ReserveFollowers();

  platform::Routine BlockRoutine(unsigned pHold);
  platform::Routine BlockHapticsRoutine();
  platform::Routine CrowdFXRoutine();
  void StopRoutine(platform::RoutineHandle& pRoutine);

  // Handlers of the game manager's events.
  void Play();
  void LevelComplete();
  void Reset();

  static inline SingleInstance<PlayerController> _instance;

  platform::Transform* _transform = nullptr;
  platform::Handle<platform::Canvas> _canvas;
  platform::Handle<platform::Text> _characterCountTxt;
  glm::vec3 _velocity{0.0f};
  platform::Handle<Player_Character> _leaderCharacter;
  // The followers (_playerCharacters) and their slots (_playerCharacterPositions).
  CrowdFormation _formation;
  int _characterCountWrites = 0;
  bool _warnedFull = false;
  bool _block = false;
  platform::Handle<Block> _currentBlock;
  // Counts StopBlock calls, so a block routine step can tell that its hold ended inside it.
  unsigned _holdSerial = 0;
  float _progression = 0;

  // Copies of the crowd's effects kept for reuse (each of crowdFXs[fx]), made when play starts.
  // They wait under an inactive holder below the crowd; one is moved under the crowd to play, as
  // a new copy would be made there, and goes back once its run has ended (where a new copy would
  // remove itself).
  struct CrowdEffect {
    size_t fx;
    platform::Handle<platform::ParticleSystem> effect;
  };
  std::vector<CrowdEffect> _crowdEffects;
  platform::Handle<platform::SceneObject> _effectHolder;
  // The copies that can run at once, per effect: a run lasts less than the shortest interval.
  static constexpr int CROWD_EFFECT_COPIES = 2;
  void ReserveCrowdEffects();
  platform::ParticleSystem* CrowdEffectOf(size_t pFx);
  void PutAwayEndedEffects();

  platform::RoutineHandle _blockRoutine;
  platform::RoutineHandle _blockHapticsRoutine;
  platform::RoutineHandle _crowdFXRoutine;
  // onPlay, onLevelComplete and onReset of the game manager; left when the controller goes.
  std::vector<platform::ScopedConnection> _gameEvents;
};
