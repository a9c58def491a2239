#include "game/flow/state_reporter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/presentation/head_count_badge.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/services/state_probe.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

THRONG_REFLECT(StateReporter, "StateReporter", platform::Behaviour) {}

namespace {
constexpr size_t kTextRoom = 256;
constexpr size_t kRoundedRoom = 128;  // four values a rectangle

// The rounded pixels "x,y,w,h" of a rectangle are made of.
void AppendRounded(std::vector<long>& pOut, const platform::Rect& r) {
  pOut.insert(pOut.end(),
              {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)});
}

// Appends "x,y,w,h" for each four rounded values, joined by ';', to pOut (which keeps its
// storage from frame to frame).
void AppendRectTexts(std::string& pOut, const std::vector<long>& pRounded) {
  for (size_t i = 0; i + 3 < pRounded.size(); i += 4) {
    if (i > 0) pOut += ';';
    char text[96];  // four longs of at most 20 characters and three commas
    char* end = text;
    for (size_t k = 0; k < 4; ++k) {
      if (k > 0) *end++ = ',';
      end = std::to_chars(end, text + sizeof text, pRounded[i + k]).ptr;
    }
    pOut.append(text, static_cast<size_t>(end - text));
  }
}

// The share of a screen of pWidth by pHeight pixels that the shown pictures and texts under
// pScreen take, by their rectangles cut to the screen (overlaps counted twice: an upper bound).
double CoverOf(const platform::SceneObject& pScreen, float pWidth, float pHeight) {
  if (!pScreen.activeInHierarchy() || pWidth <= 0 || pHeight <= 0) return 0;
  double area = 0;
  auto add = [&](platform::Component* pComponent, const platform::Graphic& g) {
    if (!g.enabled() || !(g.color.a > 0.01f)) return;
    if (const auto* text = platform::detail::ComponentCast<platform::Text>::From(pComponent);
        text && text->text.empty())
      return;
    const auto* rect = g.gameObject().GetComponent<platform::RectTransform>();
    if (!rect) return;
    const auto corners = rect->GetWorldCorners();
    const float x0 = std::max(0.0f, std::min(corners[0].x, corners[2].x));
    const float x1 = std::min(pWidth, std::max(corners[0].x, corners[2].x));
    const float y0 = std::max(0.0f, std::min(corners[0].y, corners[2].y));
    const float y1 = std::min(pHeight, std::max(corners[0].y, corners[2].y));
    if (x1 > x0 && y1 > y0) area += static_cast<double>(x1 - x0) * (y1 - y0);
  };
  // Visited in place: this runs every frame, and a list of the graphics would be made anew.
  pScreen.VisitDepthFirst(false, [&](const platform::SceneObject& o) {
    for (const auto& c : o.components())
      if (const auto* g = platform::detail::ComponentCast<platform::Graphic>::From(c.get()))
        add(c.get(), *g);
    return true;
  });
  return area / (static_cast<double>(pWidth) * pHeight);
}

}  // namespace

StateReporter::StateReporter() {
  // Room for the longest texts (a row of block numbers), so that they are built every frame
  // without growing.
  for (std::string* text : {&_badgeRect, &_blockNumbers}) text->reserve(kTextRoom);
  for (std::vector<long>* rounded : {&_badgeNow, &_badgeShown, &_numbersNow, &_numbersShown})
    rounded->reserve(kRoundedRoom);
}

void StateReporter::LateUpdate() {
  if (GameManager* gm = GameManager::instance()) {
    const std::string_view state = GameStateName(gm->state);
    if (_state != state) {
      _state = state;
      platform::StateProbe::SetText("state", _state);
    }
    const int level = gm->levelIndex();
    if (level != _level) {
      _level = level;
      platform::StateProbe::Set("level", level);
    }
  }
  if (PlayerController* crowd = PlayerController::instance()) {
    const int headCount = crowd->followerCount() + 1;
    if (headCount != _headCount) {
      _headCount = headCount;
      platform::StateProbe::Set("headCount", headCount);
    }
    const glm::vec3 p = crowd->transform().position();
    if (!_crowdKnown || p.x != _crowdX || p.z != _crowdZ) {
      _crowdKnown = true;
      _crowdX = p.x;
      _crowdZ = p.z;
      platform::StateProbe::Set("crowdX", p.x);
      platform::StateProbe::Set("crowdZ", p.z);
    }
    // The texts are made of the rounded pixels: made anew, and sent, only when those changed
    // (different rounded values always make a different text).
    _badgeNow.clear();
    _numbersNow.clear();
    if (!_badge.get()) _badge = crowd->gameObject().GetComponentInChildren<HeadCountBadge>();
    if (const HeadCountBadge* b = _badge.get()) {
      if (b->screenRect()) AppendRounded(_badgeNow, *b->screenRect());
      for (const platform::Rect& r : b->blockNumberRects()) AppendRounded(_numbersNow, r);
    }
    if (!_roundedKnown || _badgeNow != _badgeShown) {
      _badgeShown = _badgeNow;
      _badgeRect.clear();
      AppendRectTexts(_badgeRect, _badgeNow);
      platform::StateProbe::SetText("badgeRect", _badgeRect);
    }
    if (!_roundedKnown || _numbersNow != _numbersShown) {
      _numbersShown = _numbersNow;
      _blockNumbers.clear();
      AppendRectTexts(_blockNumbers, _numbersNow);
      platform::StateProbe::SetText("blockNumbers", _blockNumbers);
    }
    _roundedKnown = true;
  }
  if (const UIManager* ui = UIManager::instance(); ui && platform::Engine::HasCurrent()) {
    const platform::SceneObject* screen = ui->inGameScreen.get();
    const platform::Screen& display = platform::engine().screen();
    const double cover = screen ? CoverOf(*screen, static_cast<float>(display.width),
                                          static_cast<float>(display.height))
                                : 0.0;
    if (std::abs(cover - _hudCover) > 1e-4)
      platform::StateProbe::Set("hudCover", _hudCover = cover);
  }
}
