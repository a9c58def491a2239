// The crowd controller: walking and steering, gate arithmetic, holding at blocks, the two ends of
// a level and the crowd's effects. The formation's operations hand over to its CrowdFormation.
#include "game/crowd/player_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/track/block.h"
#include "game/crowd/crowd_member.h"
#include "game/crowd/formation_matching.h"
#include "game/support/content_checks.h"
#include "game/support/crowd_random.h"
#include "game/presentation/custom_camera.h"
#include "game/track/custom_level.h"
#include "game/flow/game_manager.h"
#include "game/track/level_end.h"
#include "game/track/portal.h"
#include "game/flow/ui_manager.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/routine_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "game/presentation/game_sounds.h"

namespace {

// Reads as false when there is no game manager, so Update stops after moving the followers and the
// haptics routine ends.
bool InGame() {
  const GameManager* game = GameManager::instance();
  return game && game->state == GameState::InGame;
}

void Vibrate(platform::HapticPattern pPattern) {
  if (GameManager* game = GameManager::instance()) game->Vibrate(pPattern);
}

// The most followers the crowd can be made to create in pLevel from pHeadCount members on, as
// the gates' arithmetic and the idle characters go: the groups of gates and the idle characters
// in the order the crowd meets them (by z), each group taken by its gate that leaves the largest
// crowd, and nothing lost. A crowd that loses members on the way, or takes another gate, creates
// fewer: a gate's gain (N x k - N, or + n) is largest from the largest crowd. At most `pLimit`.
int MostFollowersCreated(const CustomLevel& pLevel, int pHeadCount, int pLimit) {
  // A gate's group is its parent object, unless it stands directly under the level.
  auto groupOf = [&](const Portal& pGate) {
    const platform::Transform* parent = pGate.transform().parent();
    return parent && parent != &pLevel.transform() ? &parent->gameObject() : &pGate.gameObject();
  };
  struct Step {
    float z;
    const platform::SceneObject* group;  // null: an idle character
  };
  std::vector<Step> steps;
  const std::vector<Portal*> gates = pLevel.gameObject().GetComponentsInChildren<Portal>();
  for (const Portal* gate : gates) {
    const platform::SceneObject* group = groupOf(*gate);
    const float z = gate->transform().position().z;
    auto it = std::find_if(steps.begin(), steps.end(),
                           [&](const Step& pStep) { return pStep.group == group; });
    if (it != steps.end())
      it->z = std::min(it->z, z);
    else
      steps.push_back({z, group});
  }
  for (const Player_Character* idle :
       pLevel.gameObject().GetComponentsInChildren<Player_Character>())
    if (idle->isPickup) steps.push_back({idle->transform().position().z, nullptr});
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.z < b.z; });
  int headCount = pHeadCount;
  int created = 0;
  for (const Step& step : steps) {
    int after = headCount + 1;
    if (step.group) {
      after = headCount;
      for (const Portal* gate : gates)
        if (groupOf(*gate) == step.group)
          after =
              std::max(after, Portal::HeadCountAfter(gate->portalType, gate->byValue, headCount));
    }
    if (after > headCount) created += after - headCount;
    if (created >= pLimit) return pLimit;
    headCount = after > headCount ? after : headCount;
  }
  return created;
}

// nearbyint of a float head count, kept inside the int range (halves go to even).
int RoundHeadCount(float pValue) {
  // Halving keeps the bound representable: the largest int itself would round up to 2^31 as a
  // float, and casting that back is undefined. Half of it becomes 2^30, which fits and leaves room
  // for the head count subtracted afterwards.
  const float limit = static_cast<float>(std::numeric_limits<int>::max() / 2);
  return static_cast<int>(std::nearbyint(std::clamp(pValue, -limit, limit)));
}

}  // namespace

// ---- Creation and the game's events -------------------------------------------------------------

void PlayerController::InitSingleton() {
  _instance.Register(*this);
}

void PlayerController::Awake() {
  InitSingleton();
  _transform = &transform();
  // The label is searched for beneath the canvas only. Without a canvas both handles stay empty,
  // and the places that use them skip their work.
  _canvas = gameObject().GetComponentInChildren<platform::Canvas>(true);
  if (platform::Canvas* canvas = _canvas.get())
    _characterCountTxt = canvas->gameObject().GetComponentInChildren<platform::Text>(true);
  _leaderCharacter = gameObject().GetComponentInChildren<Player_Character>(true);
}

