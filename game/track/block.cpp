// A block of a row: set-up by its row, hits from the crowd, and its tweens ended when it goes.
#include "game/track/block.h"

#include <algorithm>
#include <string>

#include "game/track/block_row.h"
#include "game/crowd/player_controller.h"
#include "game/support/utils.h"
#include "platform/presentation/renderer.h"
#include "platform/reflection/type_registry.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "game/presentation/game_sounds.h"

// Must run before the row's set-up calls: SetupLocalXPos uses _transform unchecked, while the
// handles found here may stay empty and are tested before use.
void Block::Awake() {
  _transform = &transform();
  _canvas = gameObject().GetComponentInChildren<platform::Canvas>(true);
  if (platform::Canvas* canvas = _canvas.get())
    _hpText = canvas->gameObject().GetComponentInChildren<platform::Text>(true);
  _mr = gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
  _currentBlockRow = gameObject().GetComponentInParent<BlockRow>(true);
}

void Block::SetupLocalXPos(float pXLocalPos) {
  _transform->SetLocalPosition(glm::vec3(pXLocalPos, 0.0f, 0.0f));
}

void Block::SetupScale(const glm::vec3& pScale, float pMinYScale, float pMaxYScale) {
  if (platform::SceneObject* body = gfx.get()) {
    platform::Transform& t = body->transform();
    t.SetLocalScale(glm::vec3(pScale.x, pScale.y, t.localScale().z));
  }
  // Kept for HeightFor, which needs the row's range again at each hit.
  _minYScale = pMinYScale;
  _maxYScale = pMaxYScale;
  if (platform::Canvas* canvas = _canvas.get()) {
    platform::Transform& t = canvas->transform();
    t.SetLocalPosition(glm::vec3(0.0f, pScale.y * 0.5f, t.localPosition().z));
  }
}

void Block::SetupHP(int pHP, int pMaxHP) {
  _hp = pHP;
  _maxHP = pMaxHP;
  if (platform::Text* label = _hpText.get()) label->text = std::to_string(pHP);
}

void Block::SetupColor(const platform::Color& pColor) {
  if (platform::MeshRenderer* mesh = _mr.get())
    if (platform::Material* own = mesh->GetMaterial(0)) own->SetColor("_BaseColor", pColor);
}

float Block::HeightFor(int pHP) const {
  // A row checked at load has a positive largest hit-point count; 0 would leave the factor
  // undefined, so such a block stands at the lowest height.
  const float factor =
      _maxHP > 0 ? std::clamp(static_cast<float>(pHP) / static_cast<float>(_maxHP), 0.0f, 1.0f)
                 : 0.0f;
  // With a range of 1 to 5 and 30 of 40 hit points, the factor is 0.75 and the height 4.
  return _minYScale + (_maxYScale - _minYScale) * factor;
}

void Block::TakeDamage(int pDamage) {
  GameSounds::Play(VantoraTools::AudioManager::SFX::BlockHit);
  // May drop below zero here: 3 hit points less 5 give -2, which HeightFor clamps to the lowest
  // height before the count is set to 0.
  _hp -= pDamage;
  const float height = HeightFor(_hp);
  const PlayerController* crowd = PlayerController::instance();
  const float duration = crowd ? crowd->characterBlockInterval : 0.0f;
  if (platform::SceneObject* body = gfx.get())
    platform::DOScaleY(body->transform(), height, duration).SetEase(platform::Ease::Linear);
  // Same duration and easing as the body's shrink, so the label keeps to half the body's height on
  // the way down.
  if (platform::Canvas* canvas = _canvas.get())
    platform::DOLocalMoveY(canvas->transform(), height * 0.5f, duration)
        .SetEase(platform::Ease::Linear);
  if (_hp <= 0) {
    _hp = 0;
    // This destroys the block's own object too, but only at the end of the frame, so the label can
    // still be written below. The row ignores repeated calls, so further hits do not break it
    // twice.
    if (BlockRow* row = _currentBlockRow.get()) row->Destroy();
  }
  if (platform::Text* label = _hpText.get()) label->text = std::to_string(_hp);
}

// The tweens run on the body and canvas transforms, not on the block's own, so each needs its own
// reset.
void Block::OnDestroy() {
  if (platform::SceneObject* body = gfx.get()) Utils::ResetTween(body->transform(), true);
  if (platform::Canvas* canvas = _canvas.get()) Utils::ResetTween(canvas->transform(), true);
}

THRONG_REFLECT(Block, "Block", platform::Behaviour) {
  type.Field("gfx", &Block::gfx);
  // Not serialised, as the row sets both through SetupHP when it creates the block.
  type.Field("_hp", &Block::_hp).Private().NotSerialised();
  type.Field("_maxHP", &Block::_maxHP).Private().NotSerialised();
}
