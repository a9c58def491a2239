// Root canvases follow the screen through their scaler; canvas groups combine down the hierarchy.
#include "platform/ui/canvas.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

using ScaleMode = CanvasScaler::ScaleMode;
using MatchMode = CanvasScaler::ScreenMatchMode;

// Checks the scale arithmetic alone, with no engine or canvas, over a table of screens, reference
// sizes and modes.
TEST(CanvasScalerTest, ScaleFactorForScreenAndReference) {
  struct Case {
    const char* name;
    ScaleMode mode;
    MatchMode match;
    float matchWidthOrHeight;
    float w, h, refW, refH, dpi;
    CanvasScaler::Unit unit;
    float expected;
  };
  const auto P = CanvasScaler::Unit::Points;
  // Most rows use a 1080 x 1920 screen against 540 x 1920, so the width ratio is 2 and the height
  // ratio 1. Matching width gives 2, matching height 1, and halfway between in log space the
  // square root of 2 * 1; Expand takes the smaller ratio, Shrink the larger. With a density of 0,
  // points fall back to 96 dots an inch, and 96 / 72 is 1.333. A reference width of zero gives 1
  // instead of a division by zero.
  const Case cases[] = {
      {"same size", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 0.75f, 1080,
       1920, 1080, 1920, 0, P, 1.0f},
      {"double both", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 0.5f, 2160,
       3840, 1080, 1920, 0, P, 2.0f},
      {"match width", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 0, 1080, 1920,
       540, 1920, 0, P, 2.0f},
      {"match height", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 1, 1080, 1920,
       540, 1920, 0, P, 1.0f},
      {"halfway in log space", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 0.5f,
       1080, 1920, 540, 1920, 0, P, std::sqrt(2.0f)},
      {"expand", ScaleMode::ScaleWithScreenSize, MatchMode::Expand, 0, 1080, 1920, 540, 1920, 0, P,
       1.0f},
      {"shrink", ScaleMode::ScaleWithScreenSize, MatchMode::Shrink, 0, 1080, 1920, 540, 1920, 0, P,
       2.0f},
      {"constant", ScaleMode::ConstantPixelSize, MatchMode::Shrink, 0, 1080, 1920, 540, 1920, 0, P,
       1.0f},
      {"physical points, unknown density", ScaleMode::ConstantPhysicalSize,
       MatchMode::MatchWidthOrHeight, 0, 1080, 1920, 0, 0, 0, P, 96.0f / 72.0f},
      {"physical inches", ScaleMode::ConstantPhysicalSize, MatchMode::MatchWidthOrHeight, 0, 1080,
       1920, 0, 0, 144, CanvasScaler::Unit::Inches, 144.0f},
      {"zero reference", ScaleMode::ScaleWithScreenSize, MatchMode::MatchWidthOrHeight, 0, 1080,
       1920, 0, 1920, 0, P, 1.0f},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    scaler.referenceResolution = {c.refW, c.refH};
    scaler.physicalUnit = c.unit;
    // The case name is printed on failure, as the line number is the same for every row.
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.w, c.h, c.dpi), c.expected) << c.name;
  }
}