void PlayerController::Start() {
  if (GameManager* game = GameManager::instance()) {
    _gameEvents.push_back(game->onPlay.Connect(this, &PlayerController::Play));
    _gameEvents.push_back(game->onLevelComplete.Connect(this, &PlayerController::LevelComplete));
    _gameEvents.push_back(game->onReset.Connect(this, &PlayerController::Reset));
  }
  // The shown number is always followers + 1, because the leader counts as a head but is not in
  // the formation. A fresh crowd therefore shows 1.
  UpdateCharacterCount(1);
}

// The walk in Update steps the followers' animation clocks; while no walk comes, the engine does.
void PlayerController::OnEnable() {
  _formation.DriveClocks(true);
}

void PlayerController::OnDisable() {
  _formation.DriveClocks(false);
}

void PlayerController::OnDestroy() {
  _instance.Unregister(*this);
}

void PlayerController::Play() {
  if (Player_Character* leader = _leaderCharacter.get()) leader->Play();
  ReserveFollowers();
  ReserveCrowdEffects();
  StopRoutine(_crowdFXRoutine);
  _crowdFXRoutine = StartCoroutine(CrowdFXRoutine());
}

void PlayerController::LevelComplete() {
  if (platform::Canvas* canvas = _canvas.get()) canvas->SetEnabled(false);
  if (Player_Character* leader = _leaderCharacter.get()) leader->LevelComplete();
  // Walks a copy of the handle list, so a follower's reaction may change the formation without
  // invalidating the loop. A follower that is already gone yields null and is skipped.
  for (const auto& handle : std::vector(_formation.followers()))
    if (Player_Character* follower = handle.get()) follower->LevelComplete();
  if (LevelEnd* end = levelEnd()) end->Activate();
}

void PlayerController::Reset() {
  if (platform::Canvas* canvas = _canvas.get()) canvas->SetEnabled(true);
  _velocity = glm::vec3(0.0f);
  _transform->SetPosition(glm::vec3(0.0f));
  // Ends any hold before the followers go, so no block routine is left to find an empty formation
  // and report a game over. StopBlock re-forms whoever remains, which Clear then makes irrelevant.
  StopBlock();
  _formation.Clear();
  if (Player_Character* leader = _leaderCharacter.get()) leader->Reset();
  StopRoutine(_crowdFXRoutine);
  UpdateCharacterCount(1);
}

// ---- Every frame --------------------------------------------------------------------------------

void PlayerController::Update() {
  PutAwayEndedEffects();
  const bool inGame = InGame();
  MoveCrowd(inGame);
  if (!inGame) return;
  RotateTowardVelocity();
  Move();

  LevelEnd* end = levelEnd();
  if (!end) return;
  const float z = _transform->position().z;
  const float endZ = end->transform().position().z;
  // A finish line at or behind the start reads as a full gauge (and ends the level at once).
  _progression = endZ > 0 ? z / endZ : 1.0f;
  if (UIManager* ui = UIManager::instance()) ui->UpdateProgressionJauge(_progression);
  if (z >= endZ) {
    if (GameManager* game = GameManager::instance()) game->LevelComplete();
    if (CustomCamera* camera = CustomCamera::instance()) camera->EndCam();
  }
}

// Falls back to the root when no container is set, the same choice FormationPlace makes. The two
// must agree, or followers would walk in a different space from the one their slots were laid out
// for.
Player_Character::ParentFrame PlayerController::FollowersFrame() const {
  const platform::SceneObject* container = characterContainer.get();
  return Player_Character::ParentFrame::Of(container ? &container->transform() : _transform);
}

void PlayerController::MoveCrowd(bool pTurn) {
  std::optional<glm::quat> turnTo;
  if (pTurn) turnTo = LookRotation();
  _formation.Walk(_transform->position(), FollowersFrame(), turnTo);
}

