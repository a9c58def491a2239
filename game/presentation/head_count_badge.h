// The crowd's head count as a badge above the crowd, on the crowd's world-space count canvas. It
// never covers a block's number: when, as the game camera sees them, the badge would overlap the
// number of a block still standing, it rises until it is clear of it, and settles back to its
// resting height once nothing is in the way. It only moves its own canvas; the crowd sets the
// number and shows or hides it. When the number changes the badge pops (grows and shrinks back).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/rect.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace platform {
class ScreenProjection;
class RectTransform;
class Text;
}  // namespace platform
class Block;
class CustomLevel;

class HeadCountBadge : public platform::Behaviour {
 public:
  // Screen pixels kept between the badge and a block's number.
  float gap = 8.0f;
  // The highest the badge rises above its resting height, in world units.
  float maxRise = 8.0f;
  // The pop at a change of the number: how much it grows, and for how long (there and back).
  float popScale = 1.3f;
  float popSeconds = 0.16f;

  // Where a rectangle of a canvas, given by its world corners raised by `pRaise`, lies on the
  // screen as `pProject` maps it (pixels, origin lower-left); none when a corner is behind the
  // camera.
  static std::optional<platform::Rect> ScreenRect(const std::array<glm::vec3, 4>& pCorners,
                                                  const platform::ScreenProjection& pProject,
                                                  float pRaise = 0.0f);
  static bool Overlap(const platform::Rect& a, const platform::Rect& b, float pGap = 0.0f);

  // ---- Readings of the last frame (for the page's probe and tests) ----
  // The badge on the screen, when shown and seen.
  const std::optional<platform::Rect>& screenRect() const { return _screenRect; }
  // The numbers of the blocks still standing near the crowd, on the screen.
  const std::vector<platform::Rect>& blockNumberRects() const { return _blockNumbers; }
  // How far the badge is raised now, in world units.
  float rise() const { return _rise; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  THRONG_REFLECT_FRIEND;
  // The blocks' numbers of the loaded level, found again when another level is loaded.
  void FindBlocks(const CustomLevel* pLevel);

  float _restY = 0.0f;
  glm::vec3 _restScale{1.0f};
  std::string _shown;
  platform::TweenHandle _pop;
  float _rise = 0.0f;
  const CustomLevel* _level = nullptr;
  std::vector<platform::Handle<Block>> _blocks;
  std::optional<platform::Rect> _screenRect;
  std::vector<platform::Rect> _blockNumbers;
};