// Counts how often its object is told that its rectangle changed size.
class Counter : public Behaviour {
 public:
  int changes = 0;
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST(CanvasTest, RootOverlayCanvasCoversTheScreenInPixels) {
  Engine engine;
  engine.screen().SetResolution(1080, 1920);
  SceneObject* root = engine.CreateObject("Canvas");
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {540, 960};
  auto* canvas = root->AddComponent<Canvas>();
  // Refresh lays the canvas out at once, so the checks below need no frame. Both ratios, 1080 /
  // 540 and 1920 / 960, are 2, so the factor does not depend on how width and height are matched.
  canvas->Refresh();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  auto* rt = root->GetComponent<RectTransform>();
  // The rectangle is in canvas units, pixels divided by the factor: 540 x 960, starting at minus
  // half its size because it lies around its middle.
  EXPECT_EQ(rt->rect(), Rect(-270, -480, 540, 960));
  // World corners are in pixels: corner 0 is the bottom left of the screen and corner 2 the top
  // right.
  EXPECT_EQ(rt->GetWorldCorners()[0], glm::vec3(0, 0, 0));
  EXPECT_EQ(rt->GetWorldCorners()[2], glm::vec3(1080, 1920, 0));

  SceneObject* panel = engine.CreateObject("Panel");
  panel->transform().SetParent(&root->transform(), false);
  auto* panelRect = panel->AddComponent<RectTransform>();
  // Anchors at opposite corners of the parent and a size delta of zero stretch the panel over the
  // whole canvas, so that a resize of the canvas reaches it.
  panelRect->SetAnchorMin({0, 0});
  panelRect->SetAnchorMax({1, 1});
  panelRect->SetSizeDelta({0, 0});
  panelRect->SetAnchoredPosition({0, 0});
  // Added after the panel's rectangle is set, so that the setup is not counted as a change.
  auto* counter = panel->AddComponent<Counter>();
  engine.Step(0.02f);
  // A frame with the screen unchanged must send no message, although the canvas is brought up to
  // date every frame.
  EXPECT_EQ(counter->changes, 0);

  // The window turns to landscape: the next frame resizes the canvas and tells the panel.
  engine.screen().SetResolution(1920, 1080);
  engine.Step(0.02f);
  EXPECT_EQ(counter->changes, 1);
  // Whatever factor the scaler picks for the new shape, canvas size times factor must come back to
  // the screen's pixels; the tolerance allows for rounding in that product.
  const auto corners = panelRect->GetWorldCorners();
  EXPECT_NEAR(corners[2].x, 1920, 1e-3);
  EXPECT_NEAR(corners[2].y, 1080, 1e-3);
  EXPECT_NEAR(corners[0].x, 0, 1e-3);
}

// Between two frames anything may move the root canvas or take its rectangle away: the next
// frame puts it back over the screen, whatever it left as it was.
TEST(CanvasTest, RootCanvasIsPutBackOverTheScreenEveryFrame) {
  Engine engine;
  engine.screen().SetResolution(800, 600);
  SceneObject* root = engine.CreateObject("Canvas");
  root->AddComponent<Canvas>();
  engine.Step(0.02f);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // All the changes are made to one canvas in turn, so each starts from what the frame before it
  // restored. The first makes no change and shows that an undisturbed canvas stays put.
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"moved",
       [&] {
         root->transform().SetLocalPosition({5, -7, 2});
       }},
      {"turned", [&] { root->transform().SetLocalRotation(glm::quat(0, 0, 1, 0)); }},
      {"scaled",
       [&] {
         root->transform().SetLocalScale({3, 3, 3});
       }},
      {"rectangle destroyed",
       [&] { engine.DestroyImmediate(root->GetComponent<RectTransform>()); }},
      {"screen resized", [&] { engine.screen().SetResolution(600, 800); }},
  };
  for (const Change& change : changes) {
    change.make();
    engine.Step(0.02f);
    // Read after the change and the frame, since one of the changes resizes the screen itself.
    const glm::vec2 pixels(engine.screen().width, engine.screen().height);
    // Looked up again in each round: one change destroys the rectangle, after which a pointer kept
    // from before would dangle. The canvas has to have made a new one by now.
    const auto* rt = root->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << change.what;
    EXPECT_EQ(rt->rect(), Rect(-pixels.x / 2, -pixels.y / 2, pixels.x, pixels.y)) << change.what;
    // There is no scaler, so one unit is one pixel. On 800 x 600 the canvas sits at (400, 300, 0),
    // its rectangle runs from (-400, -300), and its far corner is at (800, 600).
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(pixels / 2.0f, 0)) << change.what;
    EXPECT_EQ(root->transform().localRotation(), glm::quat(1, 0, 0, 0)) << change.what;
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1)) << change.what;
    EXPECT_EQ(rt->GetWorldCorners()[2], glm::vec3(pixels, 0)) << change.what;
  }
}