glm::quat PlayerController::LookRotation() const {
  const float length = glm::length(_velocity);
  return length > 0.0f ? glm::quatLookAtLH(_velocity / length, glm::vec3(0.0f, 1.0f, 0.0f))
                       : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PlayerController::RotateTowardVelocity() {
  if (Player_Character* leader = _leaderCharacter.get())
    leader->RotateTowardsVelocity(LookRotation());
}

void PlayerController::Move() {
  _velocity.y = 0.0f;
  _velocity.z = _block ? 0.0f : verticalSpeed;
  const float dt = platform::engine().clock().deltaTime();
  const glm::vec3 step = _velocity * dt;
  // A long frame (a browser tab catching up) would carry the leader past a gate or a block
  // between two physics steps: the move is cut into pieces no longer than MAX_MOVE_STEP, with a
  // physics step after each piece but the last (the frame's own steps follow), and the walk
  // forward ends in the piece where a block starts to hold the crowd.
  const int pieces =
      std::max(1, static_cast<int>(std::ceil(glm::length(step) / MAX_MOVE_STEP)));
  if (pieces == 1) {
    glm::vec3 position = _transform->position() + step;
    position.x = std::clamp(position.x, -xMovementLimit, xMovementLimit);
    _transform->SetPosition(position);
  } else {
    const glm::vec3 piece = step / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
      glm::vec3 move = piece;
      if (_block) move.z = 0.0f;
      glm::vec3 position = _transform->position() + move;
      position.x = std::clamp(position.x, -xMovementLimit, xMovementLimit);
      _transform->SetPosition(position);
      if (i + 1 < pieces && InGame()) platform::engine().physics().Step();
    }
  }
  _velocity.x = 0.0f;
}

void PlayerController::SetHorizontalVelocity(float pVelocity) {
  _velocity.x = horizontalSpeed * pVelocity;
}

// Looked up afresh on each call, so a newly loaded level is picked up without any registration.
// Null at any step means no finish line, and Update then leaves the gauge and the ending alone.
LevelEnd* PlayerController::levelEnd() const {
  GameManager* game = GameManager::instance();
  CustomLevel* level = game ? game->loadedLevel() : nullptr;
  return level ? level->levelEnd.get() : nullptr;
}

void PlayerController::UpdateCharacterCount(int pValue) {
  ++_characterCountWrites;
  if (platform::Text* label = _characterCountTxt.get()) label->text = std::to_string(pValue);
}

// ---- Formation ----------------------------------------------------------------------------------

void PlayerController::ReserveFollowers() {
  GameManager* game = GameManager::instance();
  const CustomLevel* level = game ? game->loadedLevel() : nullptr;
  if (!level || !playerCharacterPrefab) return;
  const int most = std::min(MAX_SPARES, MostFollowersCreated(*level, followerCount() + 1,
                                                             MAX_FOLLOWERS - followerCount()));
  _formation.ReserveSpares(*playerCharacterPrefab.asset(), most, FormationPlace());
  if (Player_Character* leader = _leaderCharacter.get()) leader->ReserveJumpRoutines(most);
}

CrowdFormation::Place PlayerController::FormationPlace() const {
  platform::SceneObject* container = characterContainer.get();
  return {*_transform, container ? container->transform() : *_transform, playerCharactersRadius,
          crowdZOffset};
}

std::vector<glm::vec3> PlayerController::GeneratePositions(int pCount) const {
  return CrowdFormation::GeneratePositions(FormationPlace(), pCount);
}

void PlayerController::AddPlayerCharacter(int pCount, bool pRepositionCrowd) {
  if (pCount > 0 && !playerCharacterPrefab) {
    platform::Log::Error(
        "PlayerController: playerCharacterPrefab names no template; no follower "
        "is added");
    pCount = 0;
  }
  if (const int room = maxFollowers - followerCount(); pCount > room) {
    if (!_warnedFull)
      platform::Log::Warning("PlayerController: the crowd holds at most " +
                             std::to_string(maxFollowers) + " followers; " +
                             std::to_string(pCount - room) + " more were not added");
    _warnedFull = true;
    pCount = room;
  }
  if (pCount > 0 && _formation.Add(*playerCharacterPrefab.asset(), pCount, FormationPlace()) > 0)
    UpdateCharacterCount(followerCount() + 1);
  if (pRepositionCrowd) RepositionCrowdAfterAdding();
}

void PlayerController::RemovePlayerCharacter(int pCount, bool pRepositionCrowd,
                                             bool pRemoveRandom) {
  // With no followers there is nothing to remove or re-form, so the label is not written either.
  if (_formation.empty()) return;
  if (_formation.Remove(pCount, pRemoveRandom) > 0) UpdateCharacterCount(followerCount() + 1);
  if (pRepositionCrowd) RepositionCrowdAfterRemoving();
}

void PlayerController::RepositionCrowdAfterAdding() {
  _formation.Reposition(FormationPass::AfterAdding, FormationPlace());
}

