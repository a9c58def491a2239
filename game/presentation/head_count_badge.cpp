// The head-count badge: rising clear of the blocks' numbers, settling back when they are gone.
#include "game/presentation/head_count_badge.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/presentation/custom_camera.h"
#include "game/track/block.h"
#include "game/track/custom_level.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/presentation/camera.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Blocks this far ahead of or behind the crowd along the track are left out.
constexpr float kNear = 40.0f;
// The step by which the badge tries higher places.
constexpr float kStep = 0.1f;

}  // namespace

std::optional<platform::Rect> HeadCountBadge::ScreenRect(const std::array<glm::vec3, 4>& pCorners,
                                                         const platform::ScreenProjection& pProject,
                                                         float pRaise) {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (glm::vec3 corner : pCorners) {
    corner.y += pRaise;
    const glm::vec3 p = pProject(corner);
    if (!(p.z > 0.0f)) return std::nullopt;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return platform::Rect::MinMaxRect(x0, y0, x1, y1);
}

bool HeadCountBadge::Overlap(const platform::Rect& a, const platform::Rect& b, float pGap) {
  return a.xMin() < b.xMax() + pGap && b.xMin() < a.xMax() + pGap && a.yMin() < b.yMax() + pGap &&
         b.yMin() < a.yMax() + pGap;
}

void HeadCountBadge::Awake() {
  _restY = transform().localPosition().y;
  _restScale = transform().localScale();
}

void HeadCountBadge::FindBlocks(const CustomLevel* pLevel) {
  _level = pLevel;
  _blocks.clear();
  if (pLevel)
    for (Block* block : pLevel->gameObject().GetComponentsInChildren<Block>())
      _blocks.emplace_back(block);
  // Every block's number may be near at once: room for them all, filled every frame.
  _blockNumbers.reserve(_blocks.size());
}

void HeadCountBadge::LateUpdate() {
  _screenRect.reset();
  _blockNumbers.clear();
  const GameManager* game = GameManager::instance();
  const CustomLevel* level = game ? game->loadedLevel() : nullptr;
  if (level != _level) FindBlocks(level);

  const CustomCamera* rig = CustomCamera::instance();
  const platform::Camera* camera = rig ? rig->mainCam.get() : nullptr;
  const auto* rect = gameObject().GetComponent<platform::RectTransform>();
  const auto* canvas = gameObject().GetComponent<platform::Canvas>();
  if (!camera || !rect || !canvas || !canvas->enabled()) return;

  if (const platform::Text* number = gameObject().GetComponentInChildren<platform::Text>()) {
    if (number->text != _shown) {
      if (!_shown.empty() && popSeconds > 0) {
        _pop.Kill();
        transform().SetLocalScale(_restScale);
        _pop = platform::DOScale(transform(), _restScale * popScale, popSeconds * 0.5f)
                   .SetEase(platform::Ease::OutQuad)
                   .SetLoops(2, platform::LoopType::Yoyo);
      }
      _shown = number->text;
    }
  }

  const platform::ScreenProjection project(*camera);
  const float z = transform().position().z;
  for (const auto& handle : _blocks) {
    const Block* block = handle.get();
    // Near first: most blocks of a level are far, and the activation walk is the dearer test.
    if (!block || std::abs(block->transform().position().z - z) > kNear) continue;
    if (block->gameObject().destroyRequested() || !block->gameObject().activeInHierarchy())
      continue;
    const platform::Text* number = block->hpText();
    const auto* numberRect =
        number ? number->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!numberRect) continue;
    if (auto r = ScreenRect(numberRect->GetWorldCorners(), project)) _blockNumbers.push_back(*r);
  }

  // The lowest place, from the resting height up, where the badge covers no block's number.
  const glm::vec3 local = transform().localPosition();
  const float now = local.y - _restY;
  const std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
  float wanted = 0.0f;
  for (; wanted < maxRise; wanted += kStep) {
    const auto at = ScreenRect(corners, project, wanted - now);
    if (!at) break;
    const bool clear = std::none_of(_blockNumbers.begin(), _blockNumbers.end(),
                                    [&](const platform::Rect& n) { return Overlap(*at, n, gap); });
    if (clear) break;
  }
  // Up at once (it must never cover a number), down smoothly.
  const float dt = platform::engine().clock().deltaTime();
  _rise = wanted >= now ? wanted : now + (wanted - now) * std::clamp(dt * 8.0f, 0.0f, 1.0f);
  if (std::abs(_rise - wanted) < 1e-3f) _rise = wanted;
  transform().SetLocalPosition(glm::vec3(local.x, _restY + _rise, local.z));
  _screenRect = ScreenRect(rect->GetWorldCorners(), project);
}

THRONG_REFLECT(HeadCountBadge, "HeadCountBadge", platform::Behaviour) {
  type.Field("gap", &HeadCountBadge::gap)
      .Field("maxRise", &HeadCountBadge::maxRise)
      .Field("popScale", &HeadCountBadge::popScale)
      .Field("popSeconds", &HeadCountBadge::popSeconds);
}