TEST(CanvasTest, WorldSpaceCanvasKeepsItsAuthoredRectangle) {
  Engine engine;
  SceneObject* label = engine.CreateObject("GateLabel");
  // Added in code, a canvas starts as an overlay; content sets the mode before it wakes.
  label->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // The test adds no rectangle itself: it came with the canvas.
  auto* rt = label->GetComponent<RectTransform>();
  label->transform().SetLocalScale({1, 1, 1});
  // A size of 2 x 1 around the middle is the rectangle from (-1, -0.5) checked below.
  rt->SetSizeDelta({2, 1});
  label->transform().SetPosition({0, 3, 40});
  engine.Step(0.02f);
  EXPECT_EQ(rt->rect(), Rect(-1, -0.5f, 2, 1));
  // An overlay canvas would have been moved to the middle of the screen by this frame; in world
  // space the position that was set must remain.
  EXPECT_EQ(label->transform().position(), glm::vec3(0, 3, 40));
}

TEST(CanvasGroupTest, GroupsCombineThroughTwoLevels) {
  // When present is false no component is added and the other fields are not read.
  struct Group {
    bool present;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups, enabled;
  };
  struct Case {
    const char* name;
    Group outer, inner;
    float alpha;
    bool interactable, raycasts;
  };
  const Group none{false, 1, true, true, false, true};
  // Alphas multiply, 0.5 * 0.5 = 0.25, while a single no from any group that counts is enough to
  // forbid interaction or raycasts. A group that ignores its parents cuts off those above it but
  // still applies its own settings, and a disabled one counts as absent.
  const Case cases[] = {
      {"no groups", none, none, 1, true, true},
      {"alphas multiply",
       {true, 0.5f, true, true, false, true},
       {true, 0.5f, true, true, false, true},
       0.25f,
       true,
       true},
      {"outer forbids interaction", {true, 1, false, true, false, true}, none, 1, false, true},
      {"outer blocks nothing",
       {true, 1, true, false, false, true},
       {true, 0.8f, true, true, false, true},
       0.8f,
       true,
       false},
      {"inner ignores the outer",
       {true, 0.5f, false, false, false, true},
       {true, 0.5f, true, true, true, true},
       0.5f,
       true,
       true},
      {"inner says no even so",
       {true, 1, true, true, false, true},
       {true, 1, false, false, true, true},
       1,
       false,
       false},
      {"disabled outer counts for nothing",
       {true, 0, false, false, false, false},
       none,
       1,
       true,
       true},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so that no groups are left over from the case before.
    Engine engine;
    SceneObject* outer = engine.CreateObject("Outer");
    SceneObject* inner = engine.CreateObject("Inner");
    inner->transform().SetParent(&outer->transform());
    // The leaf carries no group, so its results come wholly from the two objects above it.
    SceneObject* leaf = engine.CreateObject("Leaf");
    leaf->transform().SetParent(&inner->transform());
    auto apply = [](SceneObject* o, const Group& g) {
      if (!g.present) return;
      auto* group = o->AddComponent<CanvasGroup>();
      group->alpha = g.alpha;
      group->interactable = g.interactable;
      group->blocksRaycasts = g.blocksRaycasts;
      group->ignoreParentGroups = g.ignoreParentGroups;
      group->SetEnabled(g.enabled);
    };
    apply(outer, c.outer);
    apply(inner, c.inner);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(*leaf), c.alpha) << c.name;
    EXPECT_EQ(CanvasGroup::AllowsInteraction(*leaf), c.interactable) << c.name;
    EXPECT_EQ(CanvasGroup::AllowsRaycasts(*leaf), c.raycasts) << c.name;
  }
}

}  // namespace
}  // namespace platform