void PlayerController::RepositionCrowdAfterRemoving() {
  _formation.Reposition(FormationPass::AfterRemoving, FormationPlace());
}

// ---- Gates --------------------------------------------------------------------------------------

void PlayerController::ShakeCamera() {
  if (CustomCamera* camera = CustomCamera::instance())
    camera->Shake(0.25f, glm::vec3(1.0f), 15, false, 0);
}

void PlayerController::UsePortal(Portal& lPortal) {
  Vibrate(platform::HapticPattern::LightImpact);
  // Checked once here because the arithmetic below relies on it: a zero operand would make Divide
  // divide by zero, and a negative one would turn a gain into a loss.
  const int value = lPortal.byValue;
  // Loaded content has operands from 1 to Portal::MAX_OPERAND; a gate made in code without one
  // does nothing.
  if (value < 1 || value > Portal::MAX_OPERAND) {
    platform::Log::Error("PlayerController: gate with operand " + std::to_string(value) +
                         " ignored (operands must be from 1 to " +
                         std::to_string(Portal::MAX_OPERAND) + ")");
    return;
  }
  switch (lPortal.portalType) {
    case Portal::PortalTypes::Addition:
      GameSounds::Play(VantoraTools::AudioManager::SFX::GateGain);
      AddUp(value);
      break;
    case Portal::PortalTypes::Substraction:
      GameSounds::Play(VantoraTools::AudioManager::SFX::GateLoss);
      ShakeCamera();
      Substract(value);
      break;
    case Portal::PortalTypes::Multiplication:
      GameSounds::Play(VantoraTools::AudioManager::SFX::GateGain);
      Multiply(value);
      break;
    case Portal::PortalTypes::Division:
      GameSounds::Play(VantoraTools::AudioManager::SFX::GateLoss);
      ShakeCamera();
      Divide(value);
      break;
  }
}

void PlayerController::AddUp(int pValue) {
  AddPlayerCharacter(pValue, true);
}

void PlayerController::Substract(int pValue) {
  RemovePlayerCharacter(pValue, true, false);
}

// Works on heads, not followers: 4 followers are 5 heads, times 3 is 15, so 10 are added and 14
// follow the leader. A factor of 1 adds nobody but still re-forms the crowd.
void PlayerController::Multiply(int pValue) {
  const int headCount = followerCount() + 1;
  const int target = RoundHeadCount(static_cast<float>(pValue) * static_cast<float>(headCount));
  AddPlayerCharacter(target - headCount, true);
}

// Halves round to the even number: 5 heads by 2 is 2.5, becomes 2, and 3 followers go; 7 heads by
// 2 is 3.5, becomes 4, and again 3 go.
void PlayerController::Divide(int pValue) {
  const int headCount = followerCount() + 1;
  const int target = RoundHeadCount(static_cast<float>(headCount) / static_cast<float>(pValue));
  RemovePlayerCharacter(headCount - target, true, false);
}

// ---- Holding at blocks --------------------------------------------------------------------------

void PlayerController::StopRoutine(platform::RoutineHandle& pRoutine) {
  // The caller's handle is cleared as well, so stopping the same routine twice does nothing the
  // second time.
  if (pRoutine) StopCoroutine(pRoutine);
  pRoutine = {};
}

bool PlayerController::blockRoutineRunning() const {
  return platform::engine().routines().IsRunning(_blockRoutine);
}
bool PlayerController::blockHapticsRunning() const {
  return platform::engine().routines().IsRunning(_blockHapticsRoutine);
}
bool PlayerController::crowdFXRunning() const {
  return platform::engine().routines().IsRunning(_crowdFXRoutine);
}

void PlayerController::StartBlock(Block& pBlock) {
  // Repeated contact with the held block must not restart the routine, because its first step
  // spends a follower immediately.
  if (_currentBlock.get() == &pBlock) return;
  if (Player_Character* leader = _leaderCharacter.get()) leader->Block(true);
  _block = true;
  _currentBlock = &pBlock;
  // Going straight from one block to another replaces the old hold without StopBlock, so the crowd
  // does not re-form in between.
  StopRoutine(_blockHapticsRoutine);
  StopRoutine(_blockRoutine);

  // The routine's first step runs inside StartCoroutine and may already end the hold: the row
  // breaks (StopBlock runs, which moves the serial on) or nobody is left (the routine ends).
  const unsigned hold = _holdSerial;
  const platform::RoutineHandle routine = StartCoroutine(BlockRoutine(hold));
  if (_holdSerial != hold) {
    // StopBlock could not stop this routine itself, since its handle had not been stored yet.
    // Returning here also keeps the haptics from starting for a hold that is already over.
    StopCoroutine(routine);
    return;
  }
  _blockRoutine = routine;
  // False when the first step found no followers and ended the game. The hold flag stays set in
  // that case, so the crowd does not walk on until StopBlock clears it.
  if (!blockRoutineRunning()) return;
  _blockHapticsRoutine = StartCoroutine(BlockHapticsRoutine());
}

void PlayerController::StopBlock() {
  ++_holdSerial;
  _block = false;
  if (Player_Character* leader = _leaderCharacter.get()) leader->Block(false);
  StopRoutine(_blockRoutine);
  StopRoutine(_blockHapticsRoutine);
  _currentBlock.Reset();
  // Losses during a hold leave their gaps open; they are closed here in one go, once the crowd is
  // free to move.
  if (!_formation.empty()) RepositionCrowdAfterRemoving();
}

platform::Routine PlayerController::BlockRoutine(unsigned pHold) {
  while (true) {
    // Tested before spending, so losing the last follower is not yet defeat. If the row holds, 3
    // followers go at 0, 1 and 2 intervals and the game ends at the third; if the last one breaks
    // it, the leader walks on alone.
    if (_formation.empty()) {
      ShakeCamera();
      Vibrate(platform::HapticPattern::MediumImpact);
      if (GameManager* game = GameManager::instance()) game->Gameover();
      if (platform::Canvas* canvas = _canvas.get()) canvas->SetEnabled(false);
      if (Player_Character* leader = _leaderCharacter.get()) leader->Gameover();
      co_return;
    }
    // Picks a random follower and skips re-forming, so the formation thins out in place instead of
    // reshuffling at every loss.
    RemovePlayerCharacter(1, false, true);
    if (Block* block = _currentBlock.get()) block->TakeDamage(1);
    // The row broke inside this step: the hold is over and this routine with it.
    if (_holdSerial != pHold) co_return;
    co_await platform::WaitForSeconds{characterBlockInterval};
  }
}

platform::Routine PlayerController::BlockHapticsRoutine() {
  if (!InGame()) co_return;
  co_await platform::WaitForSeconds{0.1f};
  while (true) {
    Vibrate(platform::HapticPattern::LightImpact);
    // Checked after the pulse, so one more pulse can follow the end of play before the routine
    // finishes. During play it is StopBlock that ends it.
    if (!InGame()) co_return;
    co_await platform::WaitForSeconds{0.1f};
  }
}

// ---- Crowd effects ------------------------------------------------------------------------------

platform::Routine PlayerController::CrowdFXRoutine() {
  while (true) {
    co_await platform::WaitForSeconds{CrowdRandom::Range(minCrowdFXInterval, maxCrowdFXInterval)};
    const int followers = followerCount();
    const std::vector<glm::vec3>& slots = _formation.slots();
    if (followers < minFXCrowdCount || followers < 1 || crowdFXs.empty() || slots.empty()) continue;
    const size_t fx = static_cast<size_t>(CrowdRandom::Range(0, static_cast<int>(crowdFXs.size())));
    const glm::vec3 slot =
        slots[static_cast<size_t>(CrowdRandom::Range(0, static_cast<int>(slots.size())))];
    if (platform::ParticleSystem* effect = CrowdEffectOf(fx)) {
      effect->transform().SetLocalPosition(slot + glm::vec3(0.0f, 2.0f, 0.0f));
      effect->Play();
    }
  }
}

void PlayerController::ReserveCrowdEffects() {
  std::erase_if(_crowdEffects, [](const CrowdEffect& c) { return !c.effect; });
  if (!_effectHolder || _effectHolder->destroyRequested()) {
    platform::SceneObject* holder = platform::engine().CreateObject("Crowd effects (kept)");
    holder->SetActive(false);
    holder->transform().SetParent(_transform, false);
    _effectHolder = holder;
  }
  for (size_t fx = 0; fx < crowdFXs.size(); ++fx) {
    int copies = 0;
    for (const CrowdEffect& c : _crowdEffects) copies += c.fx == fx;
    for (; copies < CROWD_EFFECT_COPIES; ++copies) {
      platform::ParticleSystem* effect =
          platform::Instantiate(crowdFXs[fx], &_effectHolder->transform());
      if (!effect) break;
      // Kept when its run ends, where a new copy would remove itself.
      effect->stopAction = platform::ParticleStopAction::None;
      _crowdEffects.push_back({fx, effect});
    }
  }
  // Room for all of them to move between the holder and the crowd without the lists growing.
  _transform->ReserveChildren(static_cast<size_t>(_transform->childCount()) + _crowdEffects.size());
  _effectHolder->transform().ReserveChildren(_crowdEffects.size());
}

platform::ParticleSystem* PlayerController::CrowdEffectOf(size_t pFx) {
  const platform::Transform* holder = _effectHolder ? &_effectHolder->transform() : nullptr;
  for (const CrowdEffect& c : _crowdEffects)
    if (platform::ParticleSystem* effect = c.effect.get();
        c.fx == pFx && effect && holder && effect->transform().parent() == holder) {
      // Under the crowd with the template's own placement, and as a fresh copy: no run behind
      // it, the first scatter.
      effect->transform().SetParent(_transform, false);
      effect->Rewind();
      return effect;
    }
  // More running at once than were kept: a new copy, which removes itself when done.
  return platform::Instantiate(crowdFXs[pFx], _transform);
}

void PlayerController::PutAwayEndedEffects() {
  if (!_effectHolder) return;
  for (const CrowdEffect& c : _crowdEffects)
    if (platform::ParticleSystem* effect = c.effect.get();
        effect && effect->transform().parent() == _transform && !effect->isPlaying())
      effect->transform().SetParent(&_effectHolder->transform(), false);
}

THRONG_REFLECT(PlayerController, "PlayerController", platform::Behaviour) {
  using C = PlayerController;
  // Without these the crowd stands still, cannot be steered or never loses at a block, and the
  // level never ends: content must give them.
  type.Field("verticalSpeed", &C::verticalSpeed)
      .Required("the crowd's forward speed; without it the level never ends");
  RefuseOnLoad<C, float>(type, &C::verticalSpeed, [](const float& pSpeed) -> std::string {
    if (pSpeed > 0) return {};
    return "the crowd's forward speed verticalSpeed must be above 0 (got " +
           std::to_string(pSpeed) + "; the crowd would never reach the level's end)";
  });
  type.Field("horizontalSpeed", &C::horizontalSpeed)
      .Required("how far a drag steers the crowd")
      .Field("xMovementLimit", &C::xMovementLimit)
      .Required("how far the crowd may go sideways")
      .Field("characterBlockInterval", &C::characterBlockInterval)
      .Required("the seconds between two followers spent at a block")
      .Field("playerCharactersRadius", &C::playerCharactersRadius)
      .Field("crowdZOffset", &C::crowdZOffset)
      .Field("minFXCrowdCount", &C::minFXCrowdCount)
      .Field("minCrowdFXInterval", &C::minCrowdFXInterval)
      .Field("maxCrowdFXInterval", &C::maxCrowdFXInterval)
      .Field("characterContainer", &C::characterContainer)
      .Field("playerCharacterPrefab", &C::playerCharacterPrefab)
      .Required("the template of every follower that joins the crowd")
      .Field("crowdFXs", &C::crowdFXs);
  type.info().builtCheck = [](platform::Object& pBuilt) -> std::string {
    auto& crowd = static_cast<C&>(pBuilt);
    if (crowd.gameObject().GetComponentInChildren<Player_Character>(true)) return {};
    return "the crowd has no leader (a Player_Character on its object or one below it), so "
           "nothing of the level would ever touch it";
  };
  type.Field("_velocity", &C::_velocity).Private().NotSerialised();
  type.Field("_block", &C::_block).Private().NotSerialised();
  type.Method("SetHorizontalVelocity", &C::SetHorizontalVelocity, {"pVelocity"});
  // The inspector lets a tester grow and shrink the crowd while playing.
  type.Method("AddPlayerCharacter", &C::AddPlayerCharacter, {"pCount", "pRepositionCrowd"},
              {platform::Json(true)})
      .Annotate("Command", {{"description", ""}});
  type.Method("RemovePlayerCharacter", &C::RemovePlayerCharacter,
              {"pCount", "pRepositionCrowd", "pRemoveRandom"}, {platform::Json(true), platform::Json(false)})
      .Annotate("Command", {{"description", ""}});
  type.Method("StopBlock", &C::StopBlock);
}
